// The programs' ways of ending on a failure; see program_failure.h.
#include "program_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* programName = "";

// "NAME: FAILURE" or "NAME: FAILURE: DETAIL" and a newline on standard error, handed over at once.
void writeFailureLine(const char* failure, const char* detail = nullptr) {
    if (detail == nullptr) {
        std::fprintf(stderr, "%s: %s\n", programName, failure);
    } else {
        std::fprintf(stderr, "%s: %s: %s\n", programName, failure, detail);
    }
    std::fflush(stderr);
}

// The error of the stdio call that failed last; EIO when its errno is gone.
int lastWriteError() { return errno != 0 ? errno : EIO; }

}  // namespace

void setProgramNameForMessages(const char* name) { programName = name == nullptr ? "" : name; }

void endOnWriteError(int error) {
    writeFailureLine("write error", std::strerror(error));
    // Standard output is not flushed again: what it still holds is what could not be written.
    std::_Exit(kFailureStatus);
}

void flushStandardOutput() {
    // The stream's error mark also catches a failed write whose result nobody looked at.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) endOnWriteError(lastWriteError());
}

void endOnOutOfMemory() {
    flushStandardOutput();
    writeFailureLine("out of memory");
    std::exit(kFailureStatus);
}

void finishStandardOutput() {
    flushStandardOutput();
    // Some file systems report a failed write only when the file is closed.
    errno = 0;
    if (std::fclose(stdout) != 0) endOnWriteError(lastWriteError());
}

void endOnIncompleteTree() {
    writeFailureLine("out of memory", "the syntax tree is incomplete");
    std::exit(kFailureStatus);
}

void endOnOutputIntoInput() {
    writeFailureLine("standard output is the input file");
    std::exit(kFailureStatus);
}
