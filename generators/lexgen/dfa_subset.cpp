// Subset construction: each DFA state is the set of NFA positions that read the last byte.
#include <algorithm>
#include <deque>
#include <map>

#include "dfa.h"

namespace lexgen {

// Builds the deterministic automaton by working through a queue of position sets, starting from
// the start and dead states. For each class it collects the positions reachable from the current
// set that accept the class's byte, and stateOf finds or creates the state for that set. New
// states join the queue, so the loop ends once no unseen set turns up. The index, sets, accept and
// next containers grow together and share state numbers.
Dfa buildDfa(const PositionNfa& nfa, const ByteClasses& classes) {
    Dfa dfa;
    dfa.classCount = classes.count;

    // The start state reads through `first`; it is keyed apart from every set of positions.
    const std::vector<int> startKey{-1};
    const std::vector<int> deadKey{};
    std::map<std::vector<int>, int> index;
    std::vector<std::vector<int>> sets;
    std::deque<int> pending;

    auto stateOf = [&](const std::vector<int>& set) {
        auto [it, inserted] = index.emplace(set, static_cast<int>(sets.size()));
        if (inserted) {
            sets.push_back(set);
            int accept = 0;
            for (int p : set) {
                // The start key's -1 is no position, so the start state accepts nothing.
                if (p < 0 || !nfa.positions[p].last) continue;
                int rule = nfa.positions[p].rule;
                if (accept == 0 || rule < accept) accept = rule;
            }
            dfa.accept.push_back(accept);
            dfa.next.emplace_back(classes.count, 0);
            pending.push_back(it->second);
        }
        return it->second;
    };

    dfa.start = stateOf(startKey);
    // An empty target finds this key, and having no candidates, the state leads back to itself.
    dfa.dead = stateOf(deadKey);

    while (!pending.empty()) {
        int s = pending.front();
        pending.pop_front();
        std::vector<int> candidates;
        if (sets[s] == startKey) {
            candidates = nfa.first;
        } else {
            for (int p : sets[s])
                candidates.insert(candidates.end(), nfa.positions[p].follow.begin(), nfa.positions[p].follow.end());
            // Sets are compared as vectors, so one order without duplicates is needed; otherwise
            // {2,5} and {5,2} would become two states.
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (int c = 1; c < classes.count; ++c) {
            // One byte can speak for its class because no pattern tells the class's bytes apart.
            unsigned char byte = classes.representative[c];
            std::vector<int> target;
            for (int q : candidates)
                if (nfa.positions[q].bytes[byte]) target.push_back(q);
            // This call may grow dfa.next, so it is finished before a row is indexed.
            int t = stateOf(target);
            dfa.next[s][c] = t;
        }
    }
    return dfa;
}

}  // namespace lexgen
