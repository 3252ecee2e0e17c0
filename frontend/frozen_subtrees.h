// Between tokens the parser driver offers its value stack to the program's tree writer, which may
// turn the finished parts of the tree into a compact form of what it will print.
//
// Actions only ever write into the values on the stack and into the nodes they make, so every
// subtree below a stack value is final: its nodes will be printed as they are now. A writer that
// needs only a little of each node (the overlay writer) records that much and recycles the nodes,
// so that the tree of a large file never has to be in memory whole; the dump writer, which needs
// everything, does nothing here.
#pragma once

#include <cstdint>

#include "tree.h"

// The driver calls freezeFinishedSubtrees once treeNodesMade has reached this count.
extern std::int64_t treeFreezeAtNodes;

// Offers the values of the parser's stack, bottom first (`count` of them, null ones included).
// Sets treeFreezeAtNodes to the count at which it wants to be called next.
void freezeFinishedSubtrees(treeNode* const* values, int count);
