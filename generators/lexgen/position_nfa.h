// The position automaton of a rule set: one state per byte-set leaf of every pattern.
#pragma once

#include <vector>

#include "rules_file.h"

namespace lexgen {

struct NfaPosition {
    ByteSet bytes;            // the bytes 0x01..0xFF that this position reads
    int rule = 0;             // the rule whose pattern it belongs to
    bool last = false;        // a match of the rule may end right after this position
    std::vector<int> follow;  // positions that may read the next byte, sorted
};

struct PositionNfa {
    std::vector<NfaPosition> positions;
    std::vector<int> first;  // positions that may read the first byte of a match, sorted
};

// Builds the automaton of rules 1..R and of the default rule R+1, which reads any one byte.
// A NUL byte is matched as 0x01, so the positions read only 0x01..0xFF.
PositionNfa buildPositionNfa(const std::vector<LexRule>& rules);

}  // namespace lexgen
