// The grammar reader: numbering of symbols and rules, mid-rule symbols, and malformed grammars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar.h"
#include "terminals.h"

namespace {

using lalrgen::GrammarResult;
using lalrgen::parseGrammar;

// The terminals are supplied from outside the text, so ID or PREDOC need no declaration, and
// "test.txt" is the prefix expected in error messages.
GrammarResult read(const std::string& text) { return parseGrammar(text, "test.txt", lalrgen::terminalNames()); }

TEST(GrammarReader, NumbersRulesInFileOrderAfterTheAcceptingRule) {
    GrammarResult result = read("# a comment\n\nlist: list item\n    | %empty\nitem: ID\n");
    ASSERT_EQ(result.error, "");
    const lalrgen::Grammar& g = result.grammar;
    ASSERT_EQ(g.ruleCount(), 4);
    const std::vector<std::string> texts = {"$accept: list $end", "list: list item", "list:", "item: ID"};
    const std::vector<int> lines = {3, 3, 4, 5};
    for (int r = 1; r <= 4; ++r) {
        // Rules are numbered from 1, while the expected lists start at 0.
        EXPECT_EQ(lalrgen::ruleText(g, r), texts[r - 1]);
        EXPECT_EQ(g.rules[r].line, lines[r - 1]);
    }
    EXPECT_EQ(g.symbols[g.startSymbol], "list");
    // $accept is the first symbol after the terminals, so its number equals their count.
    EXPECT_EQ(g.acceptSymbol(), g.terminalCount);
}

// A mid-rule symbol's empty rule comes just before its user; the symbol follows its user's left side.
TEST(GrammarReader, MidRuleSymbols) {
    GrammarResult result = read("top: docs\ndocs: PREDOC @1 docs\n    | %empty\n");
    ASSERT_EQ(result.error, "");
    const lalrgen::Grammar& g = result.grammar;
    const std::vector<std::string> nonterminals(g.symbols.begin() + g.terminalCount, g.symbols.end());
    EXPECT_EQ(nonterminals, (std::vector<std::string>{"$accept", "top", "docs", "@1"}));
    // Rule 1 is $accept and rule 2 is "top: docs", so @1 gets rule 3 and its user rule 4. Among
    // the symbols the order is reversed: docs comes before @1.
    EXPECT_EQ(lalrgen::ruleText(g, 3), "@1:");
    EXPECT_EQ(lalrgen::ruleText(g, 4), "docs: PREDOC @1 docs");
    EXPECT_EQ(g.rules[3].line, g.rules[4].line);
}

TEST(GrammarReader, RejectsMalformedGrammars) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"s: ID\n    | expresion\n", "test.txt:2: unknown symbol 'expresion'"},
        {"| ID\n", "test.txt:1: alternative '|' before any left side"},
        {"s:\n", "test.txt:1: empty right side: write %empty"},
        {"s: ID %empty\n", "test.txt:1: %empty must stand alone"},
        {"ID: s\n", "test.txt:1: terminal 'ID' used as a left side"},
        {"s ID\n", "test.txt:1: expected 'lhs: symbols' or '| symbols'"},
        {"s: a @1 b\na: ID @1\nb: ID\n", "test.txt:2: mid-rule symbol '@1' is already used on line 1"},
        {"s: ID\n    | loop\nloop: loop ID\n", "test.txt:3: nonterminal 'loop' derives no string of tokens"},
        {"s: ID\nlost: ID\n", "test.txt:2: nonterminal 'lost' is not reachable from 's'"},
        {"# nothing\n", "test.txt:1: the grammar has no rules"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(read(text).error, error) << text;
}

}  // namespace
