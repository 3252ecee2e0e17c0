// Builds the LR(0) item-set states and their transitions.
#include "lr0_automaton.h"

#include <algorithm>
#include <map>

namespace lalrgen {
namespace {

// Grows the automaton from one state, the accept rule with its dot at the start. States are
// expanded in number order while new ones are appended, until a pass over them all brings no new
// kernel. A state is identified by its sorted kernel, so reaching the same kernel again leads back
// to the existing state.
class Builder {
public:
    explicit Builder(const Grammar& grammar) : grammar_(grammar), rulesOf_(grammar.symbolCount()) {
        for (int r = 1; r <= grammar.ruleCount(); ++r) rulesOf_[grammar.rules[r].lhs].push_back(r);
    }

    Automaton build() {
        const int acceptRule = 1;
        // This must come first: state 0 is the start state. No symbol leads into it, so the 0
        // passed here is only a filler.
        addState({Item{acceptRule, 0}}, 0);
        for (int s = 0; s < automaton_.stateCount(); ++s) expand(s);
        return std::move(automaton_);
    }

private:
    int symbolAfterDot(const Item& item) const {
        const std::vector<int>& rhs = grammar_.rules[item.rule].rhs;
        return item.dot < static_cast<int>(rhs.size()) ? rhs[item.dot] : -1;
    }

    std::vector<Item> closure(const std::vector<Item>& kernel) const {
        std::vector<Item> items = kernel;
        std::vector<bool> added(grammar_.symbolCount(), false);
        // Works by index because the list grows inside the loop. Each nonterminal is expanded
        // once, so left recursion such as "a: a X" ends.
        for (std::size_t i = 0; i < items.size(); ++i) {
            int symbol = symbolAfterDot(items[i]);
            if (symbol < 0 || grammar_.isTerminal(symbol) || added[symbol]) continue;
            added[symbol] = true;
            for (int rule : rulesOf_[symbol]) items.push_back(Item{rule, 0});
        }
        std::sort(items.begin(), items.end());
        return items;
    }

    int addState(std::vector<Item> kernel, int accessingSymbol) {
        std::sort(kernel.begin(), kernel.end());
        // The count before the push below is the new state's index. The map keeps its own copy of
        // the kernel, which may therefore be moved later.
        auto [found, inserted] = stateOfKernel_.try_emplace(kernel, automaton_.stateCount());
        if (!inserted) return found->second;
        State state;
        state.accessingSymbol = accessingSymbol;
        state.items = closure(kernel);
        state.kernel = std::move(kernel);
        for (const Item& item : state.items)
            if (symbolAfterDot(item) < 0) state.reductions.push_back(item.rule);
        std::sort(state.reductions.begin(), state.reductions.end());
        automaton_.states.push_back(std::move(state));
        automaton_.next.emplace_back(grammar_.symbolCount(), -1);
        return found->second;
    }

    void expand(int s) {
        // All kernels are gathered before any state is added, since addState can reallocate the
        // states and invalidate the items being read. The symbol order also keeps state numbers
        // reproducible.
        std::map<int, std::vector<Item>> kernels;  // ordered by symbol number
        for (const Item& item : automaton_.states[s].items) {
            int symbol = symbolAfterDot(item);
            if (symbol >= 0) kernels[symbol].push_back(Item{item.rule, item.dot + 1});
        }
        for (auto& [symbol, kernel] : kernels) {
            int target = addState(std::move(kernel), symbol);
            automaton_.states[s].transitions.push_back(Transition{symbol, target});
            automaton_.next[s][symbol] = target;
        }
    }

    const Grammar& grammar_;
    std::vector<std::vector<int>> rulesOf_;
    std::map<std::vector<Item>, int> stateOfKernel_;
    Automaton automaton_;
};

}  // namespace

Automaton buildLr0(const Grammar& grammar) { return Builder(grammar).build(); }

}  // namespace lalrgen

namespace lalrgen {

// Follows the start symbol and then the end token from state 0; -1 means that there is no such
// path.
int acceptingState(const Grammar& grammar, const Automaton& automaton) {
    const int endSymbol = 0;
    int afterStart = automaton.next[0][grammar.startSymbol];
    return afterStart < 0 ? -1 : automaton.next[afterStart][endSymbol];
}

}  // namespace lalrgen
