// The engine's tables of one rule set: the minimal DFA numbered and laid out as lex_tables.h wants.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_classes.h"
#include "dfa.h"

namespace lexgen {

struct ScannerTables {
    std::array<std::uint8_t, 256> ec{};
    std::vector<std::uint16_t> accept;  // per state
    std::vector<std::uint16_t> nxt;     // nstates rows of nclasses entries
    int nclasses = 0;
    int nstates = 0;
    int startState = 1;
    int lastNonfinalState = 0;
    int eobState = 0;
    int jamState = 0;
    int ruleCount = 0;
    int defaultRule() const { return ruleCount + 1; }
    int eobAction() const { return ruleCount + 2; }
    int eofAction() const { return ruleCount + 3; }
};

struct TablesResult {
    ScannerTables tables;
    std::string error;  // set when the automaton does not fit the table types
};

// Numbers the states: 0 unused, the start state 1, the other states with a way on, the final
// states (no way on but the end mark), the end-of-buffer state, and the jam state last.
TablesResult layOutTables(const Dfa& minimal, const ByteClasses& classes, int ruleCount);

// Compiles a whole rule set: classes, position automaton, subset construction, minimisation, layout.
TablesResult compileRules(const std::vector<LexRule>& rules);

}  // namespace lexgen
