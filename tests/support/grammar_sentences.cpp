// Reads the grammar, finds each symbol's shallowest derivation, and derives random sentences.
#include "grammar_sentences.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Any white space splits words, a carriage return included, so a grammar with CRLF line ends reads
// the same. A blank line gives an empty list.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

}  // namespace

// The first left-hand side read becomes the start symbol. Rule numbers are indexes into
// ruleTexts_, which starts with two empty entries for 0 and 1, so the order of the push_back calls
// below fixes the numbering.
GrammarSentences::GrammarSentences(std::string_view grammarText,
                                   std::map<std::string, std::vector<std::string>> lexemes)
    : lexemes_(std::move(lexemes)) {
    std::istringstream in{std::string(grammarText)};
    std::string lhs;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#' || words(line).empty()) continue;
        std::string_view body = line;
        const std::size_t colon = line.find(':');
        const std::size_t firstWord = line.find_first_not_of(" \t");
        // An alternative keeps the left-hand side of the rule before it. It is tested first
        // because its symbols may hold a colon too.
        if (line[firstWord] == '|') {
            body.remove_prefix(firstWord + 1);
        } else if (colon != std::string::npos && colon > 0 && line[colon - 1] != ' ') {
            // The name must touch its colon: "a: b" opens a rule, while "a : b" ends in the
            // failure below.
            lhs = line.substr(0, colon);
            if (start_.empty()) start_ = lhs;
            body.remove_prefix(colon + 1);
        } else {
            failure_ = "grammar line " + std::to_string(lineNumber) + " is neither a rule nor an alternative";
            // Dropping the rules read so far makes ready() false, so a half-read grammar is not
            // used for sentences.
            rules_.clear();
            return;
        }
        Rule rule;
        std::string text = lhs + ":";
        for (const std::string& symbol : words(body)) {
            if (symbol == "%empty") continue;
            text += " " + symbol;
            if (symbol[0] != '@') {
                rule.symbols.push_back(symbol);
            } else {
                // The number is taken before the push, so it is the index the new entry gets. If
                // the first rule is "s: A @1 B", @1 becomes rule 2 and the rule itself rule 3.
                rule.midRules.push_back(lastRule() + 1);
                ruleTexts_.push_back(symbol + ":");
            }
        }
        rule.number = lastRule() + 1;
        ruleTexts_.push_back(text);
        rules_[lhs].push_back(rule);
    }
    computeHeights();
}

// A token with texts has height 0, an empty rule height 1, and a longer rule one more than its
// highest symbol. With "list: item", "| list item" and "item: ID", item gets 1, the first list
// rule 2 and the second 3, so list has height 2.
void GrammarSentences::computeHeights() {
    for (const auto& [name, texts] : lexemes_)
        if (!texts.empty()) height_[name] = 0;
    // Shallowest derivations grow one level per round until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& [name, alternatives] : rules_) {
            for (Rule& rule : alternatives) {
                int height = 1;
                for (const std::string& symbol : rule.symbols) {
                    const auto known = height_.find(symbol);
                    if (known == height_.end()) {
                        // 0 marks a rule that cannot be completed yet; known rule heights start at
                        // 1. A later round tries it again.
                        height = 0;
                        break;
                    }
                    height = std::max(height, known->second + 1);
                }
                // A known height is replaced only by a lower one, which is what makes the rounds
                // end.
                if (height == 0 || (rule.height != 0 && rule.height <= height)) continue;
                rule.height = height;
                const auto current = height_.find(name);
                // Other rules look at the symbol's height, not at this rule's, so another round is
                // needed only when the symbol's height changes.
                if (current == height_.end() || height < current->second) {
                    height_[name] = height;
                    changed = true;
                }
            }
        }
    }
    if (height_.count(start_) == 0) failure_ = "the start symbol derives no sentence";
}

std::string GrammarSentences::ruleText(int rule) const {
    return rule >= 0 && rule <= lastRule() ? ruleTexts_[rule] : std::string();
}

// Walks the grammar from the start symbol with a work list. A symbol is queued once, so no rule
// number is found twice; the walk does not follow the numbering, hence the sort.
std::vector<int> GrammarSentences::derivableRules() const {
    std::vector<int> found;
    if (!ready()) return found;
    std::set<std::string> reached{start_};
    std::vector<std::string> pending{start_};
    while (!pending.empty()) {
        const std::string symbol = pending.back();
        pending.pop_back();
        const auto alternatives = rules_.find(symbol);
        if (alternatives == rules_.end()) continue;  // a terminal
        for (const Rule& rule : alternatives->second) {
            // Skipped before its symbols are queued, so a symbol that occurs only in such rules is
            // not reached.
            if (rule.height == 0) continue;
            found.push_back(rule.number);
            found.insert(found.end(), rule.midRules.begin(), rule.midRules.end());
            for (const std::string& part : rule.symbols)
                if (reached.insert(part).second) pending.push_back(part);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Appends the tokens of one random derivation, left to right. The symbol must have a known height,
// which ready() ensures for the start symbol and the choice of rules for the parts below it.
void GrammarSentences::expand(const std::string& symbol, int depth, std::mt19937& random,
                              std::vector<std::string>& tokens, int maxTokens) const {
    if (const auto texts = lexemes_.find(symbol); texts != lexemes_.end()) {
        tokens.push_back(texts->second[random() % texts->second.size()]);
        return;
    }
    const std::vector<Rule>& alternatives = rules_.at(symbol);
    const int shallowest = height_.at(symbol);
    // Once maxTokens is reached, the symbols still open are finished by their shallowest rules, so
    // a sentence can end somewhat above that count.
    const int limit = static_cast<int>(tokens.size()) >= maxTokens ? shallowest : depth;
    // The symbol's height is the least among its rules, so at least one rule fits and the modulus
    // below is not zero.
    std::vector<const Rule*> fitting;
    for (const Rule& rule : alternatives)
        if (rule.height != 0 && rule.height <= std::max(limit, shallowest)) fitting.push_back(&rule);
    const Rule& chosen = *fitting[random() % fitting.size()];
    // The parts are lower than the chosen rule, so this depth suffices for them. At depth 1, a
    // symbol of height 3 takes a rule of height 3 and passes depth 2 on.
    for (const std::string& part : chosen.symbols) expand(part, std::max(depth, chosen.height) - 1, random, tokens, maxTokens);
}

std::string GrammarSentences::sentence(std::mt19937& random, int depth, int maxTokens) const {
    std::vector<std::string> tokens;
    expand(start_, depth, random, tokens, maxTokens);
    // The blank fills four of the seven entries, so it is drawn more often than a tab or a line
    // end.
    static const char* const separators[] = {" ", " ", " ", " ", "\t", "\n", "\r\n"};
    std::string text;
    for (const std::string& token : tokens) {
        if (!text.empty()) text += separators[random() % std::size(separators)];
        text += token;
    }
    return text;
}

std::map<std::string, std::vector<std::string>> tokenLexemes() {
    struct Token {
        const char* name;
        const char* kind;
        const char* lexeme;
    };
    // The included list becomes one row per TOKEN entry, with name and kind turned into strings.
    // The name must match the grammar's spelling of the terminal, as it is the key of the result.
    static const Token tokens[] = {
#define TOKEN(name, code, kind, lexeme) {#name, #kind, lexeme},
#include "token_codes.def"
#undef TOKEN
    };
    // Texts that scan as the token classes; none of them holds a line feed, so that every line of
    // a dump is a label line or a documentation text line.
    static const std::map<std::string, std::vector<std::string>> classTexts = {
        {"INTEGER", {"2", "16rFF", "1_000"}},  {"IDENTIFIER", {"a", "x1", "%", "per!"}},
        {"FLOAT", {"1.5", ".5", "1e5"}},       {"PREDOCUMENT", {"-- c\n", "+++ d\n"}},
        {"POSTDOCUMENT", {"++ p\n"}},          {"STRING", {"\"s\"", "\"\""}},
    };
    std::map<std::string, std::vector<std::string>> lexemes;
    for (const Token& token : tokens) {
        std::vector<std::string> texts;
        const std::string kind = token.kind;
        if (kind == "RESERVED") {
            std::string word = token.name;
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            texts.push_back(word);
        } else if (kind == "OPERATOR") {
            texts.push_back(token.lexeme);
        } else if (const auto known = classTexts.find(kind); known != classTexts.end()) {
            texts = known->second;
        }
        // Codes that the scanner never returns have no text and stay out, so no rule using them is chosen.
        if (!texts.empty()) lexemes[token.name] = texts;
    }
    return lexemes;
}

std::vector<std::string> fixedSentences(const std::string& grammarPath) {
    std::ifstream in(grammarPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const GrammarSentences grammar(text.str(), tokenLexemes());
    std::vector<std::string> sentences;
    if (!grammar.ready()) return sentences;
    constexpr int kSentences = 2000;
    // The seed is fixed and the generator's raw output is set by the C++ standard, so the set
    // stays the same until the grammar, the texts or the order of the draws changes.
    std::mt19937 random(20931);
    for (int i = 0; i < kSentences; ++i)
        sentences.push_back(grammar.sentence(random, 20 + static_cast<int>(random() % 50), 300));
    return sentences;
}
