// The rules-file notation: columns, actions, multi-line rules, numbering and its error messages.
#include <gtest/gtest.h>

#include "direct_matcher.h"
#include "rules_file.h"

namespace {

using lexgen::ActionKind;

// Parses one text that mixes comments, blank lines, trailing blanks and a CR LF ending, then
// checks each rule's action and uses the direct matcher to see where its pattern ends.
TEST(RulesFile, ReadsColumnsActionsAndForms) {
    lexgen::RulesFile f = lexgen::parseRules(
        "# a comment\n"
        "\n"
        "1  advance               re    [ \\t]\n"
        "   # an indented comment\n"
        "2  line                  re    \\n\n"
        "3  token ID copy 20      text  list integer   \n"
        "4  token PLUS            text  +\r\n"
        "5  face aldor-def-op     text  #\n",
        "x.txt");
    ASSERT_EQ(f.error, "");
    // Stops here on a wrong count, because the checks below index all five rules.
    ASSERT_EQ(f.rules.size(), 5u);
    // The last field is the copy byte count. It is 0 when the line has no `copy`, which cannot be
    // confused with a written count since `copy 0` is rejected.
    EXPECT_EQ(f.rules[0].action, (lexgen::RuleAction{ActionKind::Advance, "", 0}));
    EXPECT_EQ(f.rules[1].action, (lexgen::RuleAction{ActionKind::Line, "", 0}));
    EXPECT_EQ(f.rules[2].action, (lexgen::RuleAction{ActionKind::Token, "ID", 20}));
    EXPECT_EQ(f.rules[3].action, (lexgen::RuleAction{ActionKind::Token, "PLUS", 0}));
    EXPECT_EQ(f.rules[4].action, (lexgen::RuleAction{ActionKind::Face, "aldor-def-op", 0}));
    // Comments and blank lines count too: rule 3 stands on the sixth line of the text.
    EXPECT_EQ(f.rules[2].line, 6);
    // trailing blanks and the CR of a CR LF line are not part of the pattern
    EXPECT_EQ(direct::longestPrefix(f.rules[2].pattern, "list integer   "), 12);
    EXPECT_EQ(direct::longestPrefix(f.rules[3].pattern, "+\r"), 1);
    // A `#` starts a comment only as the first non-blank of a line; in the pattern column it is an
    // ordinary character.
    EXPECT_EQ(direct::longestPrefix(f.rules[4].pattern, "#"), 1);
}

TEST(RulesFile, ARuleOverSeveralLinesMatchesAnyOfThem) {
    lexgen::RulesFile f = lexgen::parseRules(
        "1  token ID  text  per\n"
        "1  token ID  re    re[p]\n"
        "2  token INT re    [0-9]+\n",
        "x.txt");
    ASSERT_EQ(f.error, "");
    // Three lines give two rules, because the repeated number 1 adds an alternative to the first.
    ASSERT_EQ(f.rules.size(), 2u);
    // A rule that spans lines keeps the line it began on.
    EXPECT_EQ(f.rules[0].line, 1);
    // The pattern is written `per`, so this match also shows that letter case is ignored.
    EXPECT_EQ(direct::longestPrefix(f.rules[0].pattern, "PER"), 3);
    EXPECT_EQ(direct::longestPrefix(f.rules[0].pattern, "rep"), 3);
    // -1 means no match at all, as distinct from a match of length 0.
    EXPECT_EQ(direct::longestPrefix(f.rules[0].pattern, "pep"), -1);
}

struct BadFile {
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup; quoting shows line feeds and control bytes
// as `\x0a` or `\x01` in failure messages.
void PrintTo(const BadFile& f, std::ostream* out) { *out << quoted(f.text); }

class RulesFileErrors : public testing::TestWithParam<BadFile> {};

TEST_P(RulesFileErrors, NameTheFileAndLine) {
    lexgen::RulesFile f = lexgen::parseRules(GetParam().text, "bad.txt");
    EXPECT_EQ(f.error, GetParam().error);
    // An error discards the rules already read, even when, as in the second case, the first line
    // was valid.
    EXPECT_TRUE(f.rules.empty());
}

// Messages are compared whole, so rewording one in the parser means editing it here. Pattern
// columns count from the pattern's start: `[ab` fails at column 4, just past its end. In `1 token
// text a`, `text` is taken as the token name, so the complaint is about the form.
INSTANTIATE_TEST_SUITE_P(Table, RulesFileErrors, testing::Values(
    BadFile{"1 advance re [ab\n", "bad.txt:1: bad pattern: unbalanced '[' at column 4"},
    BadFile{"1 advance text a\nadvance text b\n", "bad.txt:2: a rule line starts with its rule number"},
    BadFile{"1 advance text a\n3 advance text b\n", "bad.txt:2: rule 3 out of order: expected 2"},
    BadFile{"2 advance text a\n", "bad.txt:1: rule 2 out of order: expected 1"},
    BadFile{"1 advance text a\n2 advance text b\n1 advance text c\n", "bad.txt:3: rule 1 out of order: expected 3"},
    BadFile{"1 advance text a\n1 line text b\n", "bad.txt:2: rule 1 continues with another action"},
    BadFile{"1 jump text a\n", "bad.txt:1: unknown action 'jump' (advance, line, token or face)"},
    BadFile{"1 token text a\n", "bad.txt:1: expected the pattern form 're' or 'text'"},
    BadFile{"1 token 9x text a\n", "bad.txt:1: token action needs a token name"},
    BadFile{"1 token ID copy 0 text a\n", "bad.txt:1: copy needs a positive byte count"},
    BadFile{"1 face \"x\" text a\n", "bad.txt:1: face action needs a face name of letters, digits, '-' and '_'"},
    BadFile{"1 advance glob a\n", "bad.txt:1: expected the pattern form 're' or 'text'"},
    BadFile{"1 advance re   \n", "bad.txt:1: missing pattern"},
    BadFile{"1 advance re a*\n", "bad.txt:1: the pattern matches the empty text"},
    BadFile{"1 advance text a\x01\n", "bad.txt:1: control byte in the line; write \\n, \\r or \\t"},
    BadFile{"# nothing\n", "bad.txt:1: no rules"}));

}  // namespace
