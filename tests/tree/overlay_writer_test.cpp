// Tests of syntax_overlays' tree writer on hand-built trees.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "overlay_writer.h"
#include "stdout_capture.h"
#include "tree.h"
#include "tree_builders.h"
#include "tree_writer.h"

namespace {

// Checks the exact text that `printTree` writes to standard output for small, wide and very deep
// trees, together with the global counter `token_pos` that numbers the overlays. A test builds its
// tree with the builders, gives nodes a span and a syntax name through `spanned`, prints it
// through the fixture's `overlays`, and compares the captured text with strings from `forms`.
// Printing advances `token_pos`, so a test sets it before the call and checks it afterwards.
treeNode* spanned(treeNode* node, yypos_t startPos, yypos_t endPos, const char* syntax) {
    node->startPos = startPos;
    node->endPos = endPos;
    node->syntax = syntax;
    return node;
}

// The two forms that the writer prints for one node.
std::string forms(std::int64_t number, yypos_t startPos, yypos_t endPos, std::string_view escapedPath,
                  std::string_view syntax) {
    // The path is pasted in unchanged, so callers pass it already escaped. No blank or newline
    // separates the two forms or follows them, which lets results be joined with `+`.
    const std::string n = std::to_string(number);
    return "(setq overlay-" + n + " (make-overlay " + std::to_string(startPos) + " " + std::to_string(endPos) +
           " (get-buffer \"" + std::string(escapedPath) + "\")))(overlay-put overlay-" + n + " 'aldor-syntax' " +
           std::string(syntax) + ")";
}

class OverlayWriter : public testing::Test {
protected:
    // The counter outlives a single test; without this reset the expected numbers would depend on
    // which tests ran before.
    void SetUp() override { token_pos = 0; }
    static std::string overlays(treeNode* root, const char* path = "t.as") {
        return captureStdout([&] { printTree(root, path); });
    }
};

// Positions count from 1 and the end is exclusive: `x` is 3 to 4 and its parentheses are 2 to 5.
// Nodes print before their children. The GroupTemp node prints nothing even though it has a span
// and a syntax name, so numbering goes from the binding (2) straight to `f` (3), and eight nodes
// use seven numbers.
TEST_F(OverlayWriter, WorkedExample) {
    // The tree of "f(x) := 2".
    treeNode* juxtaposition =
        spanned(makeNode(TempNode, GroupTemp,
                         {spanned(makeTextLeaf(IdExp, "f"), 1, 2, "id"),
                          spanned(makeNode(EncNode, ParenEnc, {spanned(makeTextLeaf(IdExp, "x"), 3, 4, "id")}), 2, 5,
                                  "enclosure")}),
                1, 5, "jLeft_Mol");
    treeNode* constant = spanned(makeTextLeaf(ConstExp, "2"), 9, 10, "literal");
    treeNode* binding = spanned(makeNode(ExpNode, OpExp, {juxtaposition, constant}), 1, 10, "bindingL_Infixed_AS");
    treeNode* curly = spanned(makeNode(BlockNode, CurlyBlock, {binding}), 1, 10, "curlyContents_Labelled");
    treeNode* root = spanned(makeNode(BlockNode, StartBlock, {curly}), 1, 10, "start");

    EXPECT_EQ(overlays(root),
              "(setq overlay-0 (make-overlay 1 10 (get-buffer \"t.as\")))(overlay-put overlay-0 'aldor-syntax' start)"
              "(setq overlay-1 (make-overlay 1 10 (get-buffer \"t.as\")))"
              "(overlay-put overlay-1 'aldor-syntax' curlyContents_Labelled)"
              "(setq overlay-2 (make-overlay 1 10 (get-buffer \"t.as\")))"
              "(overlay-put overlay-2 'aldor-syntax' bindingL_Infixed_AS)"
              "(setq overlay-3 (make-overlay 1 2 (get-buffer \"t.as\")))(overlay-put overlay-3 'aldor-syntax' id)"
              "(setq overlay-4 (make-overlay 2 5 (get-buffer \"t.as\")))(overlay-put overlay-4 'aldor-syntax' enclosure)"
              "(setq overlay-5 (make-overlay 3 4 (get-buffer \"t.as\")))(overlay-put overlay-5 'aldor-syntax' id)"
              "(setq overlay-6 (make-overlay 9 10 (get-buffer \"t.as\")))(overlay-put overlay-6 'aldor-syntax' literal)");
    EXPECT_EQ(token_pos, 7);
}

TEST_F(OverlayWriter, NullRootPrintsNothing) {
    EXPECT_EQ(overlays(nullptr), "");
    EXPECT_EQ(token_pos, 0);
}

TEST_F(OverlayWriter, GroupingNodesTakeNoNumber) {
    // The groups have no span or syntax set, and the null child between the two leaves must be
    // passed over without ending the walk.
    treeNode* root = makeNode(TempNode, GroupTemp,
                              {spanned(makeTextLeaf(IdExp, "a"), 1, 2, "id"), nullptr,
                               makeNode(TempNode, GroupTemp, {spanned(makeTextLeaf(IdExp, "b"), 4, 5, "id")})});
    EXPECT_EQ(overlays(root), forms(0, 1, 2, "t.as", "id") + forms(1, 4, 5, "t.as", "id"));
    EXPECT_EQ(token_pos, 2);
}

TEST_F(OverlayWriter, NumberingContinuesAcrossCalls) {
    treeNode* leaf = spanned(makeTextLeaf(IdExp, "a"), 1, 2, "id");
    // The text is dropped; this call only uses up number 0, so the second print of the same leaf
    // starts at 1.
    overlays(leaf);
    EXPECT_EQ(overlays(leaf), forms(1, 1, 2, "t.as", "id"));
    EXPECT_EQ(token_pos, 2);
}

TEST_F(OverlayWriter, DocumentationListNumbersChildrenBeforeTheNextLine) {
    treeNode* first = spanned(makeTextLeaf(DocExp, "+++ one"), 1, 8, "literal");
    first->children[0] = spanned(makeTextLeaf(IdExp, "x"), 20, 21, "id");
    // Only the head of the chain becomes a child of the block; the other two entries are reached
    // through `next`. The child of `first` therefore gets 2, ahead of the second entry with 3.
    treeNode* list = chain({first, spanned(makeTextLeaf(DocExp, "+++ two"), 9, 16, "literal"),
                            spanned(makeTextLeaf(DocExp, "++ three"), 30, 38, "literal")});
    treeNode* root = spanned(makeNode(BlockNode, DocumentBlock, {list}), 1, 38, "docs");
    EXPECT_EQ(overlays(root), forms(0, 1, 38, "t.as", "docs") + forms(1, 1, 8, "t.as", "literal") +
                                  forms(2, 20, 21, "t.as", "id") + forms(3, 9, 16, "t.as", "literal") +
                                  forms(4, 30, 38, "t.as", "literal"));
}

TEST_F(OverlayWriter, PathIsWrittenAsLispStringContents) {
    struct PathCase {
        const char* path;
        const char* escaped;
    };
    // Only quotes and backslashes gain a backslash: the two characters `\"` become the four
    // characters `\\\"`. Slashes and blanks stay as they are.
    const PathCase cases[] = {
        {"a\"b.as", "a\\\"b.as"},
        {"dir\\f.as", "dir\\\\f.as"},
        {"\\\"", "\\\\\\\""},
        {"plain/dir with blanks/f.as", "plain/dir with blanks/f.as"},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        // SetUp runs once per test, not per case, and every case expects number 0.
        token_pos = 0;
        EXPECT_EQ(overlays(spanned(makeTextLeaf(IdExp, "a"), 1, 2, "id"), c.path), forms(0, 1, 2, c.escaped, "id"));
    }
}

TEST_F(OverlayWriter, NumbersAreSignedDecimal) {
    constexpr yypos_t kLow = std::numeric_limits<yypos_t>::min();
    constexpr yypos_t kHigh = std::numeric_limits<yypos_t>::max();
    treeNode* root = spanned(makeNode(EncNode, BracketEnc, {spanned(makeTextLeaf(IdExp, "a"), kLow, kHigh, "id")}),
                             -7, 3000000000, "enclosure");
    // This is 2 to the power 32, so a counter cut to 32 bits would print 0 here.
    token_pos = 4294967296;
    EXPECT_EQ(overlays(root),
              forms(4294967296, -7, 3000000000, "t.as", "enclosure") + forms(4294967297, kLow, kHigh, "t.as", "id"));
    EXPECT_EQ(token_pos, 4294967298);
}

TEST_F(OverlayWriter, MillionGroupingLevelsOverOneLeaf) {
    treeNode* root = spanned(makeTextLeaf(IdExp, "leaf"), 5, 9, "id");
    // Each pass wraps the previous root, leaving the leaf a million levels down, where a walk
    // using one stack frame per level could exhaust the stack.
    for (int i = 0; i < 1000000; ++i) root = makeNode(TempNode, GroupTemp, {root});
    EXPECT_EQ(overlays(root), forms(0, 5, 9, "t.as", "id"));
    EXPECT_EQ(token_pos, 1);
}

TEST_F(OverlayWriter, MillionLevelChainInPreOrder) {
    // Level i spans [i, 2000000 - i) and has the next level as child 1.
    constexpr int kLevels = 1000000;
    treeNode* root = nullptr;
    // Built from the innermost level outwards, since a node needs its child first: level 999999
    // spans 999999 to 1000001 and has no child, and level 0 ends up as the root.
    for (int i = kLevels - 1; i >= 0; --i)
        root = spanned(makeNode(StmtNode, WhereStmt, {nullptr, root}), i, 2 * kLevels - i, "s");
    const std::string output = overlays(root, "p");

    std::string_view rest = output;
    for (int i = 0; i < kLevels; ++i) {
        const std::string expected = forms(i, i, 2 * kLevels - i, "p", "s");
        // Stops at the first mismatch, because later levels would be compared at the wrong offset.
        // `substr` clamps to what remains, so output that ends early fails the comparison.
        ASSERT_EQ(rest.substr(0, expected.size()), expected) << "level " << i;
        rest.remove_prefix(expected.size());
    }
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(token_pos, kLevels);
}

}  // namespace
