// The LR(0) automaton: one state per distinct kernel item set, numbered in the order reached.
#pragma once

#include <compare>
#include <vector>

#include "grammar.h"

namespace lalrgen {

struct Item {
    int rule = 0;
    int dot = 0;  // the number of right-side symbols before the dot
    auto operator<=>(const Item&) const = default;
};

struct Transition {
    int symbol = 0;
    int target = 0;
};

struct State {
    int accessingSymbol = 0;              // the symbol by which the state is entered (0 for state 0)
    std::vector<Item> kernel;             // sorted
    std::vector<Item> items;              // the closure, sorted
    std::vector<Transition> transitions;  // in increasing symbol order
    std::vector<int> reductions;          // rules completed here, in increasing order
};

struct Automaton {
    std::vector<State> states;
    std::vector<std::vector<int>> next;  // [state][symbol]: successor state, -1 if none

    int stateCount() const { return static_cast<int>(states.size()); }
};

// State 0 is the closure of "$accept: . start $end". States are expanded in number order, and the
// successors of a state are made in increasing order of the symbol they are reached on; a
// successor whose kernel already exists is that state.
Automaton buildLr0(const Grammar& grammar);

}  // namespace lalrgen

namespace lalrgen {

// The state entered by shifting the end of input after the start symbol: the parser accepts there.
int acceptingState(const Grammar& grammar, const Automaton& automaton);

}  // namespace lalrgen
