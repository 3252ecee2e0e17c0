// The syntax tree of one lexical pattern, and the parser of the pattern notation.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace lexgen {

// A set of byte values 0x00..0xFF.
using ByteSet = std::bitset<256>;

enum class NodeKind {
    Bytes,     // one byte out of `bytes`
    Concat,    // `left` then `right`
    Alt,       // `left` or `right`
    Star,      // any number of `left`
    Plus,      // at least one `left`
    Optional,  // at most one `left`
};

struct PatternNode {
    NodeKind kind;
    ByteSet bytes;  // Bytes only
    int left = -1;
    int right = -1;
};

// Nodes live in one vector and refer to each other by index; `root` is the whole pattern.
struct Pattern {
    std::vector<PatternNode> nodes;
    int root = -1;
};

// How the text of a pattern is read.
enum class PatternForm {
    Regular,  // the pattern notation: sets, repetition, alternation, grouping, escapes
    Text,     // every byte stands for itself
};

struct PatternParse {
    Pattern pattern;
    std::string error;  // empty when the text was a well-formed pattern
};

// Parses `text` in the given form. ASCII letters stand for both of their cases, in sets too.
PatternParse parsePattern(std::string_view text, PatternForm form);

// Does the pattern match the empty text?
bool matchesEmpty(const Pattern& pattern, int node);
inline bool matchesEmpty(const Pattern& pattern) { return matchesEmpty(pattern, pattern.root); }

}  // namespace lexgen
