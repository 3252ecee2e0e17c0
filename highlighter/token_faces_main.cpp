// token_faces FILE: prints a face triple for every token of an Aldor source file.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "program_failure.h"
#include "scanner_engine.h"
#include "stdout_buffer.h"

// The highlighter's run switch, fixed when the program is built.
static constexpr bool SCANNER = true;

// Whether standard output is the regular file `input` itself (`token_faces F >> F`): the triples
// appended to it would be read back as source, and the file would grow until the disk is full.
// Other kinds of file (/dev/null as both) are harmless. When standard output was closed, the
// input took its descriptor, opened for reading only, and every write fails instead.
static bool standardOutputIsTheFile(FILE* input) {
    struct stat in {};
    struct stat out {};
    if (fileno(input) == STDOUT_FILENO) return false;
    if (fstat(fileno(input), &in) != 0 || fstat(STDOUT_FILENO, &out) != 0) return false;
    return S_ISREG(out.st_mode) && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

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
