// Writes the parser tables as a C++ header and source file.
#pragma once

#include <string>

#include "grammar.h"
#include "lr0_automaton.h"
#include "parse_tables.h"

namespace lalrgen {

struct TableFiles {
    std::string header;
    std::string source;
    std::string error;  // set when a value does not fit the type of its table
};

// `grammarName` goes into the banners, `headerName` into the source's #include.
TableFiles writeTables(const Grammar& grammar, const Automaton& automaton, const ParseTables& tables,
                       const std::string& grammarName, const std::string& headerName);

}  // namespace lalrgen
