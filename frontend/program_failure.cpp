// The programs' two ways of ending on a failure; see program_failure.h.
#include "program_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* programName = "";

}  // namespace

void setProgramNameForMessages(const char* name) { programName = name == nullptr ? "" : name; }

void endOnWriteError(int error) {
    std::fprintf(stderr, "%s: write error: %s\n", programName, std::strerror(error));
    // Standard output is not flushed again: what it still holds is what could not be written.
    std::fflush(stderr);
    std::_Exit(kFailureStatus);
}

void endOnOutOfMemory() {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: out of memory\n", programName);
    std::exit(kFailureStatus);
}

void finishStandardOutput() {
    // The stream's error mark also catches a failed write whose result nobody looked at.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) endOnWriteError(errno != 0 ? errno : EIO);
}
