// Random sentences of the parsing programs' grammar, written out as source text, so that the
// parsers can be run on inputs that they must accept.
#pragma once

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class GrammarSentences {
public:
    // Reads the grammar file (one "lhs: symbols" or "| symbols" line per rule, %empty for an empty
    // side, @N for a mid-rule action, which derives nothing). Terminals are the names in
    // `lexemes`, which gives the source texts that scan as each token; a rule that uses a terminal
    // without texts is never chosen.
    GrammarSentences(std::string_view grammarText, std::map<std::string, std::vector<std::string>> lexemes);

    bool ready() const { return !rules_.empty() && height_.count(start_) != 0; }
    const std::string& failure() const { return failure_; }

    // Rules are numbered as the parser's tables number them: from 2 in file order, a mid-rule
    // symbol's empty rule just before the rule that uses it (rule 1 accepts the start symbol).
    // The text is "lhs: symbols", "lhs:" for an empty rule; empty for a number without a rule.
    std::string ruleText(int rule) const;
    int lastRule() const { return static_cast<int>(ruleTexts_.size()) - 1; }
    // The rules that occur in some derivation of the start symbol, in order: those whose symbols
    // all derive sentences of terminals with texts, reachable from the start symbol through such rules.
    std::vector<int> derivableRules() const;

    // A sentence derived from the start symbol: each nonterminal picks a random rule among those
    // that fit in the remaining depth, and only the shallowest ones once `maxTokens` tokens are out.
    // Tokens are joined by random blanks and line ends.
    std::string sentence(std::mt19937& random, int depth, int maxTokens) const;

private:
    struct Rule {
        int number = 0;
        std::vector<std::string> symbols;  // without the mid-rule symbols, which derive nothing
        std::vector<int> midRules;         // the numbers of the empty rules of its mid-rule symbols
        int height = 0;                    // of its shallowest derivation, 0 until known
    };

    void computeHeights();
    void expand(const std::string& symbol, int depth, std::mt19937& random, std::vector<std::string>& tokens,
                int maxTokens) const;

    std::map<std::string, std::vector<std::string>> lexemes_;
    std::map<std::string, std::vector<Rule>> rules_;
    std::map<std::string, int> height_;
    std::vector<std::string> ruleTexts_{"", ""};  // by rule number
    std::string start_;
    std::string failure_;
};

// The source texts of every token of the grammar, from the token list the front end is built with.
std::map<std::string, std::vector<std::string>> tokenLexemes();

// The parser tests' fixed set of sentences of the grammar in `grammarPath`: 2000 of them, each
// 20 to 69 levels deep and a few hundred tokens at most. Empty when the grammar cannot be read.
std::vector<std::string> fixedSentences(const std::string& grammarPath);
