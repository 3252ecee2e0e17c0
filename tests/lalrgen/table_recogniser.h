// A minimal walker over the generated parser tables: token codes in, the rules reduced out.
// It follows the driver's rules (default reductions, states that reduce without reading) but
// keeps no values, so the tests can check the automaton's decisions on their own.
#pragma once

#include <vector>

#include "parser_tables.h"

struct Recognition {
    std::vector<int> reductions;  // rules in the order they were reduced
    bool accepted = false;
    int errorState = -1;          // the state that found no action, when not accepted
};

inline Recognition recognise(const std::vector<int>& codes) {
    constexpr int kNoLookahead = -1;
    constexpr int kStepLimit = 100000;  // a broken table must not hang the test
    Recognition result;
    std::vector<int> stack{0};
    std::size_t nextCode = 0;
    int lookahead = kNoLookahead;
    for (int step = 0; step < kStepLimit; ++step) {
        const int state = stack.back();
        int rule = yydefact[state];
        if (yy_needs_lookahead[state]) {
            if (lookahead == kNoLookahead) lookahead = nextCode < codes.size() ? yytranslate[codes[nextCode++]] : 0;
            const int action = yyaction[state][lookahead];
            if (action > 0) {
                if (action == YYFINAL) {
                    result.accepted = true;
                    return result;
                }
                stack.push_back(action);
                lookahead = kNoLookahead;
                continue;
            }
            if (action < 0) rule = -action;
        }
        if (rule == 0) {
            result.errorState = state;
            return result;
        }
        result.reductions.push_back(rule);
        stack.resize(stack.size() - yyr2[rule]);
        stack.push_back(yygoto[stack.back()][yyr1[rule] - YYNTOKENS]);
    }
    return result;
}
