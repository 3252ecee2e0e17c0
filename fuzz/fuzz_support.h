// Helpers shared by the fuzz targets: output to /dev/null or captured in memory, a FILE over the
// fuzz input, and the choice of an allocation to fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The programs write everything to stdout; the fuzzer only cares that they survive, so it is
// thrown away once, before the first input.
inline void discardStdout() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
}

// Collects everything written to stdout while it lives (glibc's stdout is a plain variable that
// every write reads afresh, so pointing it at a memory stream captures the writers' output, the
// parser's messages and the bytes the scanner copies through, in order).
class CapturedStdout {
public:
    CapturedStdout() : saved_(stdout), stream_(open_memstream(&data_, &size_)) {
        if (stream_ == nullptr) std::abort();
        stdout = stream_;
    }
    ~CapturedStdout() {
        stdout = saved_;
        std::fclose(stream_);
        std::free(data_);
    }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;
    std::string text() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

private:
    FILE* saved_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    FILE* stream_;
};

// The output of a program must not depend on how its input reached the scanner: from memory in
// one piece, or from a stream in reads of at most 8192 bytes.
inline void requireSameOutput(const std::string& fromBuffer, const std::string& fromStream) {
    if (fromBuffer == fromStream) return;
    std::size_t at = 0;
    while (at < fromBuffer.size() && at < fromStream.size() && fromBuffer[at] == fromStream[at]) ++at;
    std::fprintf(stderr, "output differs between buffer and stream input at byte %zu (%zu and %zu bytes)\n", at,
                 fromBuffer.size(), fromStream.size());
    std::abort();
}

// A read-only stream over the fuzz input, as the programs get from fopen on the source file, so
// that the engine's own refills (8192-byte reads) and buffer growth are exercised.
class InputStream {
public:
    InputStream(const std::uint8_t* data, std::size_t size)
        // fmemopen refuses a size of 0 on some C libraries: the empty file is /dev/null there.
        : stream_(size == 0 ? std::fopen("/dev/null", "r")
                            : fmemopen(const_cast<std::uint8_t*>(data), size, "r")) {
        if (stream_ == nullptr) std::abort();
    }
    ~InputStream() { std::fclose(stream_); }
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    FILE* get() const { return stream_; }

private:
    FILE* stream_;
};

// Which allocation of the tree to fail, taken from the input itself so that a run is repeatable:
// somewhere between the first allocation and one per input byte.
inline long allocationToFail(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    return 1 + static_cast<long>(hash % (size + 1));
}
