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

// Copies a piece whose length the compiler knows, so that it becomes a few moves.
template <std::size_t N>
char* put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// Writes a number at `out`, which has room for kDecimalDigitsMax bytes: all of them are copied
// (a copy of fixed length is a few moves, a call to memcpy per number is not), and the end of
// the number is returned.
char* putDecimal(char* out, std::int64_t value) {
    char digits[2 * kDecimalDigitsMax] = {};
    char* end = digits + kDecimalDigitsMax;
    const char* begin = formatDecimal(value, end);
    std::memcpy(out, begin, kDecimalDigitsMax);
    return out + (end - begin);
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
        const char* syntax = node.syntax != nullptr ? node.syntax : "";
        const std::size_t syntaxLength = std::strlen(syntax);
        // Four numbers, the fixed texts, the path and the syntax: one reservation per node.
        const std::size_t most = 4 * kDecimalDigitsMax + 64 + afterEnd.size() + syntaxLength;
        char* p = out->reserve(most);
        if (p == nullptr) {  // a path too long for one batch
            out->append("(setq overlay-");
            out->appendDecimal(token_pos);
            out->append(" (make-overlay ");
            out->appendDecimal(node.startPos);
            out->append(" ");
            out->appendDecimal(node.endPos);
            out->append(afterEnd);
            out->appendDecimal(token_pos);
            out->append(" 'aldor-syntax' ");
            out->append(syntax, syntaxLength);
            out->append(")");
        } else {
            p = put(p, "(setq overlay-");
            p = putDecimal(p, token_pos);
            p = put(p, " (make-overlay ");
            p = putDecimal(p, node.startPos);
            *p++ = ' ';
            p = putDecimal(p, node.endPos);
            std::memcpy(p, afterEnd.data(), afterEnd.size());
            p += afterEnd.size();
            p = putDecimal(p, token_pos);
            p = put(p, " 'aldor-syntax' ");
            std::memcpy(p, syntax, syntaxLength);
            p += syntaxLength;
            *p++ = ')';
            out->commit(p);
        }
        ++token_pos;
    });
}
