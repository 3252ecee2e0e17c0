// Positions and line numbers as the scanners count them, and the type the tree keeps them in.
#pragma once

#include <cstdint>

// Positions count bytes from 1; they are 64-bit so that a file longer than 2 GiB still gets
// exact, non-negative positions.
using yypos_t = std::int64_t;

// The position of the next byte to be counted; starts at 1. Each program's scanner defines it.
extern yypos_t init_p;
// The current line of the parsing programs' scanner; starts at 1.
extern std::int64_t line_num;
