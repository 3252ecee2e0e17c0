// The compiled tables of both rule sets: state layout, character classes, reachable rules, actions.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "direct_matcher.h"
#include "rule_sets.h"
#include "table_scanner.h"
#include "token_codes.h"

namespace {

// The transitions are one flat array with a row of nclasses entries per state: with 65 classes,
// state 2 on class 3 is entry 2 * 65 + 3 = 133. The column is a character class, so a byte has to
// go through t.ec first. Nothing checks the range here.
int next(const yy_rule_tables& t, int state, int cls) { return t.nxt[state * t.nclasses + cls]; }

class Tables : public testing::TestWithParam<const RuleSet*> {};

// The order of state numbers carries meaning: row 0 only jams, 1 is the start, states up to
// last_nonfinal_state can still move on, and the end-of-buffer state and the jam state, which
// comes last, lie above them.
TEST_P(Tables, FollowTheStateLayoutOfTheEngine) {
    const yy_rule_tables& t = GetParam()->tables;
    EXPECT_EQ(t.start_state, 1);
    EXPECT_EQ(t.jam_state, t.nstates - 1);
    EXPECT_GT(t.eob_state, t.last_nonfinal_state);
    EXPECT_LT(t.eob_state, t.jam_state);
    EXPECT_EQ(t.accept[t.jam_state], 0);
    EXPECT_EQ(t.accept[t.eob_state], t.eob_action);
    EXPECT_EQ(t.accept[t.start_state], 0) << "no rule matches the empty text";
    // The three special actions follow the rules directly. With the 124 parsing rules they are
    // 125, 126 and 127.
    EXPECT_EQ(t.default_rule, t.rule_count + 1);
    EXPECT_EQ(t.eob_action, t.rule_count + 2);
    EXPECT_EQ(t.eof_action, t.rule_count + 3);

    for (int c = 0; c < t.nclasses; ++c) EXPECT_EQ(next(t, 0, c), t.jam_state) << "row 0, class " << c;
    for (int s = 1; s < t.nstates; ++s) {
        // Class 0 belongs to the end mark alone, so the end of the buffer is noticed from any
        // state, the jam state included.
        EXPECT_EQ(next(t, s, 0), t.eob_state) << "state " << s << " on the end mark";
        bool movesOn = false;
        for (int c = 1; c < t.nclasses; ++c) {
            int to = next(t, s, c);
            ASSERT_GE(to, 1);
            ASSERT_LT(to, t.nstates);
            if (to != t.jam_state) movesOn = true;
        }
        // Checked in both directions: a state up to the limit has at least one move that doesn't
        // jam, and a state above it has none. Comparing the state number is thus enough to know
        // whether a longer match is possible.
        EXPECT_EQ(movesOn, s <= t.last_nonfinal_state) << "state " << s;
        // The end-of-buffer state accepts eob_action, which is default_rule + 1, so the bound
        // below can't hold for it.
        if (s != t.eob_state) {
            EXPECT_LE(t.accept[s], t.default_rule) << "state " << s;
        }
    }
}

TEST_P(Tables, MatchEveryByteAtLeastAsTheDefaultRule) {
    const yy_rule_tables& t = GetParam()->tables;
    EXPECT_EQ(t.ec[0], 0);
    EXPECT_EQ(t.ec[1], 1);
    for (int b = 1; b < 256; ++b) {
        EXPECT_NE(t.ec[b], 0) << "byte " << b << " shares the end mark's class";
        EXPECT_LT(t.ec[b], t.nclasses);
        // Since any first byte leads to an accepting state, a scan takes at least one byte and a
        // loop over the input comes to an end.
        EXPECT_NE(t.accept[next(t, t.start_state, t.ec[b])], 0) << "byte " << b;
    }
    // A byte that begins no token ends the match at once with the default rule.
    int afterE9 = next(t, t.start_state, t.ec[0xE9]);
    EXPECT_GT(afterE9, t.last_nonfinal_state);
    EXPECT_EQ(t.accept[afterE9], t.default_rule);
}

// Every rule wins for some input: the shortest input that ends in a state accepting the rule is
// matched whole by that rule, on the tables and by the direct search alike.
TEST_P(Tables, ReachEveryRule) {
    const RuleSet& set = *GetParam();
    const yy_rule_tables& t = set.tables;
    std::vector<unsigned char> byteOfClass(t.nclasses, 0);
    // Counting down leaves the lowest byte of each class. For the parsing rules '2' stands for 2
    // to 9, and a letter is represented by its capital. Slot 0 stays unused.
    for (int b = 255; b >= 1; --b) byteOfClass[t.ec[b]] = static_cast<unsigned char>(b);

    std::vector<std::string> path(t.nstates);
    std::vector<bool> seen(t.nstates, false);
    // Indexed by rule number. An empty string can mean "not found" because the start state accepts
    // nothing and any other state has a path of at least one byte.
    std::vector<std::string> witness(t.rule_count + 1);
    // First in, first out: states are visited in order of distance from the start, which makes
    // each stored path a shortest one.
    std::deque<int> queue{t.start_state};
    seen[t.start_state] = true;
    while (!queue.empty()) {
        int s = queue.front();
        queue.pop_front();
        int rule = t.accept[s];
        // The upper bound leaves out the default rule, and the test for empty keeps the first and
        // therefore shortest witness.
        if (rule >= 1 && rule <= t.rule_count && witness[rule].empty()) witness[rule] = path[s];
        // Starting at 1 skips the end mark, so no path contains a NUL byte.
        for (int c = 1; c < t.nclasses; ++c) {
            int to = next(t, s, c);
            if (!seen[to]) {
                seen[to] = true;
                path[to] = path[s] + static_cast<char>(byteOfClass[c]);
                queue.push_back(to);
            }
        }
    }
    const lexgen::RulesFile& rules = parsedRules(set);
    ASSERT_EQ(rules.error, "");
    for (int rule = 1; rule <= t.rule_count; ++rule) {
        ASSERT_FALSE(witness[rule].empty()) << "rule " << rule << " never wins";
        std::vector<LexMatch> alone{{rule, witness[rule]}};
        EXPECT_EQ(scanAll(t, witness[rule]), alone);
        EXPECT_EQ(direct::Search(rules.rules).firstMatch(witness[rule]), alone[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(RuleSets, Tables, testing::Values(&kParsing, &kHighlighter), ruleSetName);

// The parsing rules tell apart exactly these groups of bytes, and give each a class of its own.
std::string parsingByteGroup(int b) {
    // The returned strings are only labels to compare for equality. The specific tests have to
    // come before the printable range, which would otherwise give '5' or 'a' a group of its own.
    if (b == '!' || b == '?') return "!?";
    if (b >= '2' && b <= '9') return "2-9";
    if (std::isalpha(b)) {
        int lower = std::tolower(b);
        return lower == 'j' || lower == 'z' ? "jz" : std::string(1, static_cast<char>(lower));
    }
    if (b == '\t' || b == '\n' || b == '\r' || (b >= 0x20 && b < 0x7F)) return std::string(1, static_cast<char>(b));
    return "other";
}

TEST(ParsingTables, HaveOneClassPerByteGroup) {
    const yy_rule_tables& t = parsing_lex_tables;
    // The 64 groups are "!?", "2-9", 25 for letters (j and z share one), tab, line feed and
    // carriage return, 33 other printable bytes, and "other": 1 + 1 + 25 + 3 + 33 + 1.
    EXPECT_EQ(t.nclasses, 65);  // 64 groups and the end mark
    // Compares each pair of bytes, so both a wrongly merged and a wrongly split class fail, while
    // the numbering of the classes stays free.
    for (int a = 1; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            EXPECT_EQ(t.ec[a] == t.ec[b], parsingByteGroup(a) == parsingByteGroup(b)) << "bytes " << a << " and " << b;
}

TEST(ParsingActions, ReturnTheTokenOfEachRule) {
    const yy_lex_action* a = parsing_lex_tables_actions;
    EXPECT_EQ(a[1].kind, LexActionKind::Advance);
    EXPECT_EQ(a[2].kind, LexActionKind::Line);
    EXPECT_EQ(a[3].kind, LexActionKind::Advance);
    EXPECT_EQ(a[4].kind, LexActionKind::Advance);
    // Reserved words return the token named by the word (`throw` gives EXCEPT, nothing gives THROW), in
    // rule order from ADD (258) for rule 5.
    for (int rule = 5; rule <= 61; ++rule) {
        EXPECT_EQ(a[rule].kind, LexActionKind::Token);
        EXPECT_EQ(a[rule].copy_limit, 0);
        // Token codes run in step with the rules: rule 5 gives 258 and rule 48 gives 301.
        // Inserting a reserved word shifts all later rules, so the token codes have to shift with
        // them.
        EXPECT_EQ(a[rule].token, rule == 49 ? EXCEPT : 253 + rule) << "rule " << rule;
        const TokenInfo* info = tokenInfo(a[rule].token);
        ASSERT_NE(info, nullptr) << "rule " << rule;
        std::string word = rule == 49 ? "throw" : info->name;
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::vector<LexMatch> alone{{rule, word}};
        EXPECT_EQ(scanAll(parsing_lex_tables, word), alone);
    }
    EXPECT_EQ(a[5].token, ADD);
    EXPECT_EQ(a[48].token, THEN);
    EXPECT_EQ(a[50].token, TO);
    EXPECT_EQ(a[61].token, REM);

    struct TextToken {
        int rule, token, copy;
    };
    // Type names and import words return ID just as identifiers do, but with a copy limit of 20
    // instead of 80.
    for (TextToken e : {TextToken{62, ID, 20}, {63, ID, 20}, {64, PREDOC, 80}, {65, POSTDOC, 80}, {66, PREDOC, 80},
                        {67, STRING, 80}, {68, ID, 80}, {69, FLOAT, 80}, {70, INT, 80}}) {
        EXPECT_EQ(a[e.rule].kind, LexActionKind::Token) << "rule " << e.rule;
        EXPECT_EQ(a[e.rule].token, e.token) << "rule " << e.rule;
        EXPECT_EQ(a[e.rule].copy_limit, e.copy) << "rule " << e.rule;
    }
    // Operators and brackets: each rule's lexeme scans as that rule and returns the token printed so.
    for (int rule = 71; rule <= 124; ++rule) {
        EXPECT_EQ(a[rule].kind, LexActionKind::Token);
        EXPECT_EQ(a[rule].copy_limit, 0);
        const TokenInfo* info = tokenInfo(a[rule].token);
        ASSERT_NE(info, nullptr) << "rule " << rule;
        ASSERT_NE(info->lexeme, nullptr) << "rule " << rule;
        std::vector<LexMatch> alone{{rule, info->lexeme}};
        EXPECT_EQ(scanAll(parsing_lex_tables, info->lexeme), alone);
        // Up to rule 120 the codes are consecutive, from 315 for rule 71 to 364 for rule 120. The
        // last four rules leave that sequence, so their tokens are checked by name below.
        if (rule <= 120) {
            EXPECT_EQ(a[rule].token, 244 + rule) << "rule " << rule;
        }
    }
    EXPECT_EQ(a[112].token, LLBRACK);
    EXPECT_EQ(a[113].token, LLBRACE);
    EXPECT_EQ(a[121].token, DCOLON);
    EXPECT_EQ(a[122].token, DOT);
    EXPECT_EQ(a[123].token, COLON_STAR);
    EXPECT_EQ(a[124].token, PLUSMINUS);
}

TEST(HighlighterActions, WriteTheFaceOfEachRule) {
    const yy_lex_action* a = highlighter_lex_tables_actions;
    for (int rule = 1; rule <= 3; ++rule) EXPECT_EQ(a[rule].kind, LexActionKind::Advance);
    struct FaceRange {
        int first, last;
        const char* face;
    };
    // Both ends of a range are included, and the ranges join without a gap from 4 to 118. A rule
    // added to the highlighter moves the bounds of all ranges after it.
    for (FaceRange r : {FaceRange{4, 54, "aldor-reserved"}, {55, 59, "aldor-def-op-word"}, {60, 60, "aldor-class"},
                        {61, 61, "aldor-import-function"}, {62, 62, "aldor-pre-doc"}, {63, 63, "aldor-post-doc"},
                        {64, 64, "aldor-comment"}, {65, 65, "aldor-string"}, {66, 66, "aldor-id"},
                        {67, 67, "aldor-float"}, {68, 68, "aldor-int"}, {69, 69, "aldor-def-opw"},
                        {70, 92, "aldor-def-op"}, {93, 109, "aldor-res-op"}, {110, 118, "aldor-future-op"}}) {
        for (int rule = r.first; rule <= r.last; ++rule) {
            EXPECT_EQ(a[rule].kind, LexActionKind::Face) << "rule " << rule;
            ASSERT_NE(a[rule].face, nullptr) << "rule " << rule;
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(a[rule].face, r.face) << "rule " << rule;
        }
    }
}

}  // namespace
