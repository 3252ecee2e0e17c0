// Runs the construction steps in order and lists the resulting automaton.
#include "generator.h"

#include <sstream>

#include "terminals.h"

namespace lalrgen {

// Chains the construction steps, each fed by the results before it: the text becomes a numbered
// grammar, then an LR(0) automaton, then lookaheads and parse tables. A grammar error ends the
// chain at once, and only the error is filled in. The listing pairs each automaton state with the
// table entry of the same number, so both must come from the same run.
Generated generate(std::string_view grammarText, const std::string& fileName) {
    Generated result;
    GrammarResult read = parseGrammar(grammarText, fileName, terminalNames());
    if (!read.error.empty()) {
        result.error = read.error;
        return result;
    }
    result.grammar = std::move(read.grammar);
    result.automaton = buildLr0(result.grammar);
    result.lookaheads = computeLookaheads(result.grammar, result.automaton);
    result.tables = buildParseTables(result.grammar, result.automaton, result.lookaheads);
    return result;
}

namespace {

void describeItem(std::ostringstream& out, const Grammar& grammar, const Item& item) {
    const Rule& rule = grammar.rules[item.rule];
    out << "    " << item.rule << ' ' << grammar.symbols[rule.lhs] << ':';
    // Runs one step past the last symbol so that a dot at the end is shown too: with two symbols
    // and dot 2, the third pass prints only the dot.
    for (std::size_t i = 0; i <= rule.rhs.size(); ++i) {
        if (static_cast<int>(i) == item.dot) out << " .";
        if (i < rule.rhs.size()) out << ' ' << grammar.symbols[rule.rhs[i]];
    }
    out << '\n';
}

}  // namespace

std::string describeAutomaton(const Generated& generated) {
    const Grammar& grammar = generated.grammar;
    std::ostringstream out;
    for (int s = 0; s < generated.automaton.stateCount(); ++s) {
        const State& state = generated.automaton.states[s];
        const StateActions& actions = generated.tables.states[s];
        out << "state " << s << " (entered by " << grammar.symbols[state.accessingSymbol] << ")\n";
        for (const Item& item : state.items) describeItem(out, grammar, item);
        for (int t = 0; t < grammar.terminalCount; ++t) {
            // The sign tells the kind of action: 5 is a shift to state 5, -3 a reduction by rule
            // 3, and 0 prints nothing.
            int action = actions.action[t];
            if (action > 0) out << "    " << grammar.symbols[t] << " shift " << action << '\n';
            if (action < 0) out << "    " << grammar.symbols[t] << " reduce " << -action << '\n';
        }
        for (const Transition& t : state.transitions)
            if (!grammar.isTerminal(t.symbol)) out << "    " << grammar.symbols[t.symbol] << " goto " << t.target << '\n';
        if (actions.defaultRule != 0)
            out << "    default reduce " << actions.defaultRule << (actions.needsLookahead ? "" : " without reading")
                << '\n';
        out << '\n';
    }
    return out.str();
}

}  // namespace lalrgen
