// The tree writer of syntax_overlays: for each node but grouping nodes, an overlay over its range
// and the overlay's aldor-syntax property, all on one line.
#include "overlay_writer.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "stdout_writer.h"
#include "tree.h"
#include "tree_walk.h"

std::int64_t token_pos = 0;

namespace {

// The path as the contents of a Lisp string: a backslash before each double quote and backslash.
std::string lispStringContents(const char* path) {
    std::string escaped;
    for (const char* p = path == nullptr ? "" : path; *p != '\0'; ++p) {
        if (*p == '"' || *p == '\\') escaped += '\\';
        escaped += *p;
    }
    return escaped;
}

}  // namespace

void printTree(treeNode* tree, const char* path) {
    if (tree == nullptr) return;
    // The text between a node's end position and its second overlay number is the same for every
    // node, so it is built once with the escaped path in it.
    const std::string afterEnd = " (get-buffer \"" + lispStringContents(path) + "\")))(overlay-put overlay-";
    // Large enough to keep off the stack.
    auto out = std::make_unique<StdoutBatch>();
    walkTree(tree, [&](const treeNode& node, std::int64_t /*depth*/) {
        if (node.kind == TempNode) return;
        out->append("(setq overlay-");
        out->appendDecimal(token_pos);
        out->append(" (make-overlay ");
        out->appendDecimal(node.startPos);
        out->append(" ");
        out->appendDecimal(node.endPos);
        out->append(afterEnd);
        out->appendDecimal(token_pos);
        out->append(" 'aldor-syntax' ");
        if (node.syntax != nullptr) out->append(node.syntax, std::strlen(node.syntax));
        out->append(")");
        ++token_pos;
    });
}
