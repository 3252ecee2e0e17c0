// Helpers shared by the fuzz targets: output to /dev/null, a FILE over the fuzz input, and the
// choice of an allocation to fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The programs write everything to stdout; the fuzzer only cares that they survive, so it is
// thrown away once, before the first input.
inline void discardStdout() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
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
