// A set of terminal symbols, as a bit vector sized for the grammar's terminal count.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace lalrgen {

class TerminalSet {
public:
    TerminalSet() = default;
    explicit TerminalSet(int terminalCount) : words_((terminalCount + 63) / 64, 0) {}

    void insert(int terminal) { words_[terminal / 64] |= bit(terminal); }
    bool contains(int terminal) const { return (words_[terminal / 64] & bit(terminal)) != 0; }

    // Adds every member of `other`; returns whether anything was new.
    bool unionWith(const TerminalSet& other) {
        bool grew = false;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::uint64_t merged = words_[i] | other.words_[i];
            grew = grew || merged != words_[i];
            words_[i] = merged;
        }
        return grew;
    }

    int size() const {
        int count = 0;
        for (std::uint64_t word : words_) count += std::popcount(word);
        return count;
    }

    bool operator==(const TerminalSet&) const = default;

private:
    static std::uint64_t bit(int terminal) { return std::uint64_t{1} << (terminal % 64); }
    std::vector<std::uint64_t> words_;
};

}  // namespace lalrgen
