// Test support: one rule's tree-building action run on placeholder values, for tests that ask what
// an action writes whatever the input that reaches it.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "parser.h"
#include "parser_tables.h"

inline int leftSide(int rule) { return yyr1[rule]; }
inline int rightSymbol(int rule, int i) { return yyrhs[yyprhs[rule] + i]; }

struct PlaceholderRun {
    std::vector<treeNode*> values;  // by right-hand symbol; one entry more, so that an empty rule has some
    std::vector<bool> placeholder;  // the value is a placeholder node
    treeNode* result = nullptr;
};

// Runs the action of `rule` the way the parser would: tokens have null values, a mid-rule symbol
// a name node (which the documentation rules release), every other symbol a fresh identifier node
// whose syntax is `placeholderSyntax`; the last token's text is a word, for the rules that copy it.
// The caller releases the nodes with treeResetForTests.
inline PlaceholderRun runOnPlaceholders(int rule, const char* placeholderSyntax) {
    const int length = yyr2[rule];
    PlaceholderRun run;
    run.values.assign(static_cast<std::size_t>(length) + 1, nullptr);
    run.placeholder.assign(run.values.size(), false);
    for (int i = 0; i < length; ++i) {
        const int symbol = rightSymbol(rule, i);
        if (symbol < YYNTOKENS) continue;
        if (std::string_view(yytname[symbol]).starts_with("@")) {
            run.values[i] = newName(copyString("text"));
            continue;
        }
        run.values[i] = newExpNode(IdExp);
        run.values[i]->syntax = placeholderSyntax;
        run.placeholder[i] = true;
    }
    std::snprintf(tokenString, sizeof tokenString, "%s", "word");
    const YYLTYPE span{1, 3, 1, 9};
    run.result = yy_reduce_action(rule, run.values.data(), span);
    return run;
}
