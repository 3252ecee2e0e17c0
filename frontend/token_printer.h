// The dump writer's token printer and indentation: printToken, printSpaces and indentno.
#pragma once

#include <cstdint>

// The indentation, in blanks, of the tree level being printed; 0 outside printTree.
extern std::int64_t indentno;

// Prints indentno blanks.
void printSpaces();

// Prints the printed form of a token code and a newline; reserved words and the text-bearing
// token classes fill in `text` (null prints as an empty text), every other code ignores it.
void printToken(int code, const char* text);
