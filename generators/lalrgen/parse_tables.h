// The parser's decisions per state: actions on tokens, gotos, default reductions, conflicts.
#pragma once

#include <string>
#include <vector>

#include "grammar.h"
#include "lalr_lookaheads.h"
#include "lr0_automaton.h"

namespace lalrgen {

struct Conflict {
    int state = 0;
    int terminal = 0;
    int shiftTarget = -1;    // the state a shift would enter, -1 for a reduce/reduce conflict
    std::vector<int> rules;  // the reductions that want the terminal
};

struct StateActions {
    // Per terminal: > 0 shift to that state, < 0 reduce by rule -value, 0 no action. Every
    // reduction is entered on every token of its lookahead set, the default one included.
    std::vector<int> action;
    int defaultRule = 0;           // 0 when the state has no reduction
    bool needsLookahead = true;    // false: one reduction and no token shift
};

struct ParseTables {
    std::vector<StateActions> states;
    std::vector<Conflict> conflicts;
};

// The default reduction is the only one, or the one with the larger lookahead set once the tokens
// that shift are taken out (ties: the lower rule).
ParseTables buildParseTables(const Grammar& grammar, const Automaton& automaton, const Lookaheads& lookaheads);

// "shift/reduce conflict in state S on TOKEN: shift to state T, reduce by rule R (lhs: rhs)" and the like.
std::string describeConflict(const Grammar& grammar, const Conflict& conflict);

}  // namespace lalrgen
