// State numbering and the full state-by-class transition table.
#include "scanner_tables.h"

#include <deque>
#include <limits>

namespace lexgen {

TablesResult layOutTables(const Dfa& minimal, const ByteClasses& classes, int ruleCount) {
    TablesResult result;
    ScannerTables& t = result.tables;
    const int n = static_cast<int>(minimal.accept.size());
    const int nclasses = classes.count;

    // A state is final when every byte but the end mark leads to the dead state.
    std::vector<bool> final(n, true);
    for (int s = 0; s < n; ++s)
        for (int c = 1; c < nclasses; ++c)
            if (minimal.next[s][c] != minimal.dead) final[s] = false;

    // Breadth-first order from the start state, so that the numbering does not depend on how the
    // states were found.
    std::vector<int> order;
    std::vector<bool> seen(n, false);
    std::deque<int> queue{minimal.start};
    seen[minimal.start] = true;
    while (!queue.empty()) {
        int s = queue.front();
        queue.pop_front();
        order.push_back(s);
        for (int c = 1; c < nclasses; ++c) {
            int to = minimal.next[s][c];
            if (!seen[to]) {
                seen[to] = true;
                queue.push_back(to);
            }
        }
    }

    std::vector<int> number(n, -1);
    int next = 1;
    for (int s : order)
        if (!final[s] && s != minimal.dead) number[s] = next++;
    t.lastNonfinalState = next - 1;
    for (int s : order)
        if (final[s] && s != minimal.dead) number[s] = next++;
    t.eobState = next++;
    t.jamState = next++;
    number[minimal.dead] = t.jamState;
    t.nstates = next;
    t.nclasses = nclasses;
    t.ruleCount = ruleCount;

    if (number[minimal.start] != t.startState) {
        result.error = "the start state has no transition: the rules match nothing";
        return result;
    }
    if (t.nstates > std::numeric_limits<std::uint16_t>::max() || t.eofAction() > std::numeric_limits<std::uint16_t>::max()) {
        result.error = "too many states or rules for 16-bit tables";
        return result;
    }

    for (int b = 0; b < 256; ++b) t.ec[b] = static_cast<std::uint8_t>(classes.classOf[b]);

    t.accept.assign(t.nstates, 0);
    t.nxt.assign(static_cast<std::size_t>(t.nstates) * nclasses, static_cast<std::uint16_t>(t.jamState));
    auto row = [&](int state) { return t.nxt.begin() + static_cast<std::ptrdiff_t>(state) * nclasses; };
    for (int s = 0; s < n; ++s) {
        int state = number[s];
        t.accept[state] = static_cast<std::uint16_t>(minimal.accept[s]);
        for (int c = 1; c < nclasses; ++c) row(state)[c] = static_cast<std::uint16_t>(number[minimal.next[s][c]]);
    }
    t.accept[t.eobState] = static_cast<std::uint16_t>(t.eobAction());
    // Every state but the unused row 0 runs into the end-of-buffer state on the end mark.
    for (int state = 1; state < t.nstates; ++state) row(state)[0] = static_cast<std::uint16_t>(t.eobState);
    return result;
}

TablesResult compileRules(const std::vector<LexRule>& rules) {
    std::vector<const Pattern*> patterns;
    for (const LexRule& rule : rules) patterns.push_back(&rule.pattern);
    ByteClasses classes = computeByteClasses(patterns);
    PositionNfa nfa = buildPositionNfa(rules);
    Dfa minimal = minimiseDfa(buildDfa(nfa, classes));
    return layOutTables(minimal, classes, static_cast<int>(rules.size()));
}

}  // namespace lexgen
