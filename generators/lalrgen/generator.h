// The whole construction, from grammar text to parse tables, for the program and the tests.
#pragma once

#include <string>
#include <string_view>

#include "grammar.h"
#include "lalr_lookaheads.h"
#include "lr0_automaton.h"
#include "parse_tables.h"

namespace lalrgen {

struct Generated {
    Grammar grammar;
    Automaton automaton;
    Lookaheads lookaheads;
    ParseTables tables;
    std::string error;  // the grammar's error; conflicts are in tables.conflicts
};

// Reads the grammar over the token codes' terminals and builds its LALR(1) tables.
Generated generate(std::string_view grammarText, const std::string& fileName);

// A readable listing of every state: its items, actions, gotos and default reduction.
std::string describeAutomaton(const Generated& generated);

}  // namespace lalrgen
