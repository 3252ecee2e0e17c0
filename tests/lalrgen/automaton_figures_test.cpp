// The shape of the generated automaton: state counts, the accepting path, the states that choose
// between two reductions, and the reductions that must run right after their token is shifted.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "parser_tables.h"
#include "token_codes.h"

namespace {

// Tests name tokens by their codes, but the columns of yyaction and the entries of yystos use
// symbol numbers, so codes must be translated before they index or are compared.
int symbolOf(int code) { return yytranslate[code]; }

// Searches terminals and nonterminals alike and gives -1 for an unknown name, so a caller that
// uses the result as an index must pass a name that exists.
int symbolNamed(const std::string& name) {
    for (int s = 0; s < YYNSYMS; ++s)
        if (name == yytname[s]) return s;
    return -1;
}

// Every rule the state can reduce: its default and the reductions on particular tokens.
std::set<int> reductionsOf(int state) {
    std::set<int> rules;
    // Rule 0 stands for no default, so it must not enter the set as if it were a rule.
    if (yydefact[state] != 0) rules.insert(yydefact[state]);
    // An entry below zero is a negated rule number, one above zero a state to go to, and zero
    // leaves the choice to the default. A rule that is both default and explicit counts once in
    // the set.
    for (int t = 0; t < YYNTOKENS; ++t)
        if (yyaction[state][t] < 0) rules.insert(-yyaction[state][t]);
    return rules;
}

// Moving to YYFINAL on $end counts as a shift here, because its entry is positive too.
bool shiftsToken(int state) {
    for (int t = 0; t < YYNTOKENS; ++t)
        if (yyaction[state][t] > 0) return true;
    return false;
}

// The terminals on which the state reduces by `rule` explicitly.
std::set<int> tokensReducing(int state, int rule) {
    std::set<int> tokens;
    // Only explicit entries are gathered; tokens that reach the rule through the default have a
    // zero entry and are not listed.
    for (int t = 0; t < YYNTOKENS; ++t)
        if (yyaction[state][t] == -rule) tokens.insert(t);
    return tokens;
}

TEST(AutomatonFigures, StateCountsByKindOfDecision) {
    int withoutReading = 0, readThenDefault = 0, noReduction = 0;
    for (int s = 0; s < YYNSTATES; ++s) {
        // The missing default is tested first, so each state falls in exactly one group and the
        // three figures add up: 231 + 92 + 121 = 444.
        if (yydefact[s] == 0)
            ++noReduction;
        else if (yy_needs_lookahead[s])
            ++readThenDefault;
        else
            ++withoutReading;
    }
    EXPECT_EQ(YYNSTATES, 444);
    EXPECT_EQ(withoutReading, 231);
    EXPECT_EQ(readThenDefault, 92);
    EXPECT_EQ(noReduction, 121);
}

TEST(AutomatonFigures, NeedsNoLookaheadMeansOneReductionAndNoTokenShift) {
    for (int s = 0; s < YYNSTATES; ++s) {
        // This is checked in both directions: a state with one reduction and no shift must skip
        // the read, and any other state must not. State 0 is such a state, with rule 304 alone.
        const bool single = reductionsOf(s).size() == 1 && !shiftsToken(s);
        EXPECT_EQ(yy_needs_lookahead[s] == 0, single) << "state " << s;
        // A state that can reduce at all must have a default, so a zero in yydefact means that it
        // has no reductions.
        if (!reductionsOf(s).empty()) {
            EXPECT_NE(yydefact[s], 0) << "state " << s;
        }
    }
}

TEST(AutomatonFigures, AcceptingPath) {
    EXPECT_EQ(yystos[0], 0);
    EXPECT_EQ(yydefact[0], 304);
    EXPECT_EQ(yy_needs_lookahead[0], 0);
    EXPECT_STREQ(yytname[yystos[1]], "start");
    // The columns of yygoto count nonterminals from zero, so the terminals are subtracted: start
    // is symbol 124 and uses column 1.
    EXPECT_EQ(yygoto[0][symbolNamed("start") - YYNTOKENS], 1);
    EXPECT_EQ(YYFINAL, 5);
    EXPECT_EQ(yyaction[1][0], YYFINAL);
    EXPECT_EQ(yystos[YYFINAL], 0);  // entered by $end
    EXPECT_EQ(yydefact[1], 0);      // anything but $end is a syntax error after start
}

TEST(AutomatonFigures, EmptyContentsBeginEveryFileAndBlock) {
    int afterBrace = 0;
    for (int s = 0; s < YYNSTATES; ++s) {
        const int target = yyaction[s][symbolOf(LBRACE)];
        // States where LBRACE is not shifted have no state after the brace to look at.
        if (target <= 0) continue;
        ++afterBrace;
        // The state after a brace behaves like state 0: it reduces the empty rule 304 before the
        // next token is read.
        EXPECT_EQ(yy_needs_lookahead[target], 0) << "state " << target;
        EXPECT_EQ(yydefact[target], 304) << "state " << target;
    }
    // Without this the loop would pass unnoticed if no state shifted LBRACE.
    EXPECT_GT(afterBrace, 0);
}

// The other rule applies only on the listed tokens, given by their yytname names, and the default
// on everything else.
struct TwoWayChoice {
    int defaultRule;
    int otherRule;
    std::vector<std::string> otherTokens;
};

TEST(AutomatonFigures, TheTwelveTwoReductionStates) {
    // In the row for 74 and 95, ELSE selects 95 and any other token leaves the default 74. Only
    // the first row is decided by $end and RBRACE.
    const std::vector<TwoWayChoice> choices = {
        {291, 301, {"$end", "RBRACE"}}, {74, 95, {"ELSE"}},   {72, 93, {"ELSE"}},  {81, 102, {"ELSE"}},
        {76, 97, {"ELSE"}},             {61, 82, {"ELSE"}},   {75, 96, {"ELSE"}},  {80, 101, {"ELSE"}},
        {73, 94, {"ELSE"}},             {77, 98, {"ELSE"}},   {67, 88, {"ELSE"}},  {113, 111, {"ELSE"}},
    };
    int twoReductionStates = 0;
    for (int s = 0; s < YYNSTATES; ++s) {
        EXPECT_LE(reductionsOf(s).size(), 2u) << "state " << s;
        if (reductionsOf(s).size() == 2) ++twoReductionStates;
    }
    EXPECT_EQ(twoReductionStates, 12);

    for (const TwoWayChoice& choice : choices) {
        std::vector<int> found;
        // States are found by their exact pair of rules rather than by number, so the table holds
        // no state numbers.
        for (int s = 0; s < YYNSTATES; ++s)
            if (reductionsOf(s) == std::set<int>{choice.defaultRule, choice.otherRule}) found.push_back(s);
        // This must stop the test on failure, since found.front() needs an element.
        ASSERT_EQ(found.size(), 1u) << "rules " << choice.defaultRule << " and " << choice.otherRule;
        const int state = found.front();
        EXPECT_EQ(yydefact[state], choice.defaultRule) << "state " << state;
        std::set<int> expected;
        for (const std::string& name : choice.otherTokens) expected.insert(symbolNamed(name));
        // Sets are compared whole, so an extra token fails as surely as a missing one.
        EXPECT_EQ(tokensReducing(state, choice.otherRule), expected) << "state " << state;
    }
}

// These reductions copy the text of the token just shifted, so they must happen before the next read.
TEST(AutomatonFigures, TextReadingReductionsFollowTheirTokenWithoutReading) {
    // Rules 289 and 293 are the empty mid-rule symbols @1 and @2, reduced while PREDOC or POSTDOC
    // is still on top of the stack.
    const std::vector<std::pair<int, int>> ruleAndToken = {
        {279, ID}, {282, ID}, {284, INT}, {285, FLOAT}, {286, STRING}, {289, PREDOC}, {293, POSTDOC},
    };
    for (const auto& [rule, code] : ruleAndToken) {
        int states = 0;
        for (int s = 0; s < YYNSTATES; ++s) {
            if (reductionsOf(s).count(rule) == 0) continue;
            ++states;
            EXPECT_EQ(yy_needs_lookahead[s], 0) << "rule " << rule << " in state " << s;
            // The state must be the one entered by the token itself, so that the current text
            // still belongs to it.
            EXPECT_EQ(yystos[s], symbolOf(code)) << "rule " << rule << " in state " << s;
        }
        EXPECT_GT(states, 0) << "rule " << rule;
    }
    // Both rules follow an ID, so a state holding both would have to read a token to choose
    // between them.
    for (int s = 0; s < YYNSTATES; ++s)
        EXPECT_FALSE(reductionsOf(s).count(279) != 0 && reductionsOf(s).count(282) != 0) << "state " << s;
}

TEST(AutomatonFigures, StateEnteredByIdReducesToId) {
    EXPECT_EQ(yystos[77], symbolOf(ID));
    EXPECT_EQ(yydefact[77], 279);
    EXPECT_EQ(yy_needs_lookahead[77], 0);
}

TEST(AutomatonFigures, TokensWithoutRulesAreNeverShifted) {
    const std::vector<int> unused = {BUT,     LET,     REF,     RULE,    THROW, LLBRACK,   LLBRACE,
                                     LLPAREN, RRBRACK, RRBRACE, RRPAREN, GRAVE, AMPERSAND, OROR};
    // Zero rules out an explicit reduction as well as a shift. A default reduction can still run
    // on such a token before the error is found.
    for (int code : unused)
        for (int s = 0; s < YYNSTATES; ++s) EXPECT_EQ(yyaction[s][symbolOf(code)], 0) << yytname[symbolOf(code)];
}

}  // namespace
