// Exhaustive check on short inputs: the tables choose the same rule and text as a direct
// longest-match search over the parsed patterns, for every string of up to four bytes over an
// alphabet of the bytes that the rules tell apart most.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "direct_matcher.h"
#include "rule_sets.h"
#include "table_scanner.h"

namespace {

using namespace std::string_literals;

// Letters that begin words, the radix and exponent letters, the digits with rules of their own, the
// bytes of operators, numbers, strings and comments, blanks and line ends, NUL and a byte above 0x7F.
const std::string kAlphabet = "ifeErs012._+-=>:*|[(\"\n\r \xE9"s + '\0';
constexpr int kMaxLength = 4;

class BruteForce : public testing::TestWithParam<const RuleSet*> {};

TEST_P(BruteForce, TablesAgreeWithDirectSearch) {
    const RuleSet& set = *GetParam();
    const lexgen::RulesFile& rules = parsedRules(set);
    ASSERT_EQ(rules.error, "");

    const direct::Search search(rules.rules);
    int failures = 0;
    std::vector<int> digits;
    std::string input;
    for (int length = 1; length <= kMaxLength && failures < 10; ++length) {
        digits.assign(length, 0);
        for (;;) {
            input.clear();
            for (int d : digits) input += kAlphabet[d];

            // The whole tokenisation: each table match is the direct search's first match of the rest.
            std::vector<LexMatch> scanned = scanAll(set.tables, input);
            std::size_t pos = 0;
            for (const LexMatch& m : scanned) {
                LexMatch expected = search.firstMatch(std::string_view(input).substr(pos));
                if (!(m == expected)) {
                    ADD_FAILURE() << "input " << quoted(input) << " at " << pos << ": tables " << m
                                  << ", direct search " << expected;
                    ++failures;
                    break;
                }
                pos += m.text.size();
            }
            EXPECT_EQ(pos, input.size()) << quoted(input);

            int i = length - 1;
            while (i >= 0 && ++digits[i] == static_cast<int>(kAlphabet.size())) digits[i--] = 0;
            if (i < 0) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, BruteForce, testing::Values(&kParsing, &kHighlighter), ruleSetName);

}  // namespace
