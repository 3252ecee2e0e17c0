// The deterministic automaton over character classes, before and after minimisation.
#pragma once

#include <vector>

#include "byte_classes.h"
#include "position_nfa.h"

namespace lexgen {

// Transitions on classes 1..classCount-1; class 0 (NUL, the end mark) is the engine's and is added
// when the tables are laid out. `next[s][0]` is unused.
struct Dfa {
    int classCount = 0;
    std::vector<std::vector<int>> next;
    std::vector<int> accept;  // the lowest rule whose match ends in the state, or 0
    int start = 0;
    int dead = 0;             // accepts nothing and never leaves itself
};

// Subset construction over the position automaton.
Dfa buildDfa(const PositionNfa& nfa, const ByteClasses& classes);

// Merges states that no input tells apart, keeping states that accept different rules apart.
Dfa minimiseDfa(const Dfa& dfa);

}  // namespace lexgen
