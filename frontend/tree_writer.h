// The seam between the parser and the tree writer of a parsing program: what the writer gives the
// driver, and what the parser promises a writer that asks to see its value stack while it parses.
#pragma once

#include <cstdint>

#include "tree.h"

// Entries of each of the parser's three stacks, the bottom entry included; a parse that would need
// more is refused. So at most kParserStackDepth - 1 values are ever on the value stack.
inline constexpr int kParserStackDepth = 200;

// A writer's hook for the parser's value stack: lets a writer that prints only part of each node
// take what it needs of the finished parts of the tree while the parse goes on, so that the tree of
// a large file never has to be in memory whole.
//
// When the parser offers: just before it shifts a token, once treeNodesMade (tree.h) has reached
// the count that the previous offer returned; the first offer comes at the first shift. Never in
// the middle of a reduction, never after the start rule has been reduced, and only to a hook that
// was given to yyparse.
//
// What it offers: the values of the value stack, bottom first, `count` of them (at most
// kParserStackDepth - 1), null ones included.
//
// What the parser guarantees: every node below an offered value (reachable from it through
// `children` and `next`, the value itself excluded) is final. No later action writes it, reads it,
// or links it a second time, because an action only ever writes into the values of the rule it
// reduces and into the nodes it makes, reads only the fields of those values, and links each value
// at most once (into one new parent, or as the rule's own value). The offered values themselves are
// not final: a later action may restamp or relabel them, give them children, or release them (the
// name nodes of documentation lists). The root stored in savedTree is never offered.
//
// What the hook may do: record what it needs of the nodes below the offered values, give those
// nodes back with recycleNode (tree.h), and put a node of its own in the place of a subtree (in
// the record that the parent points to, which it must keep). It must not change the offered values
// or keep pointers to them after the call. The tree it leaves must print, through the program's
// own writer, exactly as the whole tree would; another writer may meet only well-formed nodes in it.
class FinishedSubtreeHook {
public:
    // Returns the value of treeNodesMade at which the parser is to offer again.
    virtual std::int64_t offer(treeNode* const* values, int count) = 0;

protected:
    ~FinishedSubtreeHook() = default;
};

// Prints the tree under `root` (null prints nothing) for the source file at `path`. Each writer
// library defines it: the dump writer for tree_dump, the overlay writer for syntax_overlays.
void printTree(treeNode* root, const char* path);

// What a parsing program's tree writer gives the driver.
struct TreeWriter {
    void (*printTree)(treeNode* root, const char* path);
    // The hook for the parser's value stack; null for a writer that prints the tree as the actions
    // built it, and then the parser offers nothing.
    FinishedSubtreeHook* finishedSubtrees;
};

// The tree writer of this program, fixed when the program is built: each writer library defines it.
extern const TreeWriter programTreeWriter;
