// LALR(1) lookahead sets of the LR(0) automaton's reductions.
#pragma once

#include <vector>

#include "grammar.h"
#include "lr0_automaton.h"
#include "terminal_set.h"

namespace lalrgen {

// lookaheads[state][i] is the lookahead set of states[state].reductions[i].
using Lookaheads = std::vector<std::vector<TerminalSet>>;

// The symbols that can derive the empty string.
std::vector<bool> nullableSymbols(const Grammar& grammar);

// DeRemer and Pennello's method: the follow sets of the nonterminal transitions, from the tokens
// read directly after them through the "reads" and "includes" relations, looked back from each
// reduction to the transitions its rule was started from.
Lookaheads computeLookaheads(const Grammar& grammar, const Automaton& automaton);

}  // namespace lalrgen
