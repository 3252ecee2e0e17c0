// Turns the automaton and its lookaheads into per-state actions, finding every conflict.
#include "parse_tables.h"

namespace lalrgen {

// For each automaton state, this turns transitions and lookahead sets into one action per
// terminal, a default reduction and a flag telling whether a token must be read. Shifts are
// entered first, so the reduction pass sees which terminals are taken and records a conflict
// instead of overwriting. The default is chosen last, since its count depends on the final
// actions. States are appended in automaton order, so both share one numbering, and
// lookaheads[s][i] belongs to state.reductions[i]. Conflicts are collected as data, which
// describeConflict turns into text one at a time.
ParseTables buildParseTables(const Grammar& grammar, const Automaton& automaton, const Lookaheads& lookaheads) {
    ParseTables tables;
    const int terminals = grammar.terminalCount;
    for (int s = 0; s < automaton.stateCount(); ++s) {
        const State& state = automaton.states[s];
        StateActions actions;
        actions.action.assign(terminals, 0);

        bool shiftsToken = false;
        for (const Transition& t : state.transitions)
            if (grammar.isTerminal(t.symbol)) {
                actions.action[t.symbol] = t.target;
                shiftsToken = true;
            }

        for (int t = 0; t < terminals; ++t) {
            // Zero can mean "no action" because state 0 is never the target of a shift.
            Conflict conflict{s, t, actions.action[t] > 0 ? actions.action[t] : -1, {}};
            for (std::size_t i = 0; i < state.reductions.size(); ++i)
                if (lookaheads[s][i].contains(t)) conflict.rules.push_back(state.reductions[i]);
            if (conflict.rules.empty()) continue;
            // A conflict leaves the entry as it was: with a shift to 7 and rule 4 competing it
            // stays 7, and with two rules competing it stays 0.
            if (conflict.shiftTarget < 0 && conflict.rules.size() == 1)
                actions.action[t] = -conflict.rules.front();
            else
                tables.conflicts.push_back(std::move(conflict));
        }

        // Starting below zero lets a reduction with a count of 0 still become the default.
        int bestCount = -1;
        for (std::size_t i = 0; i < state.reductions.size(); ++i) {
            int count = 0;
            for (int t = 0; t < terminals; ++t)
                if (lookaheads[s][i].contains(t) && !(actions.action[t] > 0)) ++count;
            if (count > bestCount) {  // reductions are in rule order, so a tie keeps the lower rule
                bestCount = count;
                actions.defaultRule = state.reductions[i];
            }
        }
        actions.needsLookahead = !(state.reductions.size() == 1 && !shiftsToken);
        tables.states.push_back(std::move(actions));
    }
    return tables;
}

std::string describeConflict(const Grammar& grammar, const Conflict& conflict) {
    std::string text = conflict.shiftTarget >= 0 ? "shift/reduce" : "reduce/reduce";
    text += " conflict in state " + std::to_string(conflict.state) + " on " + grammar.symbols[conflict.terminal] + ":";
    if (conflict.shiftTarget >= 0) text += " shift to state " + std::to_string(conflict.shiftTarget) + ",";
    for (std::size_t i = 0; i < conflict.rules.size(); ++i) {
        int rule = conflict.rules[i];
        text += (i == 0 ? " reduce by rule " : " or rule ") + std::to_string(rule) + " (" + ruleText(grammar, rule) + ")";
    }
    return text;
}

}  // namespace lalrgen
