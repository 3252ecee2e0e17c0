// Finished subtrees of syntax_overlays' tree, kept as runs of what the overlay writer prints for
// them: per node its syntax text and its two positions, a few bytes instead of a whole record.
//
// When the parser offers its stack (tree_writer.h), each child subtree of a stack value is
// recorded in visiting order and its nodes are recycled; its root record stays in place as a run
// node that the writer replays. A later run that contains an earlier one refers to it instead of
// copying it, so every node is recorded once.
//
// A run node is a grouping node without children, so any walk over the tree meets only nodes of
// the tree's own kinds; the overlay writer tells it from the grouping nodes that the actions make
// by its syntax text, which is this module's own, and finds the run through its two positions
// (which no writer prints for a grouping node).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tree.h"
#include "tree_writer.h"

// The hook that syntax_overlays gives the parser: records the finished subtrees below the offered
// values. Its runs live in this module until frozenRunsResetForTests.
class FrozenRunRecorder final : public FinishedSubtreeHook {
public:
    std::int64_t offer(treeNode* const* values, int count) override;
};
extern FrozenRunRecorder frozenRunRecorder;

// Whether `node` stands for a recorded run.
bool isFrozenRun(const treeNode& node);

// One recorded node.
struct FrozenNode {
    const char* syntax;  // never null: a node without a syntax text has the empty text
    std::size_t syntaxLength;
    std::int64_t startPos;
    std::int64_t endPos;
};

// A node's syntax text as the writer prints it (null as the empty text) and its length, in
// `syntax` and `syntaxLength`; the lengths are remembered by address, as the texts are constants.
FrozenNode syntaxText(const char* syntax);

// Visits the nodes that a run node stands for, in the writer's order.
class FrozenRunReader {
public:
    explicit FrozenRunReader(const treeNode& run);
    // The next node into `node`; false after the last.
    bool next(FrozenNode& node);

private:
    struct Cursor {
        std::uint64_t at;   // offset of the next byte to read
        std::uint64_t end;  // offset just past the run
        std::int64_t previousStart;
    };
    std::vector<Cursor> cursors_;  // the run being read on top of the runs that contain it
};

// Test support: freeze at every chance (1), every `interval` nodes, or never (0: the recorder
// answers the first offer by asking for none again). The default keeps a few thousand live nodes.
void frozenRunsSetIntervalForTests(std::int64_t interval);

// Test support: make the `count`-th allocation of run storage fail (0 switches it off). The parse
// then keeps the rest of its tree whole, and the output stays the same.
void frozenRunsFailChunkAllocationAfter(long count);

// Test and fuzzing support: forget every run (the nodes that refer to them must be gone too, as
// after treeResetForTests) and go back to the default interval.
void frozenRunsResetForTests();
