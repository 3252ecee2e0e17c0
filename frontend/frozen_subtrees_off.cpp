// For writers that print the whole tree (the dump writer): nothing is frozen, and the parser is
// not asked again.
#include <limits>

#include "frozen_subtrees.h"

std::int64_t treeFreezeAtNodes = 0;

void freezeFinishedSubtrees(treeNode* const* /*values*/, int /*count*/) {
    treeFreezeAtNodes = std::numeric_limits<std::int64_t>::max();
}
