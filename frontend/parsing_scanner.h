// The parsing programs' scanner: token codes, texts, locations, and the position and line counters.
#pragma once

#include <cstdint>

#include "source_positions.h"

// A token's location: lines and positions of its first byte and just past its last.
struct YYLTYPE {
    std::int64_t start_line;
    yypos_t start_pos;
    std::int64_t end_line;
    yypos_t end_pos;
};

// The longest text copied for a token; the array keeps one more byte for the terminator.
inline constexpr int kTokenStringLimit = 80;

extern char tokenString[kTokenStringLimit + 1];
extern YYLTYPE yylloc;

// Sets yylloc for a token of `length` bytes at `position` and moves the position past it.
yypos_t set_lisp(yypos_t& position, int length);

// The next token code, or 0 at the end of the input.
int yylex();
