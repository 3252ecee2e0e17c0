// Linked into test builds of the parsing programs: makes one allocation of a tree node or a token
// text fail, to show how a program ends when its syntax tree loses parts.
//   ALDOR_FAIL_TREE_AT=N   the N-th allocation of a node or a text fails; the others succeed.
#include <cstdlib>

#include "tree.h"

namespace {

// Set while the program starts, before main: the tree's countdown is constant-initialised, so it
// is ready for this.
const bool failureArmed = [] {
    const char* text = std::getenv("ALDOR_FAIL_TREE_AT");
    if (text == nullptr) return false;
    treeFailAllocationAfter(std::strtol(text, nullptr, 10));
    return true;
}();

}  // namespace
