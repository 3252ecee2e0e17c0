// The token-face highlighter: one face triple per token, written as the scanner matches it.
#pragma once

#include "tree.h"

// Position of the next token; starts at 1. 64-bit, so that positions stay exact past 2 GiB.
extern yypos_t init_p;

// Writes the triple "( start end face ) " for `length` bytes at `position` and moves it past them.
void print_lisp(yypos_t& position, int length, const char* face);
