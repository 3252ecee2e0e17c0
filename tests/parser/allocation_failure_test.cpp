// A failed allocation of a node or a token text: the message with the scanner's current line,
// then the parse goes on to its normal end and the partial tree can still be written, and the
// tree keeps the mark of the failure for the driver's status.
#include <gtest/gtest.h>

#include <string>

#include "parse_run.h"

namespace {

// Documentation lists, texts of every class, operators, groupings, enclosures and blocks.
constexpr const char* kProgram = "+++ d\nf(x) := 2 + y; ++ p\n'a, b' { 1.5 \"s\" }\n";

std::string outOfMemory(int line) { return "Out of memory error at line " + std::to_string(line) + "\n"; }

// The number of allocations that a parse of `input` makes: one less than the first count that fails none.
long allocationsOf(const char* input) {
    long n = 1;
    while (!parseText(input, false, n).out.empty()) ++n;
    return n - 1;
}

TEST(AllocationFailure, EveryAllocationReportsOnceAndTheParseGoesOn) {
    const long total = allocationsOf(kProgram);
    ASSERT_GT(total, 30);
    for (long n = 1; n <= total; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        treeResetForTests();
        const ParseRun run = parseText(kProgram, false, n);
        EXPECT_EQ(run.result, 0);
        // The mark outlasts the allocations that succeed after the failed one.
        EXPECT_TRUE(treeAllocationFailed());
        // Lines 1 to 3 hold tokens; the reductions at the end of the input run on line 4.
        bool oneMessage = false;
        for (int line = 1; line <= 4; ++line) oneMessage = oneMessage || run.out == outOfMemory(line);
        EXPECT_TRUE(oneMessage) << run.out;
        // The writer walks whatever was built; missing nodes are simply absent.
        const std::string dump = dumpOf(run.root);
        if (run.root != nullptr) {
            EXPECT_EQ(dump.rfind("  Start Block:\n", 0), 0u);
        }
    }
}

TEST(AllocationFailure, AParseWithoutFailureLeavesNoMark) {
    treeResetForTests();
    EXPECT_EQ(parseText(kProgram).out, "");
    EXPECT_FALSE(treeAllocationFailed());
}

TEST(AllocationFailure, TheMessageCarriesTheScannersLine) {
    // The first allocation is the copy of the documentation line's text, right after its shift.
    EXPECT_EQ(parseText(kProgram, false, 1).out, outOfMemory(1));
    // The nodes of a token are made right after its shift, before the line feed after it is read:
    // "a" makes its node and text on line 1, "b" on line 2; the root is made at the end, on line 3.
    EXPECT_EQ(parseText("a\nb\n", false, 2).out, outOfMemory(1));
    EXPECT_EQ(parseText("a\nb\n", false, 3).out, outOfMemory(2));
    EXPECT_EQ(parseText("a\nb\n", false, allocationsOf("a\nb\n")).out, outOfMemory(3));
}

TEST(AllocationFailure, MissingRootOrBlockLeavesTheTreeWithoutThem) {
    const long total = allocationsOf(kProgram);
    // The root is the last node made; without it nothing is stored and nothing is written.
    const ParseRun noRoot = parseText(kProgram, false, total);
    EXPECT_EQ(noRoot.root, nullptr);
    EXPECT_EQ(dumpOf(noRoot.root), "");
    // Without the file's curly block the root stands alone.
    const ParseRun noBlock = parseText(kProgram, false, total - 1);
    ASSERT_NE(noBlock.root, nullptr);
    EXPECT_EQ(noBlock.root->children[0], nullptr);
    EXPECT_EQ(dumpOf(noBlock.root), "  Start Block:\n");
}

TEST(AllocationFailure, AFailedTextLeavesItsNodeWithoutText) {
    // "a" allocates its identifier node first, then the copy of its text.
    const ParseRun run = parseText("a", false, 2);
    EXPECT_EQ(run.out, outOfMemory(1));
    EXPECT_EQ(dumpOf(run.root), "  Start Block:\n    Curly Block:\n      IDENTIFIER: \n");
}

}  // namespace
