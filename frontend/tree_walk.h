// The pre-order walk over a syntax tree that both tree writers share, kept on an explicit stack.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "tree.h"

// The walks visit every node reachable from `root` in pre-order: a node, then the subtrees of its
// children 0, 1 and 2, then the following nodes of its `next` chain, each with its own children.
// The root is at depth 1, a child one deeper than its parent, and the nodes of a `next` chain at
// the depth of the node that starts it. Sequences hang in left-deep chains as long as a block has
// items, so the walk keeps its pending nodes on the heap instead of recursing once per level.
// How far ahead of the visited node the walk loads memory, and how many cache lines (chosen by
// timing syntax_overlays on a 20 MB file: a quarter less time than without).
inline constexpr std::uintptr_t kPrefetchAhead = 2048;
inline constexpr std::uintptr_t kPrefetchLines = 3;

// The order of the walks, for every walk over the tree that keeps its pending nodes on a stack:
// pushes what follows `node` so that it comes off the stack in visiting order, its children 0, 1
// and 2 (each with its whole subtree) before the next node of its chain. `push(link, deeper)` is
// called for each link that is not null; `deeper` is 1 for a child, 0 for the next node.
template <class Push>
void pushFollowers(const treeNode& node, Push&& push) {
    if (node.next != nullptr) push(node.next, 0);
    for (int i = 2; i >= 0; --i)
        if (node.children[i] != nullptr) push(node.children[i], 1);
}

// An entry of the walk's stack: the node and, for writers that use it, its depth.
struct PendingWithDepth {
    treeNode* node;
    std::int64_t depth;
};
struct PendingNode {
    treeNode* node;
    static constexpr std::int64_t depth = 0;
};

// The walk itself; `kDepth` says whether the visitor takes the depth, so that a writer that does not
// need it keeps none on the stack.
template <bool kDepth, class Visit>
void walkTreeWith(treeNode* root, Visit&& visit) {
    if (root == nullptr) return;
    using Pending = std::conditional_t<kDepth, PendingWithDepth, PendingNode>;
    auto pending_entry = [](treeNode* node, [[maybe_unused]] std::int64_t depth) {
        if constexpr (kDepth) return Pending{node, depth};
        else return Pending{node};
    };
    std::vector<Pending> pending;
    pending.push_back(pending_entry(root, 1));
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
        if constexpr (kDepth) visit(node, current.depth);
        else visit(node);
        pushFollowers(node, [&](treeNode* follower, int deeper) {
            // The walk is bound by memory latency on big trees: start loading the node now.
            __builtin_prefetch(follower);
            pending.push_back(pending_entry(follower, current.depth + deeper));
        });
    }
}

// visit(node, depth) for every node, in the order above.
template <class Visit>
void walkTree(treeNode* root, Visit&& visit) {
    walkTreeWith<true>(root, visit);
}

// visit(node) for every node, in the same order, for writers that do not use the depth.
template <class Visit>
void walkTreeNodes(treeNode* root, Visit&& visit) {
    walkTreeWith<false>(root, visit);
}
