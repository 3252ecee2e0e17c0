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
// How far ahead of the visited node the walk loads memory, and how many cache lines (chosen by
// timing syntax_overlays on a 20 MB file: a quarter less time than without).
inline constexpr std::uintptr_t kPrefetchAhead = 2048;
inline constexpr std::uintptr_t kPrefetchLines = 3;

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
        // Nodes are made bottom up and visited top down: within an item they lie together, and
        // the items follow each other in memory in visiting order, so the walk loads the memory
        // ahead of the node it visits; on big trees it would otherwise wait for every node.
        // (Integer arithmetic: the address may lie past the node's chunk; a prefetch never faults.)
        const auto address = reinterpret_cast<std::uintptr_t>(current.node) + kPrefetchAhead;
        for (std::uintptr_t line = 0; line < kPrefetchLines; ++line)
            __builtin_prefetch(reinterpret_cast<const void*>(address + 64 * line));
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
