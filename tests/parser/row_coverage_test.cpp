// What each row of the tree-building actions writes into a field that a parsing program prints
// must reach some expected output of that program: for tree_dump a node's kind and sub-kind or its
// token, for syntax_overlays its category. Reducing a rule is not enough: in `a >= b` the infix
// rule takes over the node that the `>=` row made and gives it its own category, so only `>=`
// before an operand or alone shows the `>=` row's category. The test copy of the parser tags every
// node with the rules that wrote its printed fields (row_tags.h); the trees of a program's
// expected-output cases give the rows that it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "expected_outputs.h"
#include "grammar_sentences.h"
#include "parse_run.h"
#include "parser_tables.h"
#include "placeholder_action.h"
#include "row_tags.h"
#include "table_grammar.h"
#include "tree_walk.h"

namespace {

struct Program {
    const char* name;
    std::vector<TaggedField> printed;  // the fields that its writer prints of each node
};

// The program's name where a message shows the parameter.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program kPrograms[] = {
    {"tree_dump", {TaggedField::Shape, TaggedField::Token}},
    {"syntax_overlays", {TaggedField::Syntax}},
};

// Rows that write a field the program prints, and whose write no file can bring to its output.
struct NeverPrinted {
    std::string_view program;
    std::string_view rule;
    const char* reason;
};

constexpr const char* kRenamedByBinding = "the binding rule that takes the leaf over gives it its own category";

constexpr NeverPrinted kNeverPrinted[] = {
    {"syntax_overlays", "zem_Binding_Symbol: IS_ASSIGNED", kRenamedByBinding},
    {"syntax_overlays", "zem_Binding_Symbol: VERY_EQUAL", kRenamedByBinding},
    {"syntax_overlays", "zem_Binding_Symbol: MACRO_IS", kRenamedByBinding},
    {"syntax_overlays", "zem_Binding_Symbol: FUN_ARROW", kRenamedByBinding},
};

// Visits the rule of each tag under `root` that `program` prints: the tags of the fields it prints,
// on the nodes it prints.
template <class Visit>
void forPrintedTags(const Program& program, treeNode* root, Visit&& visit) {
    walkTreeNodes(root, [&](const treeNode& node) {
        if (node.kind == TempNode) return;  // grouping nodes print nothing
        for (const TaggedField field : program.printed)
            if (const int rule = rowTagOf(&node, field)) visit(rule);
    });
}

void releaseTree() {
    treeResetForTests();
    rowTagsReset();
}

std::set<int> rowsPrintedByCases(const Program& program) {
    std::set<int> rows;
    for (const std::filesystem::path& input : expectedOutputInputs(program.name)) {
        forPrintedTags(program, parseText(readFile(input)).root, [&](int rule) { rows.insert(rule); });
        releaseTree();
    }
    return rows;
}

// Whether the action of `rule` writes a field that `program` prints, into a node that it prints,
// whatever values the rule gets: rows that pass a value on, yield null, only link values or make
// grouping nodes write none.
bool writesPrintedField(const Program& program, int rule) {
    bool writes = false;
    forPrintedTags(program, runOnPlaceholders(rule, "placeholder").result,
                   [&](int tagged) { writes |= tagged == rule; });
    releaseTree();
    return writes;
}

int ruleNamed(std::string_view text) {
    for (int rule = 1; rule <= YYNRULES; ++rule)
        if (yyrule_text[rule] == text) return rule;
    return 0;
}

std::string ruleLine(int rule) { return "\n  rule " + std::to_string(rule) + ": " + yyrule_text[rule]; }

class RowCoverage : public ::testing::TestWithParam<Program> {};

}  // namespace

// Every reducible rule's writes reach the program's expected outputs, or the rule is listed above
// with the reason why no file can print them; a listed rule that is printed after all, or that
// writes nothing printed, is a stale entry.
TEST_P(RowCoverage, ExpectedOutputsPrintWhatEveryRowWrites) {
    const Program& program = GetParam();
    const GrammarSentences grammar = tableGrammar();
    ASSERT_TRUE(numbersRulesAsTheTables(grammar));
    const std::vector<int> reducible = grammar.derivableRules();
    const std::set<int> printed = rowsPrintedByCases(program);

    std::string problems;
    std::set<int> listed;
    for (const NeverPrinted& entry : kNeverPrinted) {
        if (entry.program != program.name) continue;
        const int rule = ruleNamed(entry.rule);
        if (rule == 0) {
            problems += "\n  a listed row names no rule: " + std::string(entry.rule);
        } else if (!std::binary_search(reducible.begin(), reducible.end(), rule)) {
            problems += ruleLine(rule) + " is never reduced, though listed: " + entry.reason;
        } else if (printed.count(rule)) {
            problems += ruleLine(rule) + " is printed, though listed: " + entry.reason;
        } else if (!writesPrintedField(program, rule)) {
            problems += ruleLine(rule) + " writes nothing printed, though listed: " + entry.reason;
        }
        listed.insert(rule);
    }
    // The piled-block rules need layout tokens, which the scanner never returns: no file reduces them.
    for (const int rule : reducible)
        if (!listed.count(rule) && !printed.count(rule) && writesPrintedField(program, rule))
            problems += ruleLine(rule) + " writes what no expected output prints (a case should print it)";
    EXPECT_TRUE(problems.empty()) << "rows of " << program.name << ":" << problems;
}

INSTANTIATE_TEST_SUITE_P(ParsingPrograms, RowCoverage, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& program) {
                             return std::string(program.param.name);
                         });
