// The tree writer of tree_dump: an indented dump with one label line per node.
#include <array>
#include <cstdint>
#include <string_view>

#include "stdout_writer.h"
#include "token_printer.h"
#include "tree.h"
#include "tree_walk.h"
#include "tree_writer.h"

namespace {

using namespace std::string_view_literals;

// Labels by sub-kind, for the kinds whose labels are plain texts. The odd spellings are the
// labels that the dump has always printed and that readers of it match.
constexpr std::array kDeclLabels = {
    "MACRO: \n"sv, "EXTNED: \n"sv, "LOCAL: \n"sv, "FLUID: \n"sv, "DEFAULT: \n"sv, "DEFINE: \n"sv,
    "FIX: \n"sv,   "INLINE: \n"sv, "IMPORT: \n"sv, "EXPORT: \n"sv, "FREE: \n"sv,
};
static_assert(kDeclLabels.size() == FreeDecl + 1);

constexpr std::array kStmtLabels = {
    "IF: \n"sv,      "TRY: \n"sv,     "EXIT: \n"sv,    "REPEAT: \n"sv,  "SELECT: \n"sv,  "DO: \n"sv,
    "DELAY: \n"sv,   "GENERATE: \n"sv, "ASSERT: \n"sv, "ITERATE: \n"sv, "BREAK: \n"sv,   "RETURN: \n"sv,
    "YIELD: \n"sv,   "EXCEPT: \n"sv,  "GOTO: \n"sv,    "NEVER: \n"sv,   "FOR: \n"sv,     "WHICH: \n"sv,
    "WHERE: \n"sv,   "TO: \n"sv,      "ALWAYS: \n"sv,  "FINALLY: \n"sv, "AND: \n"sv,     "OR: \n"sv,
    "HAS: \n"sv,     "PRETEND: \n"sv, "WITH: \n"sv,    "ADD: \n"sv,     "NOT: \n"sv,     "ISNT: \n"sv,
    "IS: \n"sv,      "CASE: \n"sv,    "BY: \n"sv,      "MOD: \n"sv,     "QUO: \n"sv,     "REM: \n"sv,
};
static_assert(kStmtLabels.size() == RemStmt + 1);

constexpr std::array kInfixLabels = {"INFIX: \n"sv};
static_assert(kInfixLabels.size() == PlainInfix + 1);

constexpr std::array kEncLabels = {"Parened Enclosure:\n"sv, "Bracketed Enclosure:\n"sv, "QuotedIds Enclosure: \n"sv};
static_assert(kEncLabels.size() == QuotedIdsEnc + 1);

// Sub-kind 2 has no block kind; its empty slot sends it to the out-of-range label.
constexpr std::array kBlockLabels = {"Piled Block:\n"sv, "Curly Block:\n"sv, ""sv, "Start Block:\n"sv,
                                     "Document Block:\n"sv};
static_assert(kBlockLabels.size() == DocumentBlock + 1);

template <std::size_t N>
void writeLabel(const std::array<std::string_view, N>& labels, int subKind, std::string_view outOfRange) {
    const bool known = subKind >= 0 && static_cast<std::size_t>(subKind) < N && !labels[subKind].empty();
    writeStdout(known ? labels[subKind] : outOfRange);
}

// A text left null by a failed copy prints as an empty text, so the line is still there.
void writeTextLine(std::string_view label, const char* text) {
    writeStdout(label);
    writeStdoutText(text);
    writeStdoutChar('\n');
}

void writeExpLabel(const treeNode& node) {
    switch (node.subKind) {
    case OpExp:
        writeStdout("Op: ");
        printToken(node.token.code, "");
        return;
    case ConstExp: writeTextLine("Const: ", node.token.text); return;
    case IdExp: writeTextLine("IDENTIFIER: ", node.token.text); return;
    case DocExp:
        writeStdout("Document/Commnet: \n");
        writeStdoutBlanks(indentno + 2);
        writeTextLine("", node.token.text);
        return;
    default: writeStdout("UNKNOWN ExpKind Node\n"); return;
    }
}

void writeNodeLabel(const treeNode& node) {
    switch (node.kind) {
    case DeclNode: writeLabel(kDeclLabels, node.subKind, "Unknown DeclNode kind\n"); return;
    case ExpNode: writeExpLabel(node); return;
    case StmtNode: writeLabel(kStmtLabels, node.subKind, "Unknown StmtNode kind\n"); return;
    case InfixNode: writeLabel(kInfixLabels, node.subKind, "Unknown Infixed Node kind\n"); return;
    case EncNode: writeLabel(kEncLabels, node.subKind, "Unknown Enclosure Node kind\n"); return;
    case BlockNode: writeLabel(kBlockLabels, node.subKind, "Unknown Block Node kind\n"); return;
    default: writeStdout("Unknown Node kind\n"); return;
    }
}

}  // namespace

// The path is not part of the dump; the parameter keeps the signature that both writers share.
void printTree(treeNode* tree, const char* /*path*/) {
    // Each tree level is indented by two more blanks than its parent, starting two blanks in.
    const std::int64_t outerIndent = indentno;
    walkTree(tree, [outerIndent](const treeNode& node, std::int64_t depth) {
        indentno = outerIndent + 2 * depth;
        // A grouping node prints nothing, but its depth still indents its children.
        if (node.kind == TempNode) return;
        printSpaces();
        writeNodeLabel(node);
    });
    indentno = outerIndent;
}

// The dump prints every field of every node, so it keeps the whole tree: no hook for the stack.
const TreeWriter programTreeWriter{printTree, nullptr};
