// The grammar as the generator sees it: numbered symbols and numbered rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lalrgen {

struct Rule {
    int lhs = 0;
    std::vector<int> rhs;
    int line = 0;  // the grammar-file line the rule stands on
};

// Symbols 0 .. terminalCount-1 are terminals, symbol terminalCount is $accept, the rest are the
// grammar's nonterminals. Rule 0 is an unused placeholder, rule 1 is "$accept: start $end", and
// rules 2.. are the file's rules in order.
struct Grammar {
    std::vector<std::string> symbols;
    int terminalCount = 0;
    int startSymbol = 0;
    std::vector<Rule> rules;

    int symbolCount() const { return static_cast<int>(symbols.size()); }
    int ruleCount() const { return static_cast<int>(rules.size()) - 1; }  // rules 1..ruleCount()
    int acceptSymbol() const { return terminalCount; }
    bool isTerminal(int symbol) const { return symbol < terminalCount; }
};

struct GrammarResult {
    Grammar grammar;
    std::string error;  // "file:line: message" when the grammar is unusable, else empty
};

// Reads a grammar text over the given terminals (terminalNames[0] is the end of input).
//
// Format: "lhs: symbols" begins a left side; "| symbols" adds an alternative under the last one;
// "%empty" alone is an empty right side. One rule per line. A symbol that starts with '@' is a
// mid-rule action: it gets one empty rule, placed just before the rule that uses it, and is
// numbered right after that rule's left side. Blank lines and lines starting with '#' are ignored.
GrammarResult parseGrammar(std::string_view text, const std::string& fileName,
                           const std::vector<std::string>& terminalNames);

// The rule as text, "lhs: rhs1 rhs2" ("lhs:" when empty).
std::string ruleText(const Grammar& grammar, int rule);

}  // namespace lalrgen
