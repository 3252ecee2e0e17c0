// The README's table of the `aldor-syntax` categories against the tree-building actions: every
// action of a rule that a file can make the parser reduce runs on placeholder values, and the
// syntax texts that it leaves on nodes the overlay writer prints must be the table's first column,
// so that an action that gains, drops or renames a category cannot leave the table behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "grammar_sentences.h"
#include "parse_run.h"
#include "parser_tables.h"
#include "placeholder_action.h"
#include "table_grammar.h"
#include "tree_walk.h"

namespace {

// The syntax text of the placeholder values, which no action writes.
constexpr const char* kPlaceholder = "placeholder";

// The categories in the first column of the README's `| category | marks |` table.
std::set<std::string> readmeCategories(const std::string& readme, std::string& problems) {
    std::set<std::string> categories;
    std::size_t at = readme.find("\n| category | marks |\n");
    if (at == std::string::npos) {
        problems += "\n  the README has no \"| category | marks |\" table";
        return categories;
    }
    at = readme.find('\n', at + 1) + 1;  // past the header line
    at = readme.find('\n', at) + 1;      // past the separator line
    for (std::size_t end; at < readme.size() && readme[at] == '|'; at = end + 1) {
        end = readme.find('\n', at);
        if (end == std::string::npos) end = readme.size();
        const std::string_view row(readme.data() + at, end - at);
        // The first column holds one category in backticks and nothing else.
        const std::size_t bar = row.find('|', 1);
        std::string_view cell = row.substr(1, bar == std::string_view::npos ? 0 : bar - 1);
        cell.remove_prefix(std::min(cell.find_first_not_of(' '), cell.size()));
        cell.remove_suffix(cell.size() - std::min(cell.find_last_not_of(' ') + 1, cell.size()));
        if (cell.size() < 3 || !cell.starts_with('`') || !cell.ends_with('`') ||
            cell.substr(1, cell.size() - 2).find('`') != std::string_view::npos) {
            problems += "\n  a row whose first column is not one category in backticks: " + std::string(row);
            continue;
        }
        const std::string category(cell.substr(1, cell.size() - 2));
        if (!categories.insert(category).second) problems += "\n  a category with two rows: " + category;
    }
    return categories;
}

bool isPlaceholder(const treeNode& node) { return node.syntax == kPlaceholder; }

// What one rule's action does to placeholder values: the syntax texts of the printed nodes it
// leaves below its result (the result marked apart), and which values stay in the result with
// their syntax untouched.
struct ActionOutcome {
    std::vector<std::string> resultCategories;  // on the result itself
    std::vector<std::string> innerCategories;   // on other nodes below the result
    std::vector<bool> valueKept;                // per right-hand symbol: still below the result, unrelabelled
    std::vector<bool> valueIsResult;            // per right-hand symbol: passed on as the result
};

ActionOutcome runAction(int rule) {
    const int length = yyr2[rule];
    const PlaceholderRun run = runOnPlaceholders(rule, kPlaceholder);
    const std::vector<treeNode*>& values = run.values;
    const std::vector<bool>& placeholder = run.placeholder;
    treeNode* const result = run.result;

    ActionOutcome outcome;
    outcome.valueKept.assign(values.size(), false);
    outcome.valueIsResult.assign(values.size(), false);
    walkTreeNodes(result, [&](const treeNode& node) {
        for (int i = 0; i < length; ++i)
            if (placeholder[i] && &node == values[i] && isPlaceholder(node)) outcome.valueKept[i] = true;
        if (node.kind == TempNode || node.syntax == nullptr || isPlaceholder(node)) return;
        (&node == result ? outcome.resultCategories : outcome.innerCategories).push_back(node.syntax);
    });
    for (int i = 0; i < length; ++i) outcome.valueIsResult[i] = placeholder[i] && values[i] == result;
    treeResetForTests();
    return outcome;
}

// The categories that a printed node can carry. A node made or relabelled by a rule keeps its
// syntax text into the finished tree unless every rule that takes the value of the rule's left
// side relabels it: the binding operator's leaf, for one, is always renamed by the binding that
// takes it over. So the symbols whose values reach the tree with their syntax are found from the
// start symbol down, over the values that a rule keeps: as its result (when its own left side
// reaches the tree) or as a node below it.
std::set<std::string> printableCategories(const std::vector<int>& rules) {
    std::map<int, ActionOutcome> outcomes;
    for (const int rule : rules) outcomes.emplace(rule, runAction(rule));

    std::set<int> reaching{rightSymbol(1, 0)};  // the start symbol, whose node is the root
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [rule, outcome] : outcomes)
            for (int i = 0; i < yyr2[rule]; ++i)
                if (outcome.valueKept[i] && (!outcome.valueIsResult[i] || reaching.count(leftSide(rule))))
                    grew |= reaching.insert(rightSymbol(rule, i)).second;
    }
    std::set<std::string> categories;
    for (const auto& [rule, outcome] : outcomes) {
        categories.insert(outcome.innerCategories.begin(), outcome.innerCategories.end());
        if (reaching.count(leftSide(rule)))
            categories.insert(outcome.resultCategories.begin(), outcome.resultCategories.end());
    }
    return categories;
}

std::string listed(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += " " + name;
    return text;
}

}  // namespace

TEST(OverlayCategories, TheReadmeTableNamesExactlyThePrintableCategories) {
    const GrammarSentences grammar = tableGrammar();
    ASSERT_TRUE(numbersRulesAsTheTables(grammar));
    // Only the rules that a file can make the parser reduce: the piled-block rules need layout
    // tokens, which the scanner never returns, so what only they make is never printed.
    const std::set<std::string> fromActions = printableCategories(grammar.derivableRules());
    ASSERT_FALSE(fromActions.empty());

    std::string problems;
    const std::set<std::string> inTable = readmeCategories(readFile(ALDOR_README_FILE), problems);
    std::set<std::string> missing;
    std::set<std::string> extra;
    for (const std::string& category : fromActions)
        if (!inTable.count(category)) missing.insert(category);
    for (const std::string& category : inTable)
        if (!fromActions.count(category)) extra.insert(category);
    if (!missing.empty()) problems += "\n  categories that the actions give and the table lacks:" + listed(missing);
    if (!extra.empty()) problems += "\n  rows for categories that no printed node carries:" + listed(extra);
    EXPECT_TRUE(problems.empty()) << ALDOR_README_FILE << ":" << problems;
}
