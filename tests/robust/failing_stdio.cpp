// Linked into test builds of the programs, whose link routes their calls of fopen and fclose here
// (the linker's --wrap, which also dictates the __wrap_ and __real_ names): makes the stream calls
// fail on request, for failures that no file at hand gives at will.
//   ALDOR_FAIL_FOPEN=1         fopen fails with ENOMEM, as when the C library cannot allocate the
//                              stream for a file that exists;
//   ALDOR_FAIL_STDOUT_CLOSE=1  closing standard output fails with EDQUOT once the stream is closed,
//                              as a network file system reports a write that went over the quota.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {

FILE* __real_fopen(const char* path, const char* mode);
int __real_fclose(FILE* stream);

FILE* __wrap_fopen(const char* path, const char* mode) {
    if (std::getenv("ALDOR_FAIL_FOPEN") != nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    return __real_fopen(path, mode);
}

int __wrap_fclose(FILE* stream) {
    const bool fails = stream == stdout && std::getenv("ALDOR_FAIL_STDOUT_CLOSE") != nullptr;
    const int result = __real_fclose(stream);
    if (!fails) return result;
    errno = EDQUOT;
    return EOF;
}

}  // extern "C"
