// The writers' decimal numbers against std::to_string: every digit count, both signs, the word
// path below 10^8 and the division path above it, and the ends of the 64-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "stdout_writer.h"

namespace {

// Checks two decimal writers against std::to_string over the same values. One writes forward from
// the buffer's start and returns where it stopped; the other fills the buffer so that the digits
// finish at a given end, and returns where they begin. Small numbers are tried one after another,
// larger ones by sampling.
std::string viaPutDecimal(std::int64_t value) {
    char out[kDecimalDigitsMax + 8];
    return std::string(out, putDecimal(out, value));
}

std::string viaFormatDecimal(std::int64_t value) {
    char digits[kDecimalDigitsMax];
    char* const end = digits + sizeof digits;
    return std::string(formatDecimal(value, end), end);
}

std::vector<std::int64_t> interestingValues() {
    std::vector<std::int64_t> values{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min() + 1, -1, 0};
    // The bound keeps the step to the next power from overflowing: the last power used is 10^17,
    // and multiplying it once more gives 10^18, which still fits.
    for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10; power *= 10)
        for (const std::int64_t near : {power - 1, power, power + 1, 2 * power - 1, 9 * power + 9})
            values.insert(values.end(), {near, -near});
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261226);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(static_cast<std::int64_t>(random()));
        values.push_back(static_cast<std::int64_t>(random() % 100000000));
        values.push_back(static_cast<std::int64_t>(random() % 10000));
    }
    return values;
}

}  // namespace

TEST(Decimal, EveryValueBelowAMillion) {
    for (std::int64_t value = 0; value < 1000000; ++value) {
        ASSERT_EQ(viaPutDecimal(value), std::to_string(value));
        ASSERT_EQ(viaFormatDecimal(value), std::to_string(value));
    }
}

TEST(Decimal, BoundariesAndRandomValues) {
    for (const std::int64_t value : interestingValues()) {
        ASSERT_EQ(viaPutDecimal(value), std::to_string(value));
        ASSERT_EQ(viaFormatDecimal(value), std::to_string(value));
    }
}
