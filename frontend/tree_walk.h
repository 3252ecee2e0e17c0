// The pre-order walk over a syntax tree that both tree writers share, kept on an explicit stack.
#pragma once

#include <cstdint>
#include <vector>

#include "tree.h"

// Calls visit(node, depth) for every node reachable from `root`: a node, then the subtrees of its
// children 0, 1 and 2, then the following nodes of its `next` chain, each with its own children.
// The root is at depth 1, a child one deeper than its parent, and the nodes of a `next` chain at
// the depth of the node that starts it. Sequences hang in left-deep chains as long as a block has
// items, so the walk keeps its pending nodes on the heap instead of recursing once per level.
template <class Visit>
void walkTree(treeNode* root, Visit&& visit) {
    if (root == nullptr) return;
    struct Pending {
        treeNode* node;
        std::int64_t depth;
    };
    std::vector<Pending> pending;
    pending.push_back({root, 1});
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        const treeNode& node = *current.node;
        visit(node, current.depth);
        // Pushed in reverse so that they come off the stack in visiting order: the children in
        // order 0, 1, 2, and the next node of the chain only after all of them.
        if (node.next != nullptr) pending.push_back({node.next, current.depth});
        for (int i = 2; i >= 0; --i) {
            if (node.children[i] != nullptr) {
                // The walk is bound by memory latency on big trees: start loading the node now.
                __builtin_prefetch(node.children[i]);
                pending.push_back({node.children[i], current.depth + 1});
            }
        }
    }
}
