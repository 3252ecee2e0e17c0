// The parse trace is off in the shipped programs.
#include "parser.h"

int yydebug = 0;
