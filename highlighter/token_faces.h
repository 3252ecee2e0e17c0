// The token-face highlighter: one face triple per token, written as the scanner matches it.
#pragma once

#include "source_positions.h"

// Writes the triple "( start end face ) " for `length` bytes at `position` and moves it past them.
void print_lisp(yypos_t& position, int length, const char* face);
