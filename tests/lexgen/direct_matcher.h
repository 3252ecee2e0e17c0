// Test oracle: longest-match rule choice computed straight from the parsed patterns, without the
// automaton. A pattern is simulated over sets of input positions (bit i = "i bytes matched").
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pattern.h"
#include "rules_file.h"
#include "table_scanner.h"

namespace direct {

using PositionSet = std::uint64_t;  // prefixes of up to 63 bytes
inline constexpr std::size_t kMaxPrefix = 63;

// The ends of all matches of `node` that start at one of `starts`, over `input`.
inline PositionSet ends(const lexgen::Pattern& p, int node, std::string_view input, PositionSet starts) {
    if (starts == 0) return 0;
    const lexgen::PatternNode& n = p.nodes[node];
    switch (n.kind) {
        case lexgen::NodeKind::Bytes: {
            PositionSet out = 0;
            std::size_t limit = input.size() < kMaxPrefix ? input.size() : kMaxPrefix;
            for (std::size_t i = 0; i < limit; ++i) {
                if (!(starts >> i & 1)) continue;
                auto byte = static_cast<unsigned char>(input[i]);
                if (n.bytes[byte == 0 ? 1 : byte]) out |= PositionSet{1} << (i + 1);  // NUL reads as 0x01
            }
            return out;
        }
        case lexgen::NodeKind::Concat: return ends(p, n.right, input, ends(p, n.left, input, starts));
        case lexgen::NodeKind::Alt: return ends(p, n.left, input, starts) | ends(p, n.right, input, starts);
        case lexgen::NodeKind::Optional: return starts | ends(p, n.left, input, starts);
        case lexgen::NodeKind::Star:
        case lexgen::NodeKind::Plus: {
            PositionSet reached = n.kind == lexgen::NodeKind::Star ? starts : 0;
            PositionSet frontier = starts;
            for (;;) {
                PositionSet step = ends(p, n.left, input, frontier);
                PositionSet fresh = step & ~reached;
                if (fresh == 0) break;
                reached |= fresh;
                frontier = fresh;
            }
            return reached;
        }
    }
    return 0;
}

// The longest prefix of `input` that `pattern` matches whole, or -1.
inline int longestPrefix(const lexgen::Pattern& pattern, std::string_view input) {
    PositionSet e = ends(pattern, pattern.root, input, 1);
    e &= ~PositionSet{1};  // no rule matches the empty text
    if (e == 0) return -1;
    int longest = 63;
    while (!(e >> longest & 1)) --longest;
    return longest;
}

// The bytes that can begin a match of `node`, or `nullable` set when it can match the empty text.
inline lexgen::ByteSet firstBytes(const lexgen::Pattern& p, int node, bool& nullable) {
    const lexgen::PatternNode& n = p.nodes[node];
    bool leftNullable = false, rightNullable = false;
    lexgen::ByteSet bytes;
    switch (n.kind) {
        case lexgen::NodeKind::Bytes: nullable = false; return n.bytes;
        case lexgen::NodeKind::Concat:
            bytes = firstBytes(p, n.left, leftNullable);
            if (leftNullable) bytes |= firstBytes(p, n.right, rightNullable);
            nullable = leftNullable && rightNullable;
            return bytes;
        case lexgen::NodeKind::Alt:
            bytes = firstBytes(p, n.left, leftNullable) | firstBytes(p, n.right, rightNullable);
            nullable = leftNullable || rightNullable;
            return bytes;
        case lexgen::NodeKind::Plus:
            bytes = firstBytes(p, n.left, nullable);
            return bytes;
        case lexgen::NodeKind::Star:
        case lexgen::NodeKind::Optional:
            bytes = firstBytes(p, n.left, nullable);
            nullable = true;
            return bytes;
    }
    return bytes;
}

// Longest-match rule choice over a rule set: the longest match, the lowest rule on equal length,
// else the default rule R+1 with one byte.
class Search {
public:
    explicit Search(const std::vector<lexgen::LexRule>& rules) : rules_(rules) {
        for (const lexgen::LexRule& rule : rules) {
            bool nullable = false;
            firstBytes_.push_back(firstBytes(rule.pattern, rule.pattern.root, nullable));
        }
    }

    // The match at the front of a non-empty `input`.
    LexMatch firstMatch(std::string_view input) const {
        auto front = static_cast<unsigned char>(input[0]);
        if (front == 0) front = 1;  // NUL reads as 0x01
        int bestRule = 0;
        int bestLength = 0;
        for (std::size_t i = 0; i < rules_.size(); ++i) {
            if (!firstBytes_[i][front]) continue;  // cannot match any prefix
            int length = longestPrefix(rules_[i].pattern, input);
            if (length > bestLength) {
                bestLength = length;
                bestRule = rules_[i].number;
            }
        }
        if (bestRule == 0) return {static_cast<int>(rules_.size()) + 1, std::string(input.substr(0, 1))};
        return {bestRule, std::string(input.substr(0, bestLength))};
    }

    // The tokenisation of the whole input.
    std::vector<LexMatch> scanAll(std::string_view input) const {
        std::vector<LexMatch> matches;
        for (std::size_t pos = 0; pos < input.size();) {
            matches.push_back(firstMatch(input.substr(pos)));
            pos += matches.back().text.size();
        }
        return matches;
    }

private:
    const std::vector<lexgen::LexRule>& rules_;
    std::vector<lexgen::ByteSet> firstBytes_;
};

}  // namespace direct
