// The grammar's terminals, taken from the token code list so that token names live in one place.
#pragma once

#include <string>
#include <vector>

namespace lalrgen {

// Symbol names 0.. of the terminals: "$end", "error", "$undefined", then the token names in code order.
std::vector<std::string> terminalNames();

// The largest token code.
int maxTokenCode();

// Token code 0..maxTokenCode() -> terminal symbol: 0 is $end, the error code is "error", the grammar
// tokens map in code order, and every other code is "$undefined".
std::vector<int> tokenTranslation();

}  // namespace lalrgen
