// token_faces FILE: prints a face triple for every token of an Aldor source file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "output_into_input.h"
#include "program_failure.h"
#include "scanner_engine.h"
#include "stdout_buffer.h"

// The highlighter's run switch, fixed when the program is built.
static constexpr bool SCANNER = true;

int main(int argc, char** argv) {
    setProgramNameForMessages("token_faces");
    if (argc != 2) {
        std::fputs("two arguments are needed usage: ", stdout);
        std::fputs(argc > 0 && argv[0] ? argv[0] : "", stdout);
        std::fputs(" <filename.as>\n", stdout);
        finishStandardOutput();
        return 1;
    }
    yyin = std::fopen(argv[1], "r");
    if (!yyin) {
        // A file that exists but could not be opened for want of memory is not a missing file.
        if (errno == ENOMEM) endOnOutOfMemory();
        std::fputs("compile file not found\n", stdout);
        finishStandardOutput();
        return 1;
    }
    if (standardOutputIsTheFile(yyin)) endOnOutputIntoInput();
    bufferStandardOutput();
    if (SCANNER) yylex();
    finishStandardOutput();
    return 0;
}
