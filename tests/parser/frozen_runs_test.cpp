// syntax_overlays records finished subtrees while it parses and recycles their nodes. Whatever
// the point where that happens, the forms must be the ones the whole tree gives: each input is
// written with freezing off, at every chance, and at a few intervals between, and compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "expected_outputs.h"
#include "frozen_runs.h"
#include "grammar_sentences.h"
#include "overlay_writer.h"
#include "parse_run.h"
#include "parser_tables.h"
#include "parsing_scanner.h"
#include "table_grammar.h"
#include "tree.h"

namespace fs = std::filesystem;

namespace {

// The parser's messages and the forms, with freezing at `interval` (0: never).
std::string overlaysOf(const std::string& input, std::int64_t interval, yypos_t firstPosition = 1,
                       long failChunk = 0) {
    frozenRunsSetIntervalForTests(interval);
    frozenRunsFailChunkAllocationAfter(failChunk);
    resetParsingScanner();
    init_p = firstPosition;
    savedTree = nullptr;
    YY_BUFFER_STATE buffer = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    const CapturedOutput captured = captureOutput([] {
        yyparse(programTreeWriter.finishedSubtrees);
        token_pos = 0;
        printTree(savedTree, "dir/\"t\".as");
    });
    yy_delete_buffer(buffer);
    frozenRunsResetForTests();
    treeResetForTests();
    return captured.out;
}

// Equal outputs, or where they first differ (the outputs themselves can be megabytes long).
::testing::AssertionResult sameForms(const std::string& frozen, const std::string& whole) {
    if (frozen == whole) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < frozen.size() && at < whole.size() && frozen[at] == whole[at]) ++at;
    return ::testing::AssertionFailure() << "outputs of " << frozen.size() << " and " << whole.size()
                                         << " bytes differ from byte " << at << ": \"" << frozen.substr(at, 80)
                                         << "\" instead of \"" << whole.substr(at, 80) << "\"";
}

void expectSameAtEveryInterval(const std::string& input, const std::string& name) {
    const std::string whole = overlaysOf(input, 0);
    for (const std::int64_t interval : {1, 2, 7, 64, 4096})
        ASSERT_TRUE(sameForms(overlaysOf(input, interval), whole)) << name << " frozen every " << interval << " nodes";
}

}  // namespace

// Every parsing fixture: declarations, documentation lists (`next` chains), operators that take
// over their operands, syntax errors after which a tree is left, empty and blank files.
TEST(FrozenRuns, FixturesGiveTheSameForms) {
    const std::vector<fs::path> inputs = filesNamed(fs::path(ALDOR_E2E_DIR), "input.as");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) expectSameAtEveryInterval(readFile(input), input.string());
}

// Sentences of the grammar reach the rules that neither the fixtures nor real files use, so an
// action that reads or writes below the values of its rule shows here as a difference.
TEST(FrozenRuns, GrammarSentencesGiveTheSameForms) {
    const std::vector<std::string> sentences = fixedSentences(ALDOR_GRAMMAR_FILE);
    ASSERT_FALSE(sentences.empty());
    for (std::size_t i = 0; i < sentences.size(); ++i)
        ASSERT_TRUE(sameForms(overlaysOf(sentences[i], 1), overlaysOf(sentences[i], 0)))
            << "sentence " << i << " frozen at every node:\n" << sentences[i];
}

// The rules that a file can make the parser reduce follow from the grammar: the rules of the
// derivations of the start symbol that use only tokens the scanner returns. The layout tokens of
// piled blocks are never scanned, which leaves out the piled-block rules and what only they reach.
// The grammar has no conflicts, so parsing such a derivation reduces each of its rules (the
// accepting rule aside, which the driver replaces by accepting); and no input can reduce any
// other rule, which checks the derivation in turn.
class RuleCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        grammar_ = new GrammarSentences(tableGrammar());
        if (grammar_->ready()) derivable_ = grammar_->derivableRules();
    }
    static void TearDownTestSuite() {
        delete grammar_;
        grammar_ = nullptr;
    }

    // The trace numbers the rules as the tables do.
    void SetUp() override { ASSERT_TRUE(numbersRulesAsTheTables(*grammar_)); }

    // Parses `input` traced and adds the rules it reduced; the parser's result.
    int reduce(const std::string& input) {
        const ParseRun run = parseText(input, true);
        treeResetForTests();
        reduced_.insert(run.reductions.begin(), run.reductions.end());
        return run.result;
    }

    // Every derivable rule was reduced, and nothing else.
    void expectEveryReducibleRule(const std::string& by) const {
        std::string missing;
        for (const int rule : derivable_)
            if (reduced_.count(rule) == 0) missing += "\n  rule " + ruleLine(rule);
        EXPECT_TRUE(missing.empty()) << "rules that " << by << " do not reduce:" << missing;
        std::string underived;
        for (const int rule : reduced_)
            if (!std::binary_search(derivable_.begin(), derivable_.end(), rule)) underived += "\n  rule " + ruleLine(rule);
        EXPECT_TRUE(underived.empty()) << "rules reduced but not found derivable:" << underived;
    }

private:
    static std::string ruleLine(int rule) { return std::to_string(rule) + ": " + grammar_->ruleText(rule); }

    static GrammarSentences* grammar_;
    static std::vector<int> derivable_;
    std::set<int> reduced_;
};

GrammarSentences* RuleCoverage::grammar_ = nullptr;
std::vector<int> RuleCoverage::derivable_;

// The fixtures and the sentences together reduce every rule that a file can make the parser
// reduce, so the frozen-run tests above run every action.
TEST_F(RuleCoverage, SentencesAndFixturesReduceEveryReducibleRule) {
    const std::vector<fs::path> fixtures = filesNamed(fs::path(ALDOR_E2E_DIR), "input.as");
    ASSERT_FALSE(fixtures.empty());
    for (const fs::path& input : fixtures) reduce(readFile(input));
    const std::vector<std::string> sentences = fixedSentences(ALDOR_GRAMMAR_FILE);
    for (std::size_t i = 0; i < sentences.size(); ++i)
        ASSERT_EQ(reduce(sentences[i]), 0) << "sentence " << i << " is refused:\n" << sentences[i];
    expectEveryReducibleRule("no fixture and no sentence");
}

// An action's fault shows only in a printed tree: the sentences above compare two trees that the
// same actions built. So the end-to-end cases with an expected output pin every rule's tree, for
// each parsing program, and a rule added without a pinned output fails here. That what each rule
// writes is also printed, not overwritten by a later rule, row_coverage_test checks.
TEST_F(RuleCoverage, TreeDumpExpectedOutputsReduceEveryReducibleRule) {
    for (const fs::path& input : expectedOutputInputs("tree_dump")) reduce(readFile(input));
    expectEveryReducibleRule("the tree_dump cases with an expected output");
}

TEST_F(RuleCoverage, SyntaxOverlaysExpectedOutputsReduceEveryReducibleRule) {
    for (const fs::path& input : expectedOutputInputs("syntax_overlays")) reduce(readFile(input));
    expectEveryReducibleRule("the syntax_overlays cases with an expected output");
}

TEST(FrozenRuns, CorpusGivesTheSameForms) {
    const fs::path folder(ALDOR_CORPUS_DEFAULT);
    if (!fs::is_directory(folder)) GTEST_SKIP() << "corpus folder " << folder << " is absent";
    for (const fs::path& file : filesNamed(folder, ""))
        if (file.extension() == ".as") expectSameAtEveryInterval(readFile(file), file.string());
}

// Runs longer than a storage chunk go on in the next one, runs refer to earlier runs hundreds deep,
// documentation lists keep their `next` chains; positions past 2^32 keep every digit.
std::string longFile() {
    std::string input = "-- a long file\n";
    for (int i = 0; i < 60000; ++i) {
        const std::string n = std::to_string(i);
        if (i % 3 == 0) input += "-- f" + n + " scales\n-- its argument\n";
        input += "define f" + n + "(x: Integer): Integer == x * (x + " + n + ");\n";
        if (i % 5 == 0) input += "++ f" + n + " is pure\n++ and total\n";
    }
    return input;
}

TEST(FrozenRuns, LongFilesAndLargePositions) {
    const std::string input = longFile();
    const std::string whole = overlaysOf(input, 0);
    EXPECT_TRUE(sameForms(overlaysOf(input, 1), whole));
    EXPECT_TRUE(sameForms(overlaysOf(input, 4096), whole));

    const yypos_t far = (yypos_t{1} << 40) + 5;
    const std::string farWhole = overlaysOf(input, 0, far);
    EXPECT_NE(farWhole.find("(make-overlay 1099511627781 "), std::string::npos);
    EXPECT_TRUE(sameForms(overlaysOf(input, 3, far), farWhole));
}

// Without memory for more runs the parse keeps the rest of its tree whole: nothing is lost.
TEST(FrozenRuns, RunStorageThatCannotGrow) {
    const std::string input = longFile();
    const std::string whole = overlaysOf(input, 0);
    for (const long failing : {1, 2, 5})
        EXPECT_TRUE(sameForms(overlaysOf(input, 4096, 1, failing), whole)) << "chunk " << failing << " failing";
}
