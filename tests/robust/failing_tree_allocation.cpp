// Linked into test builds of the parsing programs: makes one allocation of a tree node or a token
// text fail, to show how a program ends when its syntax tree loses parts.
//   ALDOR_FAIL_TREE_AT=N   the N-th allocation of a node or a text fails; the others succeed.
#include "failure_switch.h"
#include "tree.h"

namespace {

const bool failureArmed = armFromEnvironment("ALDOR_FAIL_TREE_AT", treeFailAllocationAfter);

}  // namespace
