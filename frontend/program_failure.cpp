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

}  // namespace

void setProgramNameForMessages(const char* name) { programName = name == nullptr ? "" : name; }

void endOnWriteError(int error) {
    writeFailureLine("write error", std::strerror(error));
    // Standard output is not flushed again: what it still holds is what could not be written.
    std::_Exit(kFailureStatus);
}

void endOnOutOfMemory() {
    std::fflush(stdout);
    writeFailureLine("out of memory");
    std::exit(kFailureStatus);
}

void finishStandardOutput() {
    // The stream's error mark also catches a failed write whose result nobody looked at.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) endOnWriteError(errno != 0 ? errno : EIO);
}

void endOnIncompleteTree() {
    writeFailureLine("out of memory", "the syntax tree is incomplete");
    std::exit(kFailureStatus);
}
