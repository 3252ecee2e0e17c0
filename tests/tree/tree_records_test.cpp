// Tests of the tree's constructors, copyString, name nodes and the out-of-memory path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "parsing_scanner.h"
#include "stdout_capture.h"
#include "tree.h"

namespace {

void expectFreshLinks(const treeNode* node) {
    // The lines below dereference node, so a null has to stop here. The fatal assertion returns
    // from this helper only; the calling test carries on.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->children[0], nullptr);
    EXPECT_EQ(node->children[1], nullptr);
    EXPECT_EQ(node->children[2], nullptr);
    EXPECT_EQ(node->next, nullptr);
}

TEST(TreeRecords, FreshNodeHasNoLinksAndZeroedFields) {
    const treeNode* node = newNode();
    expectFreshLinks(node);
    EXPECT_EQ(node->startPos, 0);
    EXPECT_EQ(node->endPos, 0);
    EXPECT_EQ(node->syntax, nullptr);
    EXPECT_EQ(node->kind, 0);
    EXPECT_EQ(node->subKind, 0);
    EXPECT_EQ(node->token.text, nullptr);
}

// Sub-kinds such as 1000 and -1 must come back as given, so the constructors are expected neither
// to check nor to clamp the range.
TEST(TreeRecords, KindConstructorsStoreAnySubKindUnchanged) {
    struct Constructor {
        treeNode* (*make)(int);
        int kind;
    };
    const Constructor constructors[] = {
        {newDeclNode, DeclNode},   {newExpNode, ExpNode},     {newStmtNode, StmtNode}, {newInfixNode, InfixNode},
        {newEncNode, EncNode},     {newBlockNode, BlockNode}, {newTempNode, TempNode},
    };
    for (const Constructor& constructor : constructors) {
        for (int subKind : {0, 2, 3, 35, 36, 1000, -1}) {
            // Names the failing pair, since the same assertions run for every combination of
            // constructor and sub-kind.
            SCOPED_TRACE(testing::Message() << "kind " << constructor.kind << " sub-kind " << subKind);
            const treeNode* node = constructor.make(subKind);
            expectFreshLinks(node);
            EXPECT_EQ(node->kind, constructor.kind);
            EXPECT_EQ(node->subKind, subKind);
        }
    }
}

TEST(TreeRecords, NameNodeTakesItsTextOverAndIsReusedCleared) {
    char* text = copyString("+++ doc");
    treeNode* name = newName(text);
    expectFreshLinks(name);
    // Compares addresses: the name node keeps the caller's pointer and makes no copy.
    EXPECT_EQ(name->token.text, text);

    // Sets two links before the release, so that the later check shows they were cleared and were
    // not merely null all along.
    name->children[0] = newNode();
    name->next = newNode();
    freeName(name);
    // The released record comes back from the next allocation with every link cleared.
    const treeNode* reused = newNode();
    EXPECT_EQ(reused, name);
    expectFreshLinks(reused);
    EXPECT_EQ(reused->token.text, nullptr);
    // freeName gives back the record but not its text, which must still be readable even after the
    // record has been reused.
    EXPECT_STREQ(text, "+++ doc");
}

TEST(TreeRecords, CopyStringMakesDistinctCopies) {
    const char empty[] = "";
    const char* emptyCopy = copyString(empty);
    ASSERT_NE(emptyCopy, nullptr);
    EXPECT_NE(emptyCopy, empty);
    EXPECT_EQ(emptyCopy[0], '\0');
    // Even two copies of the empty string have separate storage, so no shared constant is handed
    // out.
    EXPECT_NE(copyString(empty), emptyCopy);

    // A null argument gives null quietly, unlike a failed allocation, which prints a message.
    EXPECT_EQ(captureStdout([] { EXPECT_EQ(copyString(nullptr), nullptr); }), "");

    // Texts of every size, from a single byte to more than a whole allocation chunk.
    for (std::size_t size : {std::size_t{1}, std::size_t{80}, std::size_t{70000}, std::size_t{3} << 20}) {
        const std::string text(size, 'x');
        const char* copy = copyString(text.c_str());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, text.c_str());
        // With a std::string on one side this compares contents, whereas the check above it
        // compares addresses.
        EXPECT_EQ(copy, text);
    }
}

TEST(TreeRecords, ManyNodesStayDistinctAndUsable) {
    // Enough nodes and texts to span several allocation chunks, interleaved.
    treeNode* previous = nullptr;
    for (int i = 0; i < 50000; ++i) {
        treeNode* node = newExpNode(IdExp);
        ASSERT_NE(node, nullptr);
        node->token.text = copyString(std::to_string(i).c_str());
        // Each node is put in front of the earlier ones, so the list ends up headed by 49999 and
        // the check below counts down. Checking only after all allocations reveals any later node
        // or text that overwrote an earlier one.
        node->next = previous;
        previous = node;
    }
    for (int i = 49999; i >= 0; --i, previous = previous->next) ASSERT_EQ(previous->token.text, std::to_string(i));
}

// One way to allocate, run through a plain function pointer, which lambdas without captures
// convert to. The name also becomes the suffix of the test's name.
struct FailingAllocation {
    const char* name;
    bool (*allocateSucceeded)();
};

class OutOfMemory : public testing::TestWithParam<FailingAllocation> {
protected:
    // The failure countdown and line_num are globals, so they are put back here, even after a
    // failed assertion, to keep them from leaking into later tests.
    void TearDown() override {
        treeFailAllocationAfter(0);
        line_num = 1;
    }
};

TEST_P(OutOfMemory, NextAllocationReportsTheLineAndGivesNull) {
    line_num = 42;
    treeFailAllocationAfter(1);
    // Starts as true so that the false expected below can only come from the call itself.
    bool succeeded = true;
    EXPECT_EQ(captureStdout([&] { succeeded = GetParam().allocateSucceeded(); }), "Out of memory error at line 42\n");
    EXPECT_FALSE(succeeded);
    // The failure is spent: the following allocation works again.
    EXPECT_EQ(captureStdout([&] { succeeded = GetParam().allocateSucceeded(); }), "");
    EXPECT_TRUE(succeeded);
}

TEST_P(OutOfMemory, CountsAllocationsFromNowAndPrintsLargeLineNumbers) {
    line_num = 5000000000;
    // Nodes and texts share one countdown: newNode and copyString use up the first two
    // allocations, and the third, made by the parameter, fails.
    treeFailAllocationAfter(3);
    std::string output = captureStdout([] {
        EXPECT_NE(newNode(), nullptr);
        EXPECT_NE(copyString("a"), nullptr);
    });
    EXPECT_EQ(output, "");
    bool succeeded = true;
    output = captureStdout([&] { succeeded = GetParam().allocateSucceeded(); });
    EXPECT_EQ(output, "Out of memory error at line 5000000000\n");
    EXPECT_FALSE(succeeded);
}

// Each entry must allocate on its first step for the countdowns to fit. newName is given null, so
// no text has to be allocated beforehand, and the empty string still needs storage of its own.
INSTANTIATE_TEST_SUITE_P(
    Allocations, OutOfMemory,
    testing::Values(FailingAllocation{"newNode", [] { return newNode() != nullptr; }},
                    FailingAllocation{"newStmtNode", [] { return newStmtNode(IfStmt) != nullptr; }},
                    FailingAllocation{"newName", [] { return newName(nullptr) != nullptr; }},
                    FailingAllocation{"copyString", [] { return copyString("text") != nullptr; }},
                    FailingAllocation{"copyStringEmpty", [] { return copyString("") != nullptr; }}),
    [](const testing::TestParamInfo<FailingAllocation>& param) { return std::string(param.param.name); });

TEST(TreeRecords, FailureSwitchOffByZero) {
    treeFailAllocationAfter(1);
    // Zero cancels the pending failure instead of adding to it. Nothing stays armed afterwards, so
    // this test needs no cleanup.
    treeFailAllocationAfter(0);
    EXPECT_EQ(captureStdout([] { EXPECT_NE(newNode(), nullptr); }), "");
}

// Holds only as long as nothing that ran earlier in the same process has set savedTree.
TEST(TreeRecords, SavedTreeStartsNull) { EXPECT_EQ(savedTree, nullptr); }

}  // namespace
