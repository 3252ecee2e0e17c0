// Glushkov construction: first, last and follow sets computed over each pattern tree.
#include "position_nfa.h"

#include <algorithm>

namespace lexgen {
namespace {

// Result for one pattern subtree: its lists hold indexes into nfa_.positions, not bytes.
struct Fragment {
    bool nullable = false;
    std::vector<int> first;
    std::vector<int> last;
};

// The two vectors must be distinct objects, since insert may not take a range from its own target.
void append(std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); }

class Builder {
public:
    explicit Builder(PositionNfa& nfa) : nfa_(nfa) {}

    // The root's nullable flag is not used: an empty match has no position to mark, and parseRules
    // refuses such patterns.
    void addRule(const Pattern& pattern, int rule) {
        Fragment f = build(pattern, pattern.root, rule);
        for (int p : f.last) nfa_.positions[p].last = true;
        append(nfa_.first, f.first);
    }

    void addPosition(const ByteSet& bytes, int rule) {
        ByteSet read = bytes;
        read.reset(0);  // a NUL of the input is read as 0x01
        nfa_.positions.push_back({read, rule, true, {}});
        nfa_.first.push_back(static_cast<int>(nfa_.positions.size()) - 1);
    }

private:
    PositionNfa& nfa_;

    // Stores indexes because positions grows during the build, which would invalidate pointers
    // into it.
    void link(const std::vector<int>& from, const std::vector<int>& to) {
        for (int p : from) append(nfa_.positions[p].follow, to);
    }

    // Works bottom-up: each node combines its children's fragments and adds follow links as it
    // goes. For a*b with a at 0 and b at 1, the star links 0 to 0 and the concatenation links 0 to
    // 1, giving first {0, 1} and last {1}.
    Fragment build(const Pattern& pattern, int index, int rule) {
        const PatternNode& node = pattern.nodes[index];
        Fragment f;
        switch (node.kind) {
            case NodeKind::Bytes: {
                ByteSet read = node.bytes;
                read.reset(0);
                nfa_.positions.push_back({read, rule, false, {}});
                int p = static_cast<int>(nfa_.positions.size()) - 1;
                f.first = f.last = {p};
                break;
            }
            case NodeKind::Concat: {
                Fragment a = build(pattern, node.left, rule);
                Fragment b = build(pattern, node.right, rule);
                link(a.last, b.first);
                f.nullable = a.nullable && b.nullable;
                f.first = a.first;
                // When the left side can be empty, a match may start in the right side; line for
                // last mirrors this.
                if (a.nullable) append(f.first, b.first);
                f.last = b.last;
                if (b.nullable) append(f.last, a.last);
                break;
            }
            case NodeKind::Alt: {
                Fragment a = build(pattern, node.left, rule);
                Fragment b = build(pattern, node.right, rule);
                f.nullable = a.nullable || b.nullable;
                f.first = a.first;
                append(f.first, b.first);
                f.last = a.last;
                append(f.last, b.last);
                break;
            }
            case NodeKind::Star:
            case NodeKind::Plus:
            case NodeKind::Optional: {
                f = build(pattern, node.left, rule);
                if (node.kind != NodeKind::Optional) link(f.last, f.first);
                // Plus keeps its child's flag, so (a?)+ stays nullable while a+ does not.
                if (node.kind != NodeKind::Plus) f.nullable = true;
                break;
            }
        }
        return f;
    }
};

void sortUnique(std::vector<int>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

PositionNfa buildPositionNfa(const std::vector<LexRule>& rules) {
    PositionNfa nfa;
    Builder builder(nfa);
    for (const LexRule& rule : rules) builder.addRule(rule.pattern, rule.number);
    ByteSet anyByte;
    anyByte.set();
    // With two rules the default gets number 3, which relies on the rules being numbered from 1
    // without gaps.
    builder.addPosition(anyByte, static_cast<int>(rules.size()) + 1);
    // Nested repeats link the same pair twice: (a+)+ gives position 0 the follow list {0, 0},
    // reduced here to {0}.
    for (NfaPosition& p : nfa.positions) sortUnique(p.follow);
    sortUnique(nfa.first);
    return nfa;
}

}  // namespace lexgen
