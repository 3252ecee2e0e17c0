// Moore's partition refinement: start from the blocks of equal accepted rule, split by successors.
#include <map>

#include "dfa.h"

namespace lexgen {

// Shrinks the automaton by sorting its states into blocks and splitting these until all members of
// a block agree on the block reached for every class. The first split is by accepted rule, so
// states accepting different rules never merge. Each block then becomes one state of the result,
// and start and dead are mapped to their blocks.
Dfa minimiseDfa(const Dfa& dfa) {
    const int n = static_cast<int>(dfa.accept.size());
    std::vector<int> block(n);
    int blockCount = 0;
    {
        std::map<int, int> byAccept;
        for (int s = 0; s < n; ++s) {
            auto [it, inserted] = byAccept.emplace(dfa.accept[s], static_cast<int>(byAccept.size()));
            block[s] = it->second;
        }
        blockCount = static_cast<int>(byAccept.size());
    }

    for (;;) {
        std::map<std::vector<int>, int> bySignature;
        std::vector<int> refined(n);
        for (int s = 0; s < n; ++s) {
            // The state's own block leads the signature, so a round can split blocks but never
            // join them.
            std::vector<int> signature{block[s]};
            for (int c = 1; c < dfa.classCount; ++c) signature.push_back(block[dfa.next[s][c]]);
            auto [it, inserted] = bySignature.emplace(std::move(signature), static_cast<int>(bySignature.size()));
            refined[s] = it->second;
        }
        int refinedCount = static_cast<int>(bySignature.size());
        block = std::move(refined);
        // As blocks only split, an unchanged count means an unchanged partition.
        if (refinedCount == blockCount) break;
        blockCount = refinedCount;
    }

    Dfa minimal;
    minimal.classCount = dfa.classCount;
    minimal.next.assign(blockCount, std::vector<int>(dfa.classCount, 0));
    minimal.accept.assign(blockCount, 0);
    for (int s = 0; s < n; ++s) {
        // Members of a block agree on these values, so repeated writes store the same thing.
        minimal.accept[block[s]] = dfa.accept[s];
        for (int c = 1; c < dfa.classCount; ++c) minimal.next[block[s]][c] = block[dfa.next[s][c]];
    }
    minimal.start = block[dfa.start];
    minimal.dead = block[dfa.dead];
    return minimal;
}

}  // namespace lexgen
