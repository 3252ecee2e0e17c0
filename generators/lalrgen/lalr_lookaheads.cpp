// Computes the LALR(1) lookaheads by DeRemer and Pennello's relations and digraph traversal.
#include "lalr_lookaheads.h"

#include <algorithm>
#include <climits>

namespace lalrgen {
namespace {

// A transition of the automaton on a nonterminal, the unit that follow sets are attached to.
struct GotoEdge {
    int from = 0;
    int symbol = 0;
    int to = 0;
};

// Closes F over relation R: F(x) = F'(x) united with F(y) for every y that x reaches.
class Digraph {
public:
    Digraph(const std::vector<std::vector<int>>& relation, std::vector<TerminalSet>& sets)
        : relation_(relation), sets_(sets), depth_(sets.size(), 0) {}

    void run() {
        for (std::size_t x = 0; x < sets_.size(); ++x)
            if (depth_[x] == 0) traverse(static_cast<int>(x));
    }

private:
    static constexpr int kDone = INT_MAX;

    void traverse(int x) {
        stack_.push_back(x);
        const int depth = static_cast<int>(stack_.size());
        depth_[x] = depth;
        for (int y : relation_[x]) {
            if (depth_[y] == 0) traverse(y);
            depth_[x] = std::min(depth_[x], depth_[y]);
            sets_[x].unionWith(sets_[y]);
        }
        if (depth_[x] != depth) return;
        // x heads a strongly connected component: every member gets its set.
        for (;;) {
            int top = stack_.back();
            stack_.pop_back();
            depth_[top] = kDone;
            if (top == x) break;
            sets_[top] = sets_[x];
        }
    }

    const std::vector<std::vector<int>>& relation_;
    std::vector<TerminalSet>& sets_;
    std::vector<int> depth_;
    std::vector<int> stack_;
};

}  // namespace

std::vector<bool> nullableSymbols(const Grammar& grammar) {
    std::vector<bool> nullable(grammar.symbolCount(), false);
    for (bool grew = true; grew;) {
        grew = false;
        for (int r = 1; r <= grammar.ruleCount(); ++r) {
            const Rule& rule = grammar.rules[r];
            if (nullable[rule.lhs]) continue;
            if (std::all_of(rule.rhs.begin(), rule.rhs.end(), [&](int s) { return nullable[s]; }))
                nullable[rule.lhs] = grew = true;
        }
    }
    return nullable;
}

Lookaheads computeLookaheads(const Grammar& grammar, const Automaton& automaton) {
    const std::vector<bool> nullable = nullableSymbols(grammar);
    const int terminals = grammar.terminalCount;

    std::vector<GotoEdge> edges;
    std::vector<std::vector<int>> edgeOf(automaton.stateCount(), std::vector<int>(grammar.symbolCount(), -1));
    for (int s = 0; s < automaton.stateCount(); ++s)
        for (const Transition& t : automaton.states[s].transitions)
            if (!grammar.isTerminal(t.symbol)) {
                edgeOf[s][t.symbol] = static_cast<int>(edges.size());
                edges.push_back(GotoEdge{s, t.symbol, t.target});
            }

    // Direct reads and the reads relation: tokens shifted after the transition, looking through
    // nullable nonterminals.
    std::vector<TerminalSet> follow(edges.size(), TerminalSet(terminals));
    std::vector<std::vector<int>> reads(edges.size());
    for (std::size_t e = 0; e < edges.size(); ++e)
        for (const Transition& t : automaton.states[edges[e].to].transitions) {
            if (grammar.isTerminal(t.symbol))
                follow[e].insert(t.symbol);
            else if (nullable[t.symbol])
                reads[e].push_back(edgeOf[edges[e].to][t.symbol]);
        }
    Digraph(reads, follow).run();

    // includes: (p, B) includes (p', A) when A -> beta B gamma, gamma nullable, and p' reaches p
    // on beta. lookback: the reduction of A -> omega in the state that p' reaches on omega looks
    // back to (p', A).
    std::vector<std::vector<int>> includes(edges.size());
    Lookaheads lookaheads(automaton.stateCount());
    std::vector<std::vector<std::vector<int>>> lookback(automaton.stateCount());
    for (int s = 0; s < automaton.stateCount(); ++s) {
        lookaheads[s].assign(automaton.states[s].reductions.size(), TerminalSet(terminals));
        lookback[s].resize(automaton.states[s].reductions.size());
    }
    for (std::size_t e = 0; e < edges.size(); ++e) {
        for (int r = 1; r <= grammar.ruleCount(); ++r) {
            const Rule& rule = grammar.rules[r];
            if (rule.lhs != edges[e].symbol) continue;
            int state = edges[e].from;
            for (std::size_t i = 0; i < rule.rhs.size(); ++i) {
                const int symbol = rule.rhs[i];
                if (!grammar.isTerminal(symbol) &&
                    std::all_of(rule.rhs.begin() + static_cast<long>(i) + 1, rule.rhs.end(),
                                [&](int rest) { return nullable[rest]; }))
                    includes[edgeOf[state][symbol]].push_back(static_cast<int>(e));
                state = automaton.next[state][symbol];
            }
            const std::vector<int>& reductions = automaton.states[state].reductions;
            auto slot = std::find(reductions.begin(), reductions.end(), r) - reductions.begin();
            lookback[state][slot].push_back(static_cast<int>(e));
        }
    }
    Digraph(includes, follow).run();

    for (int s = 0; s < automaton.stateCount(); ++s)
        for (std::size_t i = 0; i < lookback[s].size(); ++i)
            for (int e : lookback[s][i]) lookaheads[s][i].unionWith(follow[e]);
    return lookaheads;
}

}  // namespace lalrgen
