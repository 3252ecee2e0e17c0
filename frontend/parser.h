// The LALR(1) parser of the parsing programs: driver, actions and syntax-error reporting.
#pragma once

#include "parsing_scanner.h"
#include "tree.h"
#include "tree_writer.h"

// Parses the scanner's input: 0 accepted, 1 after a syntax error, 2 after a stack overflow. The
// values of the stack are offered to `finishedSubtrees` as tree_writer.h describes; without a hook
// nothing is offered and the tree stays as the actions built it.
int yyparse(FinishedSubtreeHook* finishedSubtrees = nullptr);

// Writes "Syntax Error: <msg> At Line <line_num>" to standard output.
void yyerror(const char* msg);

// The trace switch: non-zero writes every step of the parse to standard error. Fixed when the
// program is built (off in the shipped programs).
extern int yydebug;

// The value of a token on the value stack: nothing sets it, so it stays null.
extern treeNode* yylval;

// Runs the action of `rule` over the values of its right-hand symbols (`values[0]` is value 1;
// nothing is read for an empty rule) and the rule's span; returns the value of its left side.
treeNode* yy_reduce_action(int rule, treeNode* const* values, const YYLTYPE& span);

// For each rule, the number of the value that its action passes on unchanged, or 0 when the action
// does more; most reductions only pass a value on, and the driver does those itself.
extern const unsigned char* const yy_rule_passes_value;
