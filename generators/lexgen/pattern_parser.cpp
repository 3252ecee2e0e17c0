// Recursive-descent parser of the pattern notation, building a Pattern tree.
#include "pattern.h"

namespace lexgen {
namespace {

// Adds `byte`, and its other case when it is an ASCII letter (bytes 0x80..0xFF are never letters).
void addFolded(ByteSet& set, unsigned char byte) {
    set.set(byte);
    if (byte >= 'a' && byte <= 'z') set.set(byte - 'a' + 'A');
    if (byte >= 'A' && byte <= 'Z') set.set(byte - 'A' + 'a');
}

// The byte that `\c` stands for.
unsigned char escaped(unsigned char c) {
    switch (c) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        // Any other byte loses its special meaning, so \* is a star and \d is merely the letter d.
        default: return c;
    }
}

// Each parse method reads forward from pos_, appends nodes to pattern_ and returns the index of
// its subtree's root. After a failure error_ is set and returned indexes mean nothing, so loops
// and callers test error_ before going on.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    PatternParse parseWhole() {
        PatternParse result;
        int root = parseAlternation();
        // The top-level alternation also stops at a ')' that no group has opened, which leaves
        // text unread.
        if (error_.empty() && pos_ < text_.size()) fail(text_[pos_] == ')' ? "unbalanced ')'" : "unexpected character");
        if (!error_.empty()) {
            result.error = error_;
            return result;
        }
        pattern_.root = root;
        result.pattern = std::move(pattern_);
        return result;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    Pattern pattern_;
    std::string error_;

    bool atEnd() const { return pos_ >= text_.size(); }
    // Call this only when atEnd() is false. The cast keeps bytes from 0x80 up from turning
    // negative.
    unsigned char peek() const { return static_cast<unsigned char>(text_[pos_]); }

    // Keeps only the first error, with a column counted from 1, and returns -1 so that callers can
    // pass it on as a node.
    int fail(const std::string& message) {
        if (error_.empty()) error_ = message + " at column " + std::to_string(pos_ + 1);
        return -1;
    }

    // Children are added before their parents, and indexes stay valid when the vector reallocates.
    int add(PatternNode node) {
        pattern_.nodes.push_back(node);
        return static_cast<int>(pattern_.nodes.size()) - 1;
    }
    int addBytes(const ByteSet& bytes) { return add({NodeKind::Bytes, bytes}); }
    int addPair(NodeKind kind, int left, int right) { return add({kind, {}, left, right}); }

    // alternation := concatenation ('|' concatenation)*
    int parseAlternation() {
        int node = parseConcatenation();
        while (error_.empty() && !atEnd() && peek() == '|') {
            ++pos_;
            int right = parseConcatenation();
            // Groups to the left: a|b|c becomes Alt(Alt(a,b),c).
            node = addPair(NodeKind::Alt, node, right);
        }
        return node;
    }

    // concatenation := repetition+, up to '|', ')' or the end
    int parseConcatenation() {
        int node = -1;
        while (error_.empty() && !atEnd() && peek() != '|' && peek() != ')') {
            int item = parseRepetition();
            node = node < 0 ? item : addPair(NodeKind::Concat, node, item);
        }
        // Reached for "a||b", "|a" and "()", where no atom stands between the delimiters.
        if (error_.empty() && node < 0) return fail("empty alternative");
        return node;
    }

    // repetition := atom ('*' | '+' | '?')*
    int parseRepetition() {
        int node = parseAtom();
        while (error_.empty() && !atEnd()) {
            NodeKind kind;
            switch (peek()) {
                case '*': kind = NodeKind::Star; break;
                case '+': kind = NodeKind::Plus; break;
                case '?': kind = NodeKind::Optional; break;
                default: return node;
            }
            ++pos_;
            // Suffixes nest, so "a+?" is Optional(Plus(a)), not a lazy repetition.
            node = addPair(kind, node, -1);
        }
        return node;
    }

    // atom := '(' alternation ')' | '[' set ']' | '\' byte | byte
    int parseAtom() {
        unsigned char c = peek();
        if (c == '*' || c == '+' || c == '?') return fail("nothing to repeat");
        if (c == '(') {
            ++pos_;
            int inner = parseAlternation();
            if (!error_.empty()) return -1;
            // Without an error the inner alternation stops only at the end or at a ')', so past
            // this test the next byte is the ')'.
            if (atEnd()) return fail("unbalanced '('");
            ++pos_;  // the ')'
            return inner;
        }
        if (c == '[') return parseSet();
        ByteSet bytes;
        // Bytes not handled above are literal, including '.', '^' and a lone ']'.
        addFolded(bytes, parseSingle());
        return error_.empty() ? addBytes(bytes) : -1;
    }

    // One byte, or a backslash and the byte that it makes literal.
    unsigned char parseSingle() {
        unsigned char c = peek();
        ++pos_;
        if (c != '\\') return c;
        if (atEnd()) {
            fail("backslash at the end of the pattern");
            return 0;
        }
        return escaped(static_cast<unsigned char>(text_[pos_++]));
    }

    // set := '[' '^'? item+ ']', item := single ('-' single)?; a '-' right before ']' is a minus.
    int parseSet() {
        ++pos_;  // the '['
        bool negated = !atEnd() && peek() == '^';
        if (negated) ++pos_;
        ByteSet bytes;
        bool empty = true;
        while (!atEnd() && peek() != ']') {
            unsigned char low = parseSingle();
            if (!error_.empty()) return -1;
            unsigned char high = low;
            // In "[a-z]" the '-' makes a range; in "[a-]" the ']' follows it, so the '-' is left
            // to be read as the next item. A leading or escaped '-' is consumed by parseSingle and
            // never reaches this test as an operator.
            if (pos_ + 1 < text_.size() && peek() == '-' && text_[pos_ + 1] != ']') {
                ++pos_;
                high = parseSingle();
                if (!error_.empty()) return -1;
                // Ends are compared before case folding, so "[a-Z]" fails: 97 is above 90.
                if (high < low) return fail("range out of order");
            }
            // The counter is wider than a byte, as an unsigned char could never exceed a high end
            // of 0xFF and the loop would not end.
            for (unsigned b = low; b <= high; ++b) addFolded(bytes, static_cast<unsigned char>(b));
            empty = false;
        }
        if (atEnd()) return fail("unbalanced '['");
        if (empty) return fail("empty set");
        ++pos_;  // the ']'
        // Flipping comes after folding, so "[^a]" excludes both 'a' and 'A'. Folding afterwards
        // would bring 'a' back through 'A'.
        if (negated) bytes.flip();
        // Only a negated set that lists every byte gets here empty.
        if (bytes.none()) return fail("set matches no byte");
        return addBytes(bytes);
    }
};

// Builds the same left-leaning Concat chain as the parser, but without any special bytes. For "ab"
// the nodes are a (0), b (1) and Concat(0,1) (2), with root 2.
PatternParse parseText(std::string_view text) {
    PatternParse result;
    if (text.empty()) {
        result.error = "empty text";
        return result;
    }
    Pattern& pattern = result.pattern;
    for (char c : text) {
        ByteSet bytes;
        addFolded(bytes, static_cast<unsigned char>(c));
        pattern.nodes.push_back({NodeKind::Bytes, bytes});
        int item = static_cast<int>(pattern.nodes.size()) - 1;
        if (pattern.root < 0) {
            pattern.root = item;
        } else {
            pattern.nodes.push_back({NodeKind::Concat, {}, pattern.root, item});
            pattern.root = static_cast<int>(pattern.nodes.size()) - 1;
        }
    }
    return result;
}

}  // namespace

PatternParse parsePattern(std::string_view text, PatternForm form) {
    if (form == PatternForm::Text) return parseText(text);
    // Handled here so that the message names the whole pattern, not an empty alternative.
    if (text.empty()) return {{}, "empty pattern"};
    return Parser(text).parseWhole();
}

// Recurses from the given node, which must be a valid index, so the root of a failed parse (-1)
// must not be passed.
bool matchesEmpty(const Pattern& pattern, int node) {
    const PatternNode& n = pattern.nodes[node];
    switch (n.kind) {
        case NodeKind::Bytes: return false;
        case NodeKind::Concat: return matchesEmpty(pattern, n.left) && matchesEmpty(pattern, n.right);
        case NodeKind::Alt: return matchesEmpty(pattern, n.left) || matchesEmpty(pattern, n.right);
        case NodeKind::Star:
        case NodeKind::Optional: return true;
        // One round is required, so "a+" cannot be empty but "(a*)+" can.
        case NodeKind::Plus: return matchesEmpty(pattern, n.left);
    }
    return false;
}

}  // namespace lexgen
