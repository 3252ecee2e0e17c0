// The tree writer of syntax_overlays: for each node but grouping nodes, an overlay over its range
// and the overlay's aldor-syntax property, all on one line.
#include "overlay_writer.h"

#include <cstring>
#include <string>
#include <string_view>

#include "frozen_runs.h"
#include "stdout_writer.h"
#include "tree.h"
#include "tree_walk.h"
#include "tree_writer.h"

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

// Writes the two forms of one node and numbers its overlay.
class OverlayForms {
public:
    explicit OverlayForms(const char* path)
        // The text between a node's end position and its second overlay number is the same for
        // every node, so it is built once with the escaped path in it.
        : afterEnd_(" (get-buffer \"" + lispStringContents(path) + "\")))(overlay-put overlay-") {}

    void write(const char* syntax, std::size_t syntaxLength, std::int64_t startPos, std::int64_t endPos) {
        const std::int64_t index = token_pos;
        // Four numbers, the fixed texts, the path and the syntax: one reservation per node.
        const std::size_t most = 4 * (kDecimalDigitsMax + 8) + 64 + afterEnd_.size() + syntaxLength;
        char* p = out_.reserve(most);
        if (p == nullptr) {  // a path too long for the batch, or a batch without memory
            out_.append("(setq overlay-");
            out_.appendDecimal(index);
            out_.append(" (make-overlay ");
            out_.appendDecimal(startPos);
            out_.append(" ");
            out_.appendDecimal(endPos);
            out_.append(afterEnd_);
            out_.appendDecimal(index);
            out_.append(" 'aldor-syntax' ");
            out_.append(syntax, syntaxLength);
            out_.append(")");
        } else {
            p = put(p, "(setq overlay-");
            p = putDecimal(p, index);
            p = put(p, " (make-overlay ");
            p = putDecimal(p, startPos);
            *p++ = ' ';
            p = putDecimal(p, endPos);
            std::memcpy(p, afterEnd_.data(), afterEnd_.size());
            p += afterEnd_.size();
            p = putDecimal(p, index);
            p = put(p, " 'aldor-syntax' ");
            std::memcpy(p, syntax, syntaxLength);
            p += syntaxLength;
            *p++ = ')';
            out_.commit(p);
        }
        token_pos = index + 1;
    }

private:
    const std::string afterEnd_;
    StdoutBatch out_;
};

}  // namespace

void printTree(treeNode* tree, const char* path) {
    if (tree == nullptr) return;
    OverlayForms forms(path);
    walkTreeNodes(tree, [&](const treeNode& node) {
        if (node.kind == TempNode) {
            if (isFrozenRun(node)) {  // a finished subtree, recorded while parsing
                FrozenRunReader run(node);
                for (FrozenNode frozen; run.next(frozen);)
                    forms.write(frozen.syntax, frozen.syntaxLength, frozen.startPos, frozen.endPos);
            }
            return;
        }
        const FrozenNode syntax = syntaxText(node.syntax);
        forms.write(syntax.syntax, syntax.syntaxLength, node.startPos, node.endPos);
    });
}

// The overlay writer prints three fields of each node, so it records the finished parts of the
// tree as the parse goes.
const TreeWriter programTreeWriter{printTree, &frozenRunRecorder};
