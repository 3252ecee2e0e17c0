// Unlocked writes to standard output for the tree writers: texts, runs of blanks and integers.
#pragma once

#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "program_failure.h"

// The programs are single-threaded, so the writers skip stdio's per-call stream locking; they
// still write into stdout itself, so their output stays in order with every other message. The
// first write that fails ends the program.
inline void writeStdout(const char* data, std::size_t size) {
    if (size != 0 && fwrite_unlocked(data, 1, size, stdout) != size) endOnWriteError(errno);
}

inline void writeStdout(std::string_view text) { writeStdout(text.data(), text.size()); }

inline void writeStdoutChar(char c) {
    if (putc_unlocked(c, stdout) == EOF) endOnWriteError(errno);
}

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

// The eight decimal digits of `value` (below 10^8, leading zeros included) as the bytes 0 to 9 of
// one word, the most significant digit in its lowest byte: two four-digit halves side by side,
// each split into hundreds and then tens by multiplying with scaled reciprocals. Exact for every
// value below 10^8.
inline std::uint64_t eightDigitsSpread(std::uint32_t value) {
    const std::uint64_t merged = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
    const std::uint64_t top = ((merged * 10486) >> 20) & ((std::uint64_t{0x7F} << 32) | 0x7F);  // / 100
    const std::uint64_t bottom = merged - 100 * top;
    const std::uint64_t hundreds = (bottom << 16) + top;
    std::uint64_t tens = (hundreds * 103) >> 10;  // / 10
    tens &= (std::uint64_t{0xF} << 48) | (std::uint64_t{0xF} << 32) | (std::uint64_t{0xF} << 16) | 0xF;
    return tens + ((hundreds - 10 * tens) << 8);
}

// Writes `value` in signed decimal at `out`, which must have room for kDecimalDigitsMax + 8
// bytes, and returns the end of the number. Values below 10^8 (all positions and counters of
// files up to 100 MB) take one word of digits stored at once, without a division loop; the
// digits go straight into place.
inline char* putDecimal(char* out, std::int64_t value) {
    if (std::endian::native == std::endian::little && value >= 0 && value < 100000000) {
        const std::uint64_t digits = eightDigitsSpread(static_cast<std::uint32_t>(value));
        // Leading zero digits are the low zero bytes of the word; 0 itself keeps one digit.
        const int skipped = digits == 0 ? 7 : __builtin_ctzll(digits) / 8;
        const std::uint64_t text = (digits + 0x3030303030303030u) >> (8 * skipped);
        std::memcpy(out, &text, sizeof text);
        return out + (8 - skipped);
    }
    char digits[kDecimalDigitsMax];
    char* const end = digits + kDecimalDigitsMax;
    const char* begin = formatDecimal(value, end);
    const auto length = static_cast<std::size_t>(end - begin);
    std::memcpy(out, begin, length);
    return out + length;
}

inline void writeStdoutDecimal(std::int64_t value) {
    char digits[kDecimalDigitsMax];
    char* end = digits + sizeof digits;
    const char* begin = formatDecimal(value, end);
    writeStdout(begin, static_cast<std::size_t>(end - begin));
}

// Collects many small pieces and hands them to stdout in large blocks, for output so large that
// even unlocked per-piece calls would show. Whatever it holds is written by flush() or when it
// goes out of scope, before anything else can reach stdout. Without memory for its block it hands
// every piece straight to stdout: slower, and the same bytes.
class StdoutBatch {
public:
    StdoutBatch() : bytes_(new (std::nothrow) char[kCapacity]), capacity_(bytes_ == nullptr ? 0 : kCapacity) {}
    StdoutBatch(const StdoutBatch&) = delete;
    StdoutBatch& operator=(const StdoutBatch&) = delete;
    ~StdoutBatch() { flush(); }

    void append(const char* data, std::size_t size) {
        if (size >= capacity_ - used_) {
            flush();
            if (size >= capacity_) {
                writeStdout(data, size);
                return;
            }
        }
        std::memcpy(bytes_.get() + used_, data, size);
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
        writeStdout(bytes_.get(), used_);
        used_ = 0;
    }

    // Room for `size` bytes at the end of the batch, for a caller that writes them itself and then
    // hands back where it stopped with commit(); null when a piece that large must go through
    // append() instead.
    char* reserve(std::size_t size) {
        if (size > capacity_) return nullptr;
        if (size > capacity_ - used_) flush();
        return bytes_.get() + used_;
    }
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - bytes_.get()); }

private:
    // Several times stdout's own buffer: stdio then writes most of each block straight from here
    // instead of copying it into its buffer first.
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;
    const std::unique_ptr<char[]> bytes_;
    const std::size_t capacity_;
    std::size_t used_ = 0;
};
