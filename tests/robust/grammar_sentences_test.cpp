// Random sentences of the grammar through all three programs: the parsers must accept every one
// (or refuse it only for the depth of their stack), and both tree writers must agree on the tree.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_runs.h"
#include "grammar_sentences.h"
#include "parsing_output_check.h"
#include "robust_support.h"

namespace {

constexpr int kSentences = 1500;
constexpr int kMaxTokens = 300;
const std::string kOverflow = "Syntax Error: parser stack overflow At Line ";

// Label lines of a dump: every line but the text line that follows each documentation label.
std::size_t dumpNodes(std::string_view report) {
    std::size_t lines = 0;
    std::size_t documents = 0;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        const std::string_view line = report.substr(at, end - at);
        ++lines;
        if (line.ends_with("Document/Commnet: ")) ++documents;
        at = end == std::string_view::npos ? report.size() : end + 1;
    }
    return lines - documents;
}

class GrammarSentencesRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.ready());
        const GrammarSentences grammar(readFile(ALDOR_GRAMMAR_FILE), tokenLexemes());
        ASSERT_TRUE(grammar.ready()) << grammar.failure();
        std::mt19937 random(1358);
        for (int i = 0; i < kSentences; ++i) {
            const int depth = 20 + static_cast<int>(random() % 50);
            files.push_back(scratch.file("s" + std::to_string(i) + ".as", grammar.sentence(random, depth, kMaxTokens)));
        }
    }
    ScratchFolder scratch;
    std::vector<std::string> files;
};

TEST_F(GrammarSentencesRun, ParsersAcceptThemAndBothWritersShowTheSameTree) {
    std::atomic<int> overflows{0};
    const std::vector<std::string> failures =
        runOverFiles(kTreeDump, files, [&](const std::string& file, const std::string& dump) -> std::string {
            if (std::string why = checkTreeDumpRun(file, dump); !why.empty()) return why;
            const ParsingOutput dumpParts = splitParsingOutput(dump);
            if (!dumpParts.message.empty() && !dumpParts.message.starts_with(kOverflow))
                return "a sentence of the grammar is refused: " + std::string(dumpParts.message);
            if (!dumpParts.message.empty()) ++overflows;

            CollectingSink overlays;
            const ChildResult result = runChild(kSyntaxOverlays, file, overlays);
            if (!result.exited || result.status != 0 || !result.standardError.empty())
                return "syntax_overlays: " + result.describe();
            if (std::string why = checkSyntaxOverlaysRun(file, overlays.text); !why.empty()) return why;
            const ParsingOutput overlayParts = splitParsingOutput(overlays.text);
            if (overlayParts.copied != dumpParts.copied || overlayParts.message != dumpParts.message)
                return "the two parsing programs disagree before their reports";
            const std::size_t nodes = checkOverlayForms(overlayParts.report, file).nodes;
            if (nodes != dumpNodes(dumpParts.report))
                return std::to_string(nodes) + " overlays but " + std::to_string(dumpNodes(dumpParts.report)) +
                       " dump labels";
            return {};
        });
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << files.size() << " sentences failed";
    // Most sentences must get through the parse, or the test shows nothing about the tree.
    EXPECT_LT(overflows.load(), kSentences / 4);
}

TEST_F(GrammarSentencesRun, TokenFacesAccountsForEveryByte) {
    const std::vector<std::string> failures = runOverFiles(kTokenFaces, files, checkTokenFacesRun);
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << files.size() << " sentences failed";
}

}  // namespace
