// Tests of tree_dump's tree writer and token printer on hand-built trees.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "stdout_capture.h"
#include "token_codes.h"
#include "token_printer.h"
#include "tree.h"
#include "tree_builders.h"
#include "tree_writer.h"

namespace {

// The comparisons are byte for byte, so label spelling, blanks after a colon and line ends all
// count. Output starts two columns right of the global indentno, which the tests expect to be 0
// unless they set it.
std::string dump(treeNode* root) {
    return captureStdout([root] { printTree(root, "t.as"); });
}

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// Shows that a grouping node prints no line but still takes an indentation level. The curly block
// stands at 4 and the grouping node under it would stand at 6, so the documentation and the
// operator appear at 8. In the same way, f stands at 12 under the operator, while the constant,
// which has no grouping node above it, stands at 10.
TEST(DumpWriter, WorkedExample) {
    // "+++ Doc" on the first line, "f(x) == 2" on the second.
    treeNode* juxtaposition =
        makeNode(TempNode, GroupTemp,
                 {makeTextLeaf(IdExp, "f"), makeNode(EncNode, ParenEnc, {makeTextLeaf(IdExp, "x")})});
    treeNode* definition = makeOp(VERY_EQUAL, {juxtaposition, makeTextLeaf(ConstExp, "2")});
    treeNode* item = makeNode(TempNode, GroupTemp, {makeTextLeaf(DocExp, "+++ Doc"), definition});
    treeNode* root = makeNode(BlockNode, StartBlock, {makeNode(BlockNode, CurlyBlock, {item})});

    EXPECT_EQ(dump(root),
              "  Start Block:\n"
              "    Curly Block:\n"
              "        Document/Commnet: \n"
              "          +++ Doc\n"
              "        Op: ==\n"
              "            IDENTIFIER: f\n"
              "            Parened Enclosure:\n"
              "              IDENTIFIER: x\n"
              "          Const: 2\n");
    // The indentation is global state, so a run that left it changed would shift the output of
    // later tests.
    EXPECT_EQ(indentno, 0);
}

// A block without children prints just its label, with no line for the empty body.
TEST(DumpWriter, EmptyFileTree) {
    treeNode* root = makeNode(BlockNode, StartBlock, {makeNode(BlockNode, CurlyBlock)});
    EXPECT_EQ(dump(root), "  Start Block:\n    Curly Block:\n");
}

TEST(DumpWriter, NullRootPrintsNothing) {
    EXPECT_EQ(dump(nullptr), "");
    EXPECT_EQ(indentno, 0);
}

// Both kinds are plain integers so that the table can also hold values outside the enumerations.
struct LabelCase {
    int kind;
    int subKind;
    const char* label;
};

// Each row is printed as a root without children. Expression leaves print a text after their label
// and have tests of their own, so ExpNode appears here with unknown sub-kinds only. For BlockNode,
// 2 is unknown although sub-kinds listed after it have labels. With an unknown kind the sub-kind
// makes no difference to the label.
TEST(DumpWriter, EveryKindAndSubKindLabel) {
    const LabelCase cases[] = {
        {DeclNode, MacroDecl, "MACRO: \n"},      {DeclNode, ExtendDecl, "EXTNED: \n"},
        {DeclNode, LocalDecl, "LOCAL: \n"},      {DeclNode, FluidDecl, "FLUID: \n"},
        {DeclNode, DefaultDecl, "DEFAULT: \n"},  {DeclNode, DefineDecl, "DEFINE: \n"},
        {DeclNode, FixDecl, "FIX: \n"},          {DeclNode, InlineDecl, "INLINE: \n"},
        {DeclNode, ImportDecl, "IMPORT: \n"},    {DeclNode, ExportDecl, "EXPORT: \n"},
        {DeclNode, FreeDecl, "FREE: \n"},        {DeclNode, 11, "Unknown DeclNode kind\n"},
        {DeclNode, -1, "Unknown DeclNode kind\n"},
        {ExpNode, 4, "UNKNOWN ExpKind Node\n"},  {ExpNode, -1, "UNKNOWN ExpKind Node\n"},
        {StmtNode, IfStmt, "IF: \n"},            {StmtNode, TryStmt, "TRY: \n"},
        {StmtNode, ExitStmt, "EXIT: \n"},        {StmtNode, RepeatStmt, "REPEAT: \n"},
        {StmtNode, SelectStmt, "SELECT: \n"},    {StmtNode, DoStmt, "DO: \n"},
        {StmtNode, DelayStmt, "DELAY: \n"},      {StmtNode, GenerateStmt, "GENERATE: \n"},
        {StmtNode, AssertStmt, "ASSERT: \n"},    {StmtNode, IterateStmt, "ITERATE: \n"},
        {StmtNode, BreakStmt, "BREAK: \n"},      {StmtNode, ReturnStmt, "RETURN: \n"},
        {StmtNode, YieldStmt, "YIELD: \n"},      {StmtNode, ExceptStmt, "EXCEPT: \n"},
        {StmtNode, GotoStmt, "GOTO: \n"},        {StmtNode, NeverStmt, "NEVER: \n"},
        {StmtNode, ForStmt, "FOR: \n"},          {StmtNode, WhileStmt, "WHICH: \n"},
        {StmtNode, WhereStmt, "WHERE: \n"},      {StmtNode, ToStmt, "TO: \n"},
        {StmtNode, AlwaysStmt, "ALWAYS: \n"},    {StmtNode, FinallyStmt, "FINALLY: \n"},
        {StmtNode, AndStmt, "AND: \n"},          {StmtNode, OrStmt, "OR: \n"},
        {StmtNode, HasStmt, "HAS: \n"},          {StmtNode, PretendStmt, "PRETEND: \n"},
        {StmtNode, WithStmt, "WITH: \n"},        {StmtNode, AddStmt, "ADD: \n"},
        {StmtNode, NotStmt, "NOT: \n"},          {StmtNode, IsntStmt, "ISNT: \n"},
        {StmtNode, IsStmt, "IS: \n"},            {StmtNode, CaseStmt, "CASE: \n"},
        {StmtNode, ByStmt, "BY: \n"},            {StmtNode, ModStmt, "MOD: \n"},
        {StmtNode, QuoStmt, "QUO: \n"},          {StmtNode, RemStmt, "REM: \n"},
        {StmtNode, 36, "Unknown StmtNode kind\n"}, {StmtNode, -5, "Unknown StmtNode kind\n"},
        {InfixNode, PlainInfix, "INFIX: \n"},    {InfixNode, 1, "Unknown Infixed Node kind\n"},
        {InfixNode, -1, "Unknown Infixed Node kind\n"},
        {EncNode, ParenEnc, "Parened Enclosure:\n"}, {EncNode, BracketEnc, "Bracketed Enclosure:\n"},
        {EncNode, QuotedIdsEnc, "QuotedIds Enclosure: \n"}, {EncNode, 3, "Unknown Enclosure Node kind\n"},
        {EncNode, -1, "Unknown Enclosure Node kind\n"},
        {BlockNode, PiledBlock, "Piled Block:\n"}, {BlockNode, CurlyBlock, "Curly Block:\n"},
        {BlockNode, 2, "Unknown Block Node kind\n"}, {BlockNode, StartBlock, "Start Block:\n"},
        {BlockNode, DocumentBlock, "Document Block:\n"}, {BlockNode, 5, "Unknown Block Node kind\n"},
        {BlockNode, -1, "Unknown Block Node kind\n"},
        {7, 0, "Unknown Node kind\n"},           {-1, 0, "Unknown Node kind\n"},
        {1000, 3, "Unknown Node kind\n"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sub-kind " << c.subKind);
        EXPECT_EQ(dump(makeNode(c.kind, c.subKind)), std::string("  ") + c.label);
    }
}

// An unknown kind must not cut off its subtree: its children still print, two columns deeper. The
// null between them gives no line and does not hide the child after it.
TEST(DumpWriter, ChildrenOfUnknownNodesArePrinted) {
    treeNode* root = makeNode(7, 0, {makeNode(BlockNode, 2, {makeTextLeaf(IdExp, "a")}), nullptr,
                                     makeTextLeaf(IdExp, "b")});
    EXPECT_EQ(dump(root),
              "  Unknown Node kind\n"
              "    Unknown Block Node kind\n"
              "      IDENTIFIER: a\n"
              "    IDENTIFIER: b\n");
}

// The writer adds indentation before a text and a line feed after it, but changes nothing inside.
// The second line of the string constant therefore starts in column 0, and the carriage return
// stays in front of the added line feed. The operator without a text prints an empty reserved
// word.
TEST(DumpWriter, TextLeavesPrintTheirTextsUnchanged) {
    treeNode* root = makeNode(TempNode, GroupTemp,
                              {makeTextLeaf(ConstExp, "\"two\nlines\""), makeTextLeaf(DocExp, "++ crlf\r"),
                               makeOp(FROM)});
    EXPECT_EQ(dump(root),
              "    Const: \"two\nlines\"\n"
              "    Document/Commnet: \n"
              "      ++ crlf\r\n"
              "    Op: RESERVED WORD: \n");
}

// A null text must not stop the writer. The documentation leaf still prints its second line, which
// then holds the six blanks of its indentation and nothing else.
TEST(DumpWriter, NullTextsPrintAsEmptyTexts) {
    treeNode* root = makeNode(TempNode, GroupTemp,
                              {makeTextLeaf(ConstExp, nullptr), makeTextLeaf(IdExp, nullptr),
                               makeTextLeaf(DocExp, nullptr)});
    EXPECT_EQ(dump(root),
              "    Const: \n"
              "    IDENTIFIER: \n"
              "    Document/Commnet: \n"
              "      \n");
}

// The child of the first entry stands at 6, level with the documentation text, and the next entry
// must return to 4. An indentation not restored after the child would push the second entry to the
// right.
TEST(DumpWriter, DocumentationListLinesShareTheirIndentation) {
    // The first line carries a child, which prints before the second line of the list.
    treeNode* first = makeTextLeaf(DocExp, "+++ one");
    first->children[1] = makeTextLeaf(IdExp, "inner");
    // Only the head of the list is handed to the block; the second entry is reached through its
    // link from the first.
    treeNode* list = chain({first, makeTextLeaf(DocExp, "+++ two")});
    treeNode* root = makeNode(BlockNode, CurlyBlock, {list});
    EXPECT_EQ(dump(root),
              "  Curly Block:\n"
              "    Document/Commnet: \n"
              "      +++ one\n"
              "      IDENTIFIER: inner\n"
              "    Document/Commnet: \n"
              "      +++ two\n");
}

// With indentno at 3 the leaf is printed at 3 + 2 = 5 columns, and the writer must come back to 3,
// not to 0.
TEST(DumpWriter, StartsAtTheCurrentIndentationAndRestoresIt) {
    indentno = 3;
    EXPECT_EQ(captureStdout(printSpaces), "   ");
    EXPECT_EQ(dump(makeTextLeaf(IdExp, "a")), "     IDENTIFIER: a\n");
    EXPECT_EQ(indentno, 3);
    // The checks above are EXPECTs, which let the test go on after a failure, so this reset is
    // reached and the tests after it start from 0 again.
    indentno = 0;
    EXPECT_EQ(captureStdout(printSpaces), "");
}

// The text may be null, as some rows check; `printed` is the whole expected output with its line
// feed.
struct TokenCase {
    int code;
    const char* text;
    const char* printed;
};

// The rows sit at the edges of the code ranges: 302 is unknown between the reserved words 301 and
// 303, and 375 is unknown right after the operator 374. Reserved words print the text passed in,
// so an empty or null text leaves nothing after the label. Operators ignore it, which is why "x"
// does not show up and null does no harm at 364.
TEST(TokenPrinter, EveryCodeClass) {
    const TokenCase cases[] = {
        {0, "x", "UNKNOWN TOKEN: 0\n"},
        {257, "x", "UNKNOWN TOKEN: 257\n"},
        {258, "add", "RESERVED WORD: add\n"},
        {301, "", "RESERVED WORD: \n"},
        {302, "throw", "UNKNOWN TOKEN: 302\n"},
        {303, "to", "RESERVED WORD: to\n"},
        {314, nullptr, "RESERVED WORD: \n"},
        {315, "x", "\\\n"},
        {343, "x", "+->\n"},
        {362, "x", "`\n"},
        {364, nullptr, "||\n"},
        {365, "12", "INTEGER: val= 12\n"},
        {366, "f", "IDENTIFIER: val= f\n"},
        {367, "1.5e3", "FLOAT: val= 1.5e3\n"},
        {368, "+++ d", "PREODCUMENT: val= +++ d\n"},
        {369, "++ d", "POSTDOCUMENT: val= ++ d\n"},
        {370, "\"s\"", "STRING: val= \"s\"\n"},
        {371, "x", ":*\n"},
        {372, "x", "::\n"},
        {373, "x", ".\n"},
        {374, "x", "+-\n"},
        {375, "x", "UNKNOWN TOKEN: 375\n"},
        {377, "x", "UNKNOWN TOKEN: 377\n"},
        {378, "x", "UNKNOWN TOKEN: 378\n"},
        {-1, "x", "UNKNOWN TOKEN: -1\n"},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(captureStdout([&] { printToken(c.code, c.text); }), c.printed);
    }
}

// Runs through the token table itself, so an operator added there is checked without a new row
// above. The text "unused" must not appear in the output.
TEST(TokenPrinter, OperatorsPrintTheirLexemes) {
    for (const TokenInfo& info : kTokenInfo) {
        if (info.cls != TokenClass::OPERATOR) continue;
        SCOPED_TRACE(info.name);
        EXPECT_EQ(captureStdout([&] { printToken(info.code, "unused"); }), std::string(info.lexeme) + "\n");
    }
}

// A writer that called itself once per level would need a million nested calls, more than a usual
// stack holds. The grouping nodes print nothing, so the whole output is one line with 2 * 1000001
// = 2000002 blanks before the leaf.
TEST(DumpWriter, MillionGroupingLevelsOverOneLeaf) {
    constexpr int kLevels = 1000000;
    treeNode* root = makeTextLeaf(IdExp, "leaf");
    for (int i = 0; i < kLevels; ++i) root = makeNode(TempNode, GroupTemp, {root});
    // The leaf is one level below the deepest grouping node.
    EXPECT_EQ(dump(root), blanks(2 * (kLevels + 1)) + "IDENTIFIER: leaf\n");
}

// Unlike the grouping test, each level prints a line and has a leaf waiting after the deep child,
// so the writer must come back to every level with the right indentation.
TEST(DumpWriter, DeepChainIndentsEachLevelTwoMore) {
    // Each level is a statement with the next level as child 0 and a leaf as child 2.
    constexpr int kLevels = 5000;
    treeNode* root = makeTextLeaf(IdExp, "bottom");
    for (int i = 0; i < kLevels; ++i) root = makeNode(StmtNode, IfStmt, {root, nullptr, makeTextLeaf(ConstExp, "1")});
    // The indentation alone comes to about 50 million blanks, so the output is read back line by
    // line instead of being compared as one string.
    auto captured = captureStdoutFile([root] { printTree(root, "t.as"); });

    // Pre-order: the statements top down, the bottom leaf, then the constants bottom up.
    std::string_view line;
    std::string expected;
    for (int depth = 1; depth <= kLevels; ++depth) {
        ASSERT_TRUE(captured->nextLine(line));
        expected = blanks(2 * depth) + "IF: \n";
        // ASSERT stops at the first wrong line; going on could report thousands of failures with
        // very long lines.
        ASSERT_EQ(line, expected) << "depth " << depth;
    }
    ASSERT_TRUE(captured->nextLine(line));
    ASSERT_EQ(line, blanks(2 * (kLevels + 1)) + "IDENTIFIER: bottom\n");
    // A constant is a child of its statement and so stands one level deeper. The first one printed
    // belongs to statement 5000 and has 10002 blanks, the last belongs to statement 1 and has 4.
    for (int depth = kLevels; depth >= 1; --depth) {
        ASSERT_TRUE(captured->nextLine(line));
        expected = blanks(2 * (depth + 1)) + "Const: 1\n";
        ASSERT_EQ(line, expected) << "depth " << depth;
    }
    // Nothing may follow the constant of the topmost statement.
    EXPECT_FALSE(captured->nextLine(line));
}

}  // namespace
