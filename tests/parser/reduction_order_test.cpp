// The order of the parser's reductions and what its trace shows: the file-level rules of curly
// contents, the dangling else, the statements that choose their balanced form only before ELSE,
// grouping by binding strength, the token rules that run right after their token's shift, and
// the end of the trace at a stack overflow.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "parse_run.h"

namespace {

// The rules of `all` that are in `kept`, in order.
std::vector<int> only(const std::vector<int>& all, const std::set<int>& kept) {
    std::vector<int> rules;
    std::copy_if(all.begin(), all.end(), std::back_inserter(rules), [&](int r) { return kept.count(r) != 0; });
    return rules;
}

// start, curlyContents_Labelled, curlyContentsList_Labelled (2), curlyContent1_Labelled (2),
// curlyContentA_Labelled, curlyContentB_Labelled.
const std::set<int> kFileLevel = {2, 300, 301, 302, 303, 304, 305, 306};

TEST(Reductions, EmptyInputIsAcceptedAfterOneRead) {
    const ParseRun run = parseText("", true);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.reductions, (std::vector<int>{304, 301, 300, 2}));
    std::size_t reads = 0;
    for (std::size_t at = run.trace.find("Reading a token: "); at != std::string::npos;
         at = run.trace.find("Reading a token: ", at + 1))
        ++reads;
    EXPECT_EQ(reads, 1u);
}

struct OrderCase {
    const char* name;
    const char* input;
    std::set<int> kept;
    std::vector<int> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ReductionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReductionOrder, KeptRulesComeInOrder) {
    const OrderCase& c = GetParam();
    const ParseRun run = parseText(c.input, true);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(only(run.reductions, c.kept), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReductionOrder,
    ::testing::Values(
        OrderCase{"two_items", "x; y", kFileLevel, {304, 306, 305, 303, 306, 302, 300, 2}},
        OrderCase{"two_items_each_ended", "x; y;", kFileLevel, {304, 306, 305, 303, 306, 305, 303, 301, 300, 2}},
        // rule 58: IF ... THEN; 62 and 83: IF ... THEN ... ELSE in the any and the balanced family
        OrderCase{"dangling_else", "if a then if b then c else d", {58, 62, 83}, {62, 58}},
        OrderCase{"else_in_then_part", "if a then if b then c else d else e", {58, 62, 83}, {83, 62}},
        // BREAK, ITERATE, NEVER, RETURN: the balanced rule only before ELSE
        OrderCase{"break_before_else", "if a then break else c", {74, 95}, {95}},
        OrderCase{"break_alone", "break", {74, 95}, {74}},
        OrderCase{"break_in_then_part", "if a then break", {74, 95}, {74}},
        OrderCase{"iterate_before_else", "if a then iterate else c", {72, 93}, {93}},
        OrderCase{"never_before_else", "if a then never else c", {81, 102}, {102}},
        OrderCase{"return_before_else", "if a then return else c", {76, 97}, {97}},
        OrderCase{"return_value_before_else", "if a then return b else c", {77, 98}, {98}},
        OrderCase{"break_name_before_else", "if a then break l else c", {75, 96}, {96}},
        OrderCase{"goto_before_else", "if a then goto l else c", {80, 101}, {101}},
        OrderCase{"goto_alone", "goto l", {80, 101}, {80}},
        // the condition and the ELSE part are collections of the any family, the THEN part balanced
        OrderCase{"collection_before_else", "if a then b else c", {61, 82}, {61, 82, 61}},
        OrderCase{"select_before_else", "if a then select b in c else d", {67, 88}, {88}},
        // an empty finally part: rule 111 in the balanced family, 113 otherwise
        OrderCase{"try_before_else", "if a then try b catch c else d", {111, 113}, {111}},
        OrderCase{"try_alone", "try b catch c", {111, 113}, {113}},
        // operator chains: the power and arrow levels recurse to the right, the others to the left
        OrderCase{"power_chain", "a ** b ** c", {151}, {151, 151}},
        OrderCase{"minus_chain", "a - b - c", {144}, {144, 144}}),
    [](const auto& test) { return std::string(test.param.name); });

// Binding strength and grouping: `*` binds tighter than `+`, `**` and `->` nest to the right.
TEST(Grouping, FollowsBindingStrengthAndDirection) {
    const std::string head = "  Start Block:\n    Curly Block:\n";
    EXPECT_EQ(dumpOf(parseText("a + b * c").root),
              head + "      Op: +\n        IDENTIFIER: a\n        Op: *\n          IDENTIFIER: b\n          IDENTIFIER: c\n");
    EXPECT_EQ(dumpOf(parseText("a ** b ** c").root),
              head + "      Op: **\n        IDENTIFIER: a\n        Op: **\n          IDENTIFIER: b\n          IDENTIFIER: c\n");
    EXPECT_EQ(dumpOf(parseText("a -> b -> c").root),
              head + "      Op: ->\n        IDENTIFIER: a\n        Op: ->\n          IDENTIFIER: b\n          IDENTIFIER: c\n");
}

// Each rule that copies the last token's text runs right after that token's shift, with no read
// between them, so it copies that token's own text.
TEST(Trace, TextRulesRunRightAfterTheirShift) {
    const ParseRun run = parseText("-- p\nf 12 3.5 \"s\" 'n' ++ q\n", true);
    ASSERT_EQ(run.result, 0);
    std::istringstream lines(run.trace);
    std::string line, previous;
    int checked = 0;
    for (; std::getline(lines, line); previous = line) {
        for (const char* token : {"ID", "INT", "FLOAT", "STRING", "PREDOC", "POSTDOC"}) {
            if (previous.rfind(std::string("Shifting token ") + token + ", Entering state ", 0) != 0) continue;
            EXPECT_EQ(line.rfind("Reducing stack by rule ", 0), 0u) << previous << " / " << line;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 7);  // f, 12, 3.5, "s", n, and the two documentation lines
}

// The last line of a text that ends in a newline, without it.
std::string lastLine(const std::string& text) {
    const std::size_t start = text.rfind('\n', text.size() - 2);
    return text.substr(start + 1, text.size() - start - 2);
}

// The overflow is found when a state is about to be entered in the 200th entry: the trace stops at
// the stack line of the reduction that got there, which lists the 199 states below it.
TEST(Trace, StopsSilentlyAtAStackOverflow) {
    const ParseRun run = parseText(std::string(65, '{') + "x" + std::string(65, '}'), true);
    ASSERT_EQ(run.result, 2);
    const std::string last = lastLine(run.trace);
    ASSERT_EQ(last.rfind("Stack now ", 0), 0u) << last;
    EXPECT_EQ(std::count(last.begin(), last.end(), ' '), 1 + 199);
}

}  // namespace
