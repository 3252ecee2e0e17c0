// Reads the grammar text: left sides, alternatives, mid-rule symbols, and the checks that make
// the grammar usable (known symbols, every nonterminal productive and reachable).
#include <map>
#include <sstream>

#include "grammar.h"

namespace lalrgen {
namespace {

// Turns grammar text into numbered symbols and rules in four steps that build on each other:
// collect the rules as words, number the symbols, number the rules, then check that every
// nonterminal is of use. Numbering waits until all lines are read, so a rule may name a
// nonterminal that is defined further down. The first step that fails stores its message and stops
// the rest, and the caller then gets an empty grammar with that error. A reader moves its grammar
// out at the end, so it serves one text only.
constexpr const char* kEmptyMarker = "%empty";

// A rule as written, before its symbols are numbered.
struct RawRule {
    std::string lhs;
    std::vector<std::string> rhs;
    int line = 0;
};

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Returns a view into the caller's text, not a copy. Stripping '\r' as well makes files with CRLF
// line ends read like the others.
std::string_view trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isMidRuleName(const std::string& name) { return !name.empty() && name[0] == '@'; }

class Reader {
public:
    Reader(const std::string& fileName, const std::vector<std::string>& terminalNames)
        : fileName_(fileName), terminalNames_(terminalNames) {
        // A terminal's place in the list is its symbol number, so the order of the names matters
        // and the end of input must come first.
        for (std::size_t i = 0; i < terminalNames.size(); ++i) terminals_[terminalNames[i]] = static_cast<int>(i);
    }

    GrammarResult read(std::string_view text) {
        // The order is fixed: each step reads what the ones before it stored, and || skips the
        // rest after a failure.
        if (!readRawRules(text) || !numberSymbols() || !numberRules() || !checkUsable()) return {{}, error_};
        return {std::move(grammar_), ""};
    }

private:
    // Returns false in every case, so that a step can record the error and give up in one
    // statement.
    bool fail(int line, const std::string& message) {
        error_ = fileName_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool readRawRules(std::string_view text) {
        int lineNumber = 0;
        std::string currentLhs;
        while (!text.empty()) {
            ++lineNumber;
            std::size_t end = text.find('\n');
            std::string_view line = trimmed(text.substr(0, end));
            // The last line may lack a newline. Without the test, npos + 1 would wrap to 0 and the
            // loop would read the same text forever.
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            if (line.empty() || line[0] == '#') continue;

            RawRule rule;
            rule.line = lineNumber;
            std::string_view rhsText;
            if (line[0] == '|') {
                if (currentLhs.empty()) return fail(lineNumber, "alternative '|' before any left side");
                rhsText = line.substr(1);
            } else {
                // Only the first colon splits the line, so "a: b:c" has left side "a" and the
                // single right-side word "b:c".
                std::size_t colon = line.find(':');
                if (colon == std::string_view::npos) return fail(lineNumber, "expected 'lhs: symbols' or '| symbols'");
                std::vector<std::string> lhsWords = splitWords(line.substr(0, colon));
                if (lhsWords.size() != 1) return fail(lineNumber, "the left side must be one name");
                currentLhs = lhsWords[0];
                if (terminals_.count(currentLhs) != 0)
                    return fail(lineNumber, "terminal '" + currentLhs + "' used as a left side");
                // These names have a meaning of their own: '@' symbols get their empty rule in
                // numberRules, and '$' keeps file names apart from $accept. Reading the first
                // character is fine because splitWords yields no empty words.
                if (isMidRuleName(currentLhs) || currentLhs[0] == '$' || currentLhs == kEmptyMarker)
                    return fail(lineNumber, "'" + currentLhs + "' cannot be a left side");
                rhsText = line.substr(colon + 1);
            }
            rule.lhs = currentLhs;
            rule.rhs = splitWords(rhsText);
            if (rule.rhs.empty()) return fail(lineNumber, "empty right side: write %empty");
            // From here on an empty rhs stands for the empty string; a line with nothing after the
            // colon was already refused above.
            if (rule.rhs.size() == 1 && rule.rhs[0] == kEmptyMarker) {
                rule.rhs.clear();
            } else {
                for (const std::string& word : rule.rhs)
                    if (word == kEmptyMarker) return fail(lineNumber, "%empty must stand alone");
            }
            rawRules_.push_back(std::move(rule));
        }
        if (rawRules_.empty()) return fail(lineNumber, "the grammar has no rules");
        return true;
    }

    // Nonterminals in the order of their first rule, each followed by the mid-rule symbols of its rules.
    bool numberSymbols() {
        std::vector<std::string> order;
        std::map<std::string, std::vector<std::string>> midRulesOf;
        for (const RawRule& rule : rawRules_) {
            if (nonterminals_.count(rule.lhs) == 0) {
                // A placeholder that marks the name as seen. The real number has to wait until the
                // mid-rule symbols are known, since they are numbered in between.
                nonterminals_[rule.lhs] = -1;
                order.push_back(rule.lhs);
            }
        }
        // Spans the whole grammar, not one left side: a mid-rule symbol has a single empty rule,
        // tied to the one place that uses it, so a second use is an error even within the same
        // rule.
        std::map<std::string, int> midRuleLine;
        for (const RawRule& rule : rawRules_) {
            for (const std::string& word : rule.rhs) {
                if (!isMidRuleName(word)) continue;
                if (midRuleLine.count(word) != 0)
                    return fail(rule.line, "mid-rule symbol '" + word + "' is already used on line " +
                                               std::to_string(midRuleLine[word]));
                midRuleLine[word] = rule.line;
                midRulesOf[rule.lhs].push_back(word);
            }
        }

        // With three terminals (0 to 2), $accept becomes 3 and the first left side 4; if that one
        // has a mid-rule symbol, it becomes 5 and the next left side 6.
        grammar_.symbols = terminalNames_;
        grammar_.terminalCount = static_cast<int>(terminalNames_.size());
        grammar_.symbols.emplace_back("$accept");
        for (const std::string& name : order) {
            nonterminals_[name] = grammar_.symbolCount();
            grammar_.symbols.push_back(name);
            for (const std::string& midRule : midRulesOf[name]) {
                nonterminals_[midRule] = grammar_.symbolCount();
                grammar_.symbols.push_back(midRule);
            }
        }
        grammar_.startSymbol = nonterminals_[rawRules_.front().lhs];
        return true;
    }

    bool symbolNumber(const std::string& name, int line, int& number) {
        // On success the number is stored in the last parameter; for an unknown name that
        // parameter is left alone and the error is set.
        if (auto terminal = terminals_.find(name); terminal != terminals_.end()) {
            number = terminal->second;
            return true;
        }
        if (auto nonterminal = nonterminals_.find(name); nonterminal != nonterminals_.end()) {
            number = nonterminal->second;
            return true;
        }
        return fail(line, "unknown symbol '" + name + "'");
    }

    // Rule 1 accepts; a mid-rule symbol's empty rule goes just before the rule that uses it.
    bool numberRules() {
        // Fills index 0, so that a rule's number is its index and 0 stays free to mean "no rule".
        grammar_.rules.push_back(Rule{});
        const int endSymbol = 0;
        grammar_.rules.push_back(Rule{grammar_.acceptSymbol(), {grammar_.startSymbol, endSymbol}, rawRules_.front().line});
        for (const RawRule& raw : rawRules_) {
            Rule rule{nonterminals_[raw.lhs], {}, raw.line};
            for (const std::string& word : raw.rhs) {
                int symbol = 0;
                if (!symbolNumber(word, raw.line, symbol)) return false;
                // The enclosing rule is pushed only after its words are done, which puts the empty
                // rule first: if the file starts with "s: A @1 B", "@1:" is rule 2 and the rule
                // for s is rule 3.
                if (isMidRuleName(word)) grammar_.rules.push_back(Rule{symbol, {}, raw.line});
                rule.rhs.push_back(symbol);
            }
            grammar_.rules.push_back(std::move(rule));
        }
        return true;
    }

    // A symbol with several rules is reported at its first one; 0 means that it has no rule.
    int firstRuleLine(int symbol) const {
        for (const Rule& rule : grammar_.rules)
            if (rule.lhs == symbol) return rule.line;
        return 0;
    }

    bool checkUsable() {
        const int symbolCount = grammar_.symbolCount();
        // Productive: derives some string of terminals.
        std::vector<bool> productive(symbolCount, false);
        for (int s = 0; s < grammar_.terminalCount; ++s) productive[s] = true;
        // Repeats until a pass adds nothing, because a rule may depend on symbols that later rules
        // prove productive. An empty right side counts at once, while a nonterminal whose only
        // rule is "a: a X" waits for itself and stays unproductive.
        for (bool grew = true; grew;) {
            grew = false;
            for (int r = 1; r <= grammar_.ruleCount(); ++r) {
                const Rule& rule = grammar_.rules[r];
                if (productive[rule.lhs]) continue;
                bool all = true;
                for (int symbol : rule.rhs) all = all && productive[symbol];
                if (all) productive[rule.lhs] = grew = true;
            }
        }
        for (int s = grammar_.acceptSymbol(); s < symbolCount; ++s)
            if (!productive[s])
                return fail(firstRuleLine(s), "nonterminal '" + grammar_.symbols[s] + "' derives no string of tokens");

        // Spreads from $accept through the right sides, again until nothing changes. Terminals get
        // marked too but are not checked below, so a token that the grammar doesn't use is no
        // error.
        std::vector<bool> reachable(symbolCount, false);
        reachable[grammar_.acceptSymbol()] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (int r = 1; r <= grammar_.ruleCount(); ++r) {
                const Rule& rule = grammar_.rules[r];
                if (!reachable[rule.lhs]) continue;
                for (int symbol : rule.rhs)
                    if (!reachable[symbol]) reachable[symbol] = grew = true;
            }
        }
        for (int s = grammar_.acceptSymbol(); s < symbolCount; ++s)
            if (!reachable[s])
                return fail(firstRuleLine(s), "nonterminal '" + grammar_.symbols[s] + "' is not reachable from '" +
                                                  grammar_.symbols[grammar_.startSymbol] + "'");
        return true;
    }

    std::string fileName_;
    std::vector<std::string> terminalNames_;
    std::map<std::string, int> terminals_;
    // Holds the mid-rule symbols as well as the left sides, but not $accept.
    std::map<std::string, int> nonterminals_;
    std::vector<RawRule> rawRules_;
    Grammar grammar_;
    std::string error_;
};

}  // namespace

GrammarResult parseGrammar(std::string_view text, const std::string& fileName,
                           const std::vector<std::string>& terminalNames) {
    return Reader(fileName, terminalNames).read(text);
}

std::string ruleText(const Grammar& grammar, int rule) {
    const Rule& r = grammar.rules[rule];
    std::string text = grammar.symbols[r.lhs] + ":";
    for (int symbol : r.rhs) text += " " + grammar.symbols[symbol];
    return text;
}

}  // namespace lalrgen
