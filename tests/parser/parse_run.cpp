// The trace switch of the parser tests: the parser library leaves its definition to the program,
// and the tests turn it on when they need the reductions.
#include "parser.h"

int yydebug = 0;
