// Linked into test builds of the programs, whose link routes their calls of fclose here (the
// linker's --wrap, which also dictates the __wrap_ and __real_ names): makes the stream calls fail
// on request, for failures that no file at hand gives at will.
//   ALDOR_FAIL_STDOUT_CLOSE=1  closing standard output fails with EDQUOT once the stream is closed,
//                              as a network file system reports a write that went over the quota.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {

int __real_fclose(FILE* stream);

int __wrap_fclose(FILE* stream) {
    const bool fails = stream == stdout && std::getenv("ALDOR_FAIL_STDOUT_CLOSE") != nullptr;
    const int result = __real_fclose(stream);
    if (!fails) return result;
    errno = EDQUOT;
    return EOF;
}

}  // extern "C"
