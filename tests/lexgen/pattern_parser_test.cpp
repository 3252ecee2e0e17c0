// The pattern notation: what each construct matches, case folding, and malformed patterns.
#include <gtest/gtest.h>

#include <string>

#include "direct_matcher.h"
#include "pattern.h"

namespace {

using lexgen::PatternForm;

// The longest prefix the pattern can take is compared with the input's full length, so a partial
// match counts as no match: "(ab)+" on "aba" takes 2 of 3 bytes and gives false. A parse error is
// recorded as a failure here and also returns false, so a row that expects no match still fails
// when its pattern is malformed.
bool matchesWhole(const std::string& pattern, PatternForm form, const std::string& input) {
    lexgen::PatternParse parsed = lexgen::parsePattern(pattern, form);
    EXPECT_EQ(parsed.error, "") << pattern;
    return parsed.error.empty() && direct::longestPrefix(parsed.pattern, input) == static_cast<int>(input.size());
}

struct NotationCase {
    const char* pattern;
    PatternForm form;
    // A std::string rather than a C string, because one row passes a single NUL byte, which a C
    // string would read as empty input.
    std::string input;
    // False covers an input that is refused at once and one of which only a beginning matches.
    bool matches;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NotationCase.
void PrintTo(const NotationCase& c, std::ostream* out) { *out << quoted(c.pattern) << " on " << quoted(c.input); }

class PatternNotation : public testing::TestWithParam<NotationCase> {};

TEST_P(PatternNotation, MatchesExactlyWhatItSays) {
    const NotationCase& c = GetParam();
    EXPECT_EQ(matchesWhole(c.pattern, c.form, c.input), c.matches) << c.pattern << " on \"" << c.input << '"';
}

constexpr PatternForm RE = PatternForm::Regular;
constexpr PatternForm TEXT = PatternForm::Text;

// The raw literals hold the notation itself: R"(\n)" is a backslash and an n, while the input "\n"
// is one line feed. Rows with a false result mark where a construct ends, such as "." taking a dot
// but not an x.
INSTANTIATE_TEST_SUITE_P(Table, PatternNotation, testing::Values(
    // escapes and literal bytes
    NotationCase{R"(\n)", RE, "\n", true}, NotationCase{R"(\r)", RE, "\r", true}, NotationCase{R"(\t)", RE, "\t", true},
    NotationCase{R"(\+\")", RE, "+\"", true}, NotationCase{R"(\\)", RE, "\\", true}, NotationCase{R"(\n)", RE, "n", false},
    NotationCase{"a b", RE, "a b", true}, NotationCase{".", RE, ".", true}, NotationCase{".", RE, "x", false},
    NotationCase{"]", RE, "]", true},
    // sets, ranges, negation, a minus at the end
    NotationCase{"[0-9]", RE, "7", true}, NotationCase{"[0-9]", RE, "a", false}, NotationCase{"[+-]", RE, "-", true},
    NotationCase{"[+-]", RE, ",", false}, NotationCase{R"([\]x])", RE, "]", true}, NotationCase{R"([\t ])", RE, "\t", true},
    NotationCase{R"([^\n])", RE, "\n", false}, NotationCase{R"([^\n])", RE, "\xE9", true},
    NotationCase{R"([^\n])", RE, std::string(1, '\0'), true}, NotationCase{R"([^\"])", RE, "\"", false},
    // repetition, alternation, grouping
    NotationCase{"ab*", RE, "a", true}, NotationCase{"ab*", RE, "abbb", true}, NotationCase{"ab+", RE, "a", false},
    NotationCase{"ab?c", RE, "ac", true}, NotationCase{"ab?c", RE, "abbc", false}, NotationCase{"a|bc", RE, "bc", true},
    NotationCase{"(ab)+", RE, "abab", true}, NotationCase{"(ab)+", RE, "aba", false}, NotationCase{"(a|b)*c", RE, "abbac", true},
    // letters match in either case, in sets too; bytes 0x80..0xFF are never letters
    NotationCase{"if", RE, "IF", true}, NotationCase{"if", RE, "iF", true}, NotationCase{"[a-c]", RE, "B", true},
    NotationCase{"[A-C]", RE, "b", true}, NotationCase{"[^a]", RE, "A", false}, NotationCase{"\xE9", RE, "\xC9", false},
    // the text form takes every byte literally
    NotationCase{"+->", TEXT, "+->", true}, NotationCase{"\\", TEXT, "\\", true}, NotationCase{"[|", TEXT, "[|", true},
    NotationCase{"a*", TEXT, "aa", false}, NotationCase{"list integer", TEXT, "LIST Integer", true}));

struct ErrorCase {
    const char* pattern;
    // The complete text, column included. Columns count from 1, and input that ends too early is
    // reported one past its last byte: "[a-z" has 4 bytes and gives column 5. A stray byte gives
    // its own place, so "ab)" gives column 3. The empty pattern has no column.
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << quoted(c.pattern); }

class PatternErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PatternErrors, AreReportedWithTheirColumn) {
    lexgen::PatternParse parsed = lexgen::parsePattern(GetParam().pattern, RE);
    EXPECT_EQ(parsed.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, PatternErrors, testing::Values(
    ErrorCase{"[a-z", "unbalanced '[' at column 5"}, ErrorCase{"(ab", "unbalanced '(' at column 4"},
    ErrorCase{"ab)", "unbalanced ')' at column 3"}, ErrorCase{"*a", "nothing to repeat at column 1"},
    ErrorCase{"a||b", "empty alternative at column 3"}, ErrorCase{"()", "empty alternative at column 2"},
    ErrorCase{"[]", "empty set at column 2"}, ErrorCase{"[z-a]", "range out of order at column 5"},
    ErrorCase{"ab\\", "backslash at the end of the pattern at column 4"}, ErrorCase{"", "empty pattern"}));

// A pattern can match nothing when one alternative can, as in "a?|b", or when the body of a
// repetition can, as in "(a*)+". One byte that has to be read is enough to rule it out: "(a|b*)c"
// may skip the group but still needs the c.
TEST(PatternEmptyMatch, IsDetected) {
    EXPECT_TRUE(lexgen::matchesEmpty(lexgen::parsePattern("a*", RE).pattern));
    EXPECT_TRUE(lexgen::matchesEmpty(lexgen::parsePattern("a?|b", RE).pattern));
    EXPECT_TRUE(lexgen::matchesEmpty(lexgen::parsePattern("(a*)+", RE).pattern));
    EXPECT_FALSE(lexgen::matchesEmpty(lexgen::parsePattern("a*b", RE).pattern));
    EXPECT_FALSE(lexgen::matchesEmpty(lexgen::parsePattern("(a|b*)c", RE).pattern));
}

}  // namespace
