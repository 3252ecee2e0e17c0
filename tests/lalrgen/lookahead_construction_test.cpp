// The LALR(1) construction on small grammars whose answer is known: lookaheads finer than
// follow sets, a conflict that only LR(1) could avoid, and the choice of default reductions.
#include <gtest/gtest.h>

#include <string>

#include "generator.h"
#include "token_codes.h"

namespace {

lalrgen::Generated build(const std::string& text) {
    lalrgen::Generated generated = lalrgen::generate(text, "test.txt");
    EXPECT_EQ(generated.error, "");
    return generated;
}

int defaultOfState0(const lalrgen::Generated& g) { return g.tables.states[0].defaultRule; }

// Follow(R) holds EQUALS, so follow sets would conflict after L; the LALR(1) sets do not.
TEST(LookaheadConstruction, LalrSetsAreFinerThanFollowSets) {
    lalrgen::Generated g = build(
        "s: l EQUALS r\n    | r\n"
        "l: TIMES r\n    | ID\n"
        "r: l\n");
    EXPECT_TRUE(g.tables.conflicts.empty());
}

// A grammar that is LR(1) but not LALR(1): merging the two states after CASE makes A and B collide.
TEST(LookaheadConstruction, MergedStatesCanConflict) {
    lalrgen::Generated g = build(
        "s: ADD a DO\n    | BY b DO\n    | ADD b ELSE\n    | BY a ELSE\n"
        "a: CASE\n"
        "b: CASE\n");
    ASSERT_EQ(g.tables.conflicts.size(), 2u);
    for (const lalrgen::Conflict& conflict : g.tables.conflicts) {
        EXPECT_EQ(conflict.shiftTarget, -1);
        EXPECT_EQ(conflict.rules, (std::vector<int>{6, 7}));
    }
    EXPECT_EQ(lalrgen::describeConflict(g.grammar, g.tables.conflicts[0]),
              "reduce/reduce conflict in state " + std::to_string(g.tables.conflicts[0].state) +
                  " on DO: reduce by rule 6 (a: CASE) or rule 7 (b: CASE)");
}

TEST(LookaheadConstruction, ShiftReduceConflictIsFound) {
    lalrgen::Generated g = build("s: IF ID THEN s\n    | IF ID THEN s ELSE s\n    | ID\n");
    ASSERT_EQ(g.tables.conflicts.size(), 1u);
    EXPECT_GE(g.tables.conflicts[0].shiftTarget, 0);
    EXPECT_EQ(g.grammar.symbols[g.tables.conflicts[0].terminal], "ELSE");
    EXPECT_EQ(g.tables.conflicts[0].rules, (std::vector<int>{2}));
}

TEST(LookaheadConstruction, DefaultReductionIsTheLargerSetThenTheLowerRule) {
    // a (rule 5) reduces on ID only, b (rule 6) on INT and FLOAT.
    EXPECT_EQ(defaultOfState0(build("s: a ID\n    | b INT\n    | b FLOAT\na: %empty\nb: %empty\n")), 6);
    // One token each: the lower rule.
    EXPECT_EQ(defaultOfState0(build("s: a ID\n    | b INT\na: %empty\nb: %empty\n")), 4);
}

// After "ID s" there is nothing to do but reduce; where ID can still be shifted, a token is read.
TEST(LookaheadConstruction, OnlyALoneReductionSkipsTheRead) {
    lalrgen::Generated g = build("s: ID s\n    | %empty\n");
    const int id = 3 + (ID - ADD);
    ASSERT_EQ(g.grammar.symbols[id], "ID");
    const int afterId = g.automaton.next[0][id];
    const int afterIdS = g.automaton.next[afterId][g.grammar.startSymbol];
    ASSERT_GT(afterId, 0);
    ASSERT_GT(afterIdS, 0);
    EXPECT_TRUE(g.tables.states[0].needsLookahead);
    EXPECT_TRUE(g.tables.states[afterId].needsLookahead);
    EXPECT_EQ(g.tables.states[afterId].defaultRule, 3);
    EXPECT_FALSE(g.tables.states[afterIdS].needsLookahead);
    EXPECT_EQ(g.tables.states[afterIdS].defaultRule, 2);
}

}  // namespace
