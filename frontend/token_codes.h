// TokenCode: the vocabulary shared by the parsing programs' scanner and parser.
#pragma once

#include <cstddef>

enum TokenCode : int {
#define TOKEN(name, code, cls, lexeme) name = code,
#include "token_codes.def"
#undef TOKEN
};

// The first and last grammar token codes; 0 is the end of the input.
inline constexpr int kFirstTokenCode = ADD;
inline constexpr int kLastTokenCode = SETTAB;

// How a code is printed by the token printer.
enum class TokenClass { RESERVED, OPERATOR, INTEGER, IDENTIFIER, FLOAT, PREDOCUMENT, POSTDOCUMENT, STRING, UNKNOWN };

struct TokenInfo {
    const char* name;    // the grammar token name, as the parser's name table lists it
    int code;
    TokenClass cls;
    const char* lexeme;  // the printed lexeme of operators and brackets, else nullptr
};

inline constexpr TokenInfo kTokenInfo[] = {
#define TOKEN(name, code, cls, lexeme) {#name, code, TokenClass::cls, lexeme},
#include "token_codes.def"
#undef TOKEN
};

inline constexpr int kTokenCount = static_cast<int>(sizeof kTokenInfo / sizeof kTokenInfo[0]);

static_assert(kTokenCount == kLastTokenCode - kFirstTokenCode + 1, "token codes must be consecutive");

// The description of a grammar token code, or nullptr outside 258..377.
constexpr const TokenInfo* tokenInfo(int code) {
    return code >= kFirstTokenCode && code <= kLastTokenCode ? &kTokenInfo[code - kFirstTokenCode] : nullptr;
}

constexpr bool tokenCodesAreConsecutive() {
    for (int i = 0; i < kTokenCount; ++i)
        if (kTokenInfo[i].code != kFirstTokenCode + i) return false;
    return true;
}
static_assert(tokenCodesAreConsecutive(), "token codes must be listed in code order");
