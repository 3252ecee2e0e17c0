// Terminal names and the token-code translation, derived from kTokenInfo.
#include "terminals.h"

#include "token_codes.h"

namespace lalrgen {
namespace {

constexpr int kEndSymbol = 0;
constexpr int kErrorSymbol = 1;
constexpr int kUndefinedSymbol = 2;
constexpr int kFirstTokenSymbol = 3;
constexpr int kErrorCode = 256;  // the parser's own error token, never returned by the scanner

}  // namespace

std::vector<std::string> terminalNames() {
    std::vector<std::string> names{"$end", "error", "$undefined"};
    for (const TokenInfo& info : kTokenInfo) names.emplace_back(info.name);
    return names;
}

int maxTokenCode() { return kLastTokenCode; }

std::vector<int> tokenTranslation() {
    std::vector<int> table(kLastTokenCode + 1, kUndefinedSymbol);
    table[0] = kEndSymbol;
    table[kErrorCode] = kErrorSymbol;
    for (int i = 0; i < kTokenCount; ++i) table[kTokenInfo[i].code] = kFirstTokenSymbol + i;
    return table;
}

}  // namespace lalrgen
