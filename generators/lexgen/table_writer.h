// Writes a rule set's tables and actions as C++ source for the scanner engine.
#pragma once

#include <string>
#include <vector>

#include "rules_file.h"
#include "scanner_tables.h"

namespace lexgen {

// The source that defines `symbol` (a yy_rule_tables) and `symbol`_actions (index 0 unused, then
// the actions of rules 1..R). `rulesName` goes into the banner.
std::string writeTableSource(const ScannerTables& tables, const std::vector<LexRule>& rules, const std::string& symbol,
                             const std::string& rulesName);

}  // namespace lexgen
