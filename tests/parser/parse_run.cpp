// Test support of the parser tests: the trace switch (the parser library leaves its definition to
// the program; the tests turn it on when they need the reductions) and a buffered standard error.
#include <cstdio>

#include "parser.h"

int yydebug = 0;

// A trace writes to standard error in many short pieces, a system call each while the stream is
// unbuffered. The test programs buffer it from the start (setvbuf must come before any other use
// of the stream); captureOutput flushes it after each run.
namespace {
char standardErrorBuffer[1 << 16];
const bool standardErrorBuffered = std::setvbuf(stderr, standardErrorBuffer, _IOFBF, sizeof standardErrorBuffer) == 0;
}  // namespace
