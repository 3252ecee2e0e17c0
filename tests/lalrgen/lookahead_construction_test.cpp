// The LALR(1) construction on small grammars whose answer is known: lookaheads finer than
// follow sets, a conflict that only LR(1) could avoid, and the choice of default reductions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The state reached from state 0 over the named symbols.
int stateAfter(const lalrgen::Generated& g, const std::vector<std::string>& path) {
    int state = 0;
    for (const std::string& name : path) {
        const auto symbol = std::find(g.grammar.symbols.begin(), g.grammar.symbols.end(), name);
        if (symbol == g.grammar.symbols.end()) return -1;
        state = g.automaton.next[state][symbol - g.grammar.symbols.begin()];
        if (state < 0) return -1;
    }
    return state;
}

// The names of the tokens on which `rule` is reduced in `state`.
std::vector<std::string> lookaheadNames(const lalrgen::Generated& g, int state, int rule) {
    const std::vector<int>& reductions = g.automaton.states[state].reductions;
    const auto slot = std::find(reductions.begin(), reductions.end(), rule) - reductions.begin();
    std::vector<std::string> names;
    for (int t = 0; t < g.grammar.terminalCount; ++t)
        if (g.lookaheads[state][slot].contains(t)) names.push_back(g.grammar.symbols[t]);
    return names;
}

// A reduction with its lookahead set, worked out by hand.
struct Reduction {
    std::vector<std::string> path;  // from state 0 to the state that reduces
    int rule;
    std::vector<std::string> lookahead;
};

void expectLookaheads(const lalrgen::Generated& g, const std::vector<Reduction>& reductions) {
    for (const Reduction& r : reductions) {
        const int state = stateAfter(g, r.path);
        ASSERT_GE(state, 0) << "rule " << r.rule;
        EXPECT_EQ(lookaheadNames(g, state, r.rule), r.lookahead) << "rule " << r.rule << " in state " << state;
    }
}

// Right recursion through three rules makes the includes relation a cycle: the transition on b
// after ADD includes every transition on a (rule 3), the one on c after ADD BY includes it (rule
// 5), and the one on a after ADD BY CASE includes that (rule 6). What follows one member follows
// all three: $end from the start, and DO from the a after CASE CASE (rule 7), which is outside
// the cycle and reached only from its member b. The transitions are taken in state order, so b
// is entered first and goes round the cycle before it reaches the one that reads DO: a and c are
// finished by then, and DO comes to them only as members of b's component. Their reductions
// (rules 6 and 7 look back to c alone) then reduce on DO too.
TEST(LookaheadConstruction, EveryMemberOfAnIncludesCycleGetsTheWholeSet) {
    lalrgen::Generated g = build(
        "s: a\n"
        "a: ADD b\n    | ID\n"
        "b: BY c\n"
        "c: CASE a\n    | CASE CASE a DO\n");
    EXPECT_TRUE(g.tables.conflicts.empty());
    expectLookaheads(g, {
        {{"a"}, 2, {"$end"}},
        {{"ID"}, 4, {"$end", "DO"}},
        {{"ADD", "b"}, 3, {"$end", "DO"}},
        {{"ADD", "BY", "c"}, 5, {"$end", "DO"}},
        {{"ADD", "BY", "CASE", "a"}, 6, {"$end", "DO"}},
        {{"ADD", "BY", "CASE", "CASE", "a", "DO"}, 7, {"$end", "DO"}},
    });
}

// Only the reads relation, through the nullable b, tells a's reduction that ID follows it.
// Rules: 1 $accept: s $end, 2 s: a b ID, 3 s: c ID, 4 a: ID, 5 c: ID, 6 b: %empty. The states,
// named by their path from state 0:
//   0        $accept: . s $end   s: . a b ID   s: . c ID   a: . ID   c: . ID
//   ID       a: ID .   c: ID .              reduces by 4 and 5
//   a        s: a . b ID   b: .             reduces by 6
//   a b      s: a b . ID
//   a b ID   s: a b ID .                    reduces by 2
//   c        s: c . ID
//   c ID     s: c ID .                      reduces by 3
// Tokens read directly after each nonterminal transition: (0, s) $end; (0, a) none, since state
// a shifts nothing; (0, c) ID; (a, b) ID. (0, a) reads (a, b), as b derives the empty string, so
// the set of (0, a) is {ID}. No transition includes another: in every rule a token follows each
// nonterminal. Lookback: rule 4 in state ID to (0, a), rule 5 there to (0, c), rule 6 to (a, b),
// rules 2 and 3 to (0, s). Rules 4 and 5 thus both reduce on ID in state ID, a reduce/reduce
// conflict; without the reads edge rule 4 would reduce on nothing and the conflict would be lost.
TEST(LookaheadConstruction, ReadsThroughANullableNonterminalGiveTheLookahead) {
    lalrgen::Generated g = build("s: a b ID\n    | c ID\na: ID\nc: ID\nb: %empty\n");
    expectLookaheads(g, {
        {{"ID"}, 4, {"ID"}},
        {{"ID"}, 5, {"ID"}},
        {{"a"}, 6, {"ID"}},
        {{"a", "b", "ID"}, 2, {"$end"}},
        {{"c", "ID"}, 3, {"$end"}},
    });
    ASSERT_EQ(g.tables.conflicts.size(), 1u);
    const lalrgen::Conflict& conflict = g.tables.conflicts[0];
    EXPECT_EQ(conflict.state, stateAfter(g, {"ID"}));
    EXPECT_EQ(g.grammar.symbols[conflict.terminal], "ID");
    EXPECT_EQ(conflict.shiftTarget, -1);
    EXPECT_EQ(conflict.rules, (std::vector<int>{4, 5}));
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
