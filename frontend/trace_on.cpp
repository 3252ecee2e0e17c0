// The parse trace is on in the trace build used by the tests.
#include "parser.h"

int yydebug = 1;
