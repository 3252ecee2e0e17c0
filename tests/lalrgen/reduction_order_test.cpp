// The order of reductions the tables prescribe for small token sequences: the file-level list
// rules, where a syntax error is found, the dangling ELSE and BREAK before ELSE.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "table_recogniser.h"
#include "token_codes.h"

namespace {

// Order and repetitions are kept, so a rule reduced twice shows up twice and a comparison with the
// result also checks how often it ran.
std::vector<int> onlyRules(const std::vector<int>& reductions, const std::set<int>& rules) {
    std::vector<int> kept;
    for (int rule : reductions)
        if (rules.count(rule) != 0) kept.push_back(rule);
    return kept;
}

// The rules that build the file's list of items and the start rule.
const std::set<int> kFileLevelRules = {2, 300, 301, 302, 303, 304, 305, 306};

// The source text only labels failures; the walker reads the codes. The end of input is not
// listed, because recognise supplies $end once the codes run out.
struct FileLevelCase {
    std::string source;
    std::vector<int> codes;
    std::vector<int> fileLevelReductions;
    bool accepted;
    bool errorAfterStart;  // the error is found in state 1, after the start rule
};

TEST(ReductionOrder, FileLevelRules) {
    // In "x; y" rule 304 opens the list, 306, 305 and 303 take in x and its semicolon, 306 and 302
    // take in y, and 300 and 2 close the file. In "{ x }" rule 304 comes twice, once for the file
    // and once for the block.
    const std::vector<FileLevelCase> cases = {
        {"", {}, {304, 301, 300, 2}, true, false},
        {"x; y", {ID, SEMI, ID}, {304, 306, 305, 303, 306, 302, 300, 2}, true, false},
        {"x; y;", {ID, SEMI, ID, SEMI}, {304, 306, 305, 303, 306, 305, 303, 301, 300, 2}, true, false},
        {"x )", {ID, RPAREN}, {304, 306, 302, 300, 2}, false, true},
        {"}", {RBRACE}, {304, 301, 300, 2}, false, true},
        {"x; }", {ID, SEMI, RBRACE}, {304, 306, 305, 303, 301, 300, 2}, false, true},
        {"x; )", {ID, SEMI, RPAREN}, {304, 306, 305, 303}, false, false},
        {"{ x }", {LBRACE, ID, RBRACE}, {304, 304, 306, 302, 300, 306, 302, 300, 2}, true, false},
    };
    for (const FileLevelCase& c : cases) {
        const Recognition result = recognise(c.codes);
        EXPECT_EQ(onlyRules(result.reductions, kFileLevelRules), c.fileLevelReductions) << "'" << c.source << "'";
        EXPECT_EQ(result.accepted, c.accepted) << "'" << c.source << "'";
        // The error state means something only for rejected input. After "x" default reductions
        // run through rule 2 before ")" is refused in state 1. After "x; " rule 301 needs $end or
        // RBRACE, so ")" fails earlier, in another state.
        if (!c.accepted) {
            EXPECT_EQ(result.errorState == 1, c.errorAfterStart) << "'" << c.source << "'";
        }
    }
}

TEST(ReductionOrder, EmptyInputReducesOnlyTheListRules) {
    // The whole sequence is compared without a filter, so no other rule may run on an empty file.
    EXPECT_EQ(recognise({}).reductions, (std::vector<int>{304, 301, 300, 2}));
}

struct StatementCase {
    std::string source;
    std::vector<int> codes;
    std::vector<int> inOrder;  // these rules are reduced once each, in this order
    std::vector<int> never;    // and these are not reduced
};

TEST(ReductionOrder, ElseBelongsToTheNearestThen) {
    // Rule 58 is the IF without ELSE and 62 one with it. In the first case 62 comes before 58, so
    // the inner IF took the ELSE and was finished first. BREAK reduces by 95 when ELSE follows and
    // by 74 otherwise.
    const std::vector<StatementCase> cases = {
        {"if a then if b then c else d", {IF, ID, THEN, IF, ID, THEN, ID, ELSE, ID}, {62, 58}, {83}},
        {"if a then b else if c then d", {IF, ID, THEN, ID, ELSE, IF, ID, THEN, ID}, {58, 62}, {83}},
        {"if a then if b then c else d else e",
         {IF, ID, THEN, IF, ID, THEN, ID, ELSE, ID, ELSE, ID},
         {83, 62},
         {58}},
        {"if a then break else c", {IF, ID, THEN, BREAK, ELSE, ID}, {95, 62}, {74}},
        {"break", {BREAK}, {74}, {95}},
        {"if a then break", {IF, ID, THEN, BREAK}, {74, 58}, {95}},
        {"if a then b else break", {IF, ID, THEN, ID, ELSE, BREAK}, {74, 62}, {95}},
    };
    for (const StatementCase& c : cases) {
        const Recognition result = recognise(c.codes);
        EXPECT_TRUE(result.accepted) << "'" << c.source << "'";
        // Watching both lists makes one comparison enough: a forbidden rule, a repeated one or a
        // wrong order each makes the kept list differ.
        std::set<int> watched(c.inOrder.begin(), c.inOrder.end());
        watched.insert(c.never.begin(), c.never.end());
        EXPECT_EQ(onlyRules(result.reductions, watched), c.inOrder) << "'" << c.source << "'";
    }
}

TEST(ReductionOrder, UnusedTokenIsASyntaxError) {
    EXPECT_FALSE(recognise({OROR}).accepted);
    EXPECT_FALSE(recognise({ID, OROR, ID}).accepted);
    // The same shape with PLUS is accepted, which shows that OROR causes the rejection above and
    // not the operands.
    EXPECT_TRUE(recognise({ID, PLUS, ID}).accepted);
}

}  // namespace
