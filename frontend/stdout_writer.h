// Unlocked writes to standard output for the tree writers: texts, runs of blanks and integers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

// The programs are single-threaded, so the writers skip stdio's per-call stream locking; they
// still write into stdout itself, so their output stays in order with every other message.
inline void writeStdout(const char* data, std::size_t size) {
    if (size != 0) fwrite_unlocked(data, 1, size, stdout);
}

inline void writeStdout(std::string_view text) { writeStdout(text.data(), text.size()); }

inline void writeStdoutChar(char c) { putc_unlocked(c, stdout); }

// A null text is written as an empty one.
inline void writeStdoutText(const char* text) {
    if (text != nullptr) writeStdout(text, std::strlen(text));
}

inline void writeStdoutBlanks(std::int64_t count) {
    static constexpr std::size_t kBlockSize = 4096;
    static constexpr std::array<char, kBlockSize> blanks = [] {
        std::array<char, kBlockSize> block{};
        block.fill(' ');
        return block;
    }();
    while (count > 0) {
        const std::size_t piece = count < static_cast<std::int64_t>(kBlockSize) ? static_cast<std::size_t>(count)
                                                                                   : kBlockSize;
        writeStdout(blanks.data(), piece);
        count -= static_cast<std::int64_t>(piece);
    }
}

// Room for any 64-bit value in signed decimal.
inline constexpr std::size_t kDecimalDigitsMax = 20;

// The two-digit groups "00" to "99", so that a number is formatted two digits per division.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `value` in signed decimal, without padding, so that it ends just before `end`; returns
// where it begins. Positions and numbers make up much of the writers' output.
inline char* formatDecimal(std::int64_t value, char* end) {
    // The magnitude is taken in unsigned arithmetic, which also holds the most negative value.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char* begin = end;
    while (magnitude >= 100) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        *--begin = kDigitPairs[pair + 1];
        *--begin = kDigitPairs[pair];
    }
    if (magnitude >= 10) {
        const std::size_t pair = static_cast<std::size_t>(magnitude) * 2;
        *--begin = kDigitPairs[pair + 1];
        *--begin = kDigitPairs[pair];
    } else {
        *--begin = static_cast<char>('0' + magnitude);
    }
    if (value < 0) *--begin = '-';
    return begin;
}

inline void writeStdoutDecimal(std::int64_t value) {
    char digits[kDecimalDigitsMax];
    char* end = digits + sizeof digits;
    const char* begin = formatDecimal(value, end);
    writeStdout(begin, static_cast<std::size_t>(end - begin));
}

// Collects many small pieces and hands them to stdout in large blocks, for output so large that
// even unlocked per-piece calls would show. Whatever it holds is written by flush() or when it
// goes out of scope, before anything else can reach stdout.
class StdoutBatch {
public:
    StdoutBatch() = default;
    StdoutBatch(const StdoutBatch&) = delete;
    StdoutBatch& operator=(const StdoutBatch&) = delete;
    ~StdoutBatch() { flush(); }

    void append(const char* data, std::size_t size) {
        if (size > kCapacity - used_) {
            flush();
            if (size >= kCapacity) {
                writeStdout(data, size);
                return;
            }
        }
        std::memcpy(bytes_ + used_, data, size);
        used_ += size;
    }
    void append(std::string_view text) { append(text.data(), text.size()); }

    void appendDecimal(std::int64_t value) {
        char digits[kDecimalDigitsMax];
        char* end = digits + sizeof digits;
        const char* begin = formatDecimal(value, end);
        append(begin, static_cast<std::size_t>(end - begin));
    }

    void flush() {
        writeStdout(bytes_, used_);
        used_ = 0;
    }

    // Room for `size` bytes at the end of the batch, for a caller that writes them itself and then
    // hands back where it stopped with commit(); null when a piece that large must go through
    // append() instead.
    char* reserve(std::size_t size) {
        if (size > kCapacity) return nullptr;
        if (size > kCapacity - used_) flush();
        return bytes_ + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - bytes_); }

private:
    // Several times stdout's own buffer: stdio then writes most of each block straight from here
    // instead of copying it into its buffer first.
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;
    char bytes_[kCapacity];
    std::size_t used_ = 0;
};
