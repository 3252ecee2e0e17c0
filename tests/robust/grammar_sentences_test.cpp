// Random sentences of the grammar through all three programs: the parsers must accept every one
// (or refuse it only for the depth of their stack), and both tree writers must agree on the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "face_triples_check.h"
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

// Runs the program and returns its output, or an empty text with `why` set when the run failed.
std::string outputOf(const std::string& program, const std::string& file, std::string& why) {
    CollectingSink sink;
    const ChildResult result = runChild(program, file, sink);
    if (!result.exited || result.status != 0 || !result.standardError.empty()) why = program + ": " + result.describe();
    return sink.text;
}

std::vector<OverlayForm> formsOf(const std::string& output, const std::string& file) {
    std::vector<OverlayForm> forms;
    checkOverlayForms(splitParsingOutput(output).report, file, &forms);
    return forms;
}

// Blanks before a sentence move every position by their number and change nothing else, however
// the refills fall; and the parsing programs count positions as token_faces does, so every
// identifier and literal node covers the range of a triple (unless token_faces copied a `.`
// through, which the parsing scanner counts as a token).
TEST_F(GrammarSentencesRun, PositionsShiftWithLeadingBlanksAndMatchTokenFaces) {
    constexpr std::int64_t kBlanks = 8190;  // beyond the first read of 8192 bytes with most sentences
    const std::vector<std::string> some(files.begin(), files.begin() + 300);
    std::atomic<int> matchedWithTriples{0};
    const std::vector<std::string> failures =
        runOverFiles(kSyntaxOverlays, some, [&](const std::string& file, const std::string& output) -> std::string {
            const std::vector<OverlayForm> forms = formsOf(output, file);
            const std::string padded = file + ".padded.as";
            writeFile(padded, std::string(kBlanks, ' ') + readFile(file));
            std::string why;
            const std::string paddedOutput = outputOf(kSyntaxOverlays, padded, why);
            const std::string dump = outputOf(kTreeDump, file, why);
            const std::string paddedDump = outputOf(kTreeDump, padded, why);
            const std::string faces = outputOf(kTokenFaces, file, why);
            if (!why.empty()) return why;
            if (paddedDump != dump) return "the blanks change the dump";

            // The root and the file's block start where the empty contents before the first item
            // start, which does not move; a file without tokens has no other position either.
            const bool noTokens = forms.size() == 2 && forms[0].end == 1;
            std::vector<OverlayForm> shifted = forms;
            for (std::size_t i = 0; i < shifted.size() && !noTokens; ++i) {
                if (i >= 2) shifted[i].start += kBlanks;
                shifted[i].end += kBlanks;
            }
            if (formsOf(paddedOutput, padded) != shifted) return "the blanks do not just shift the overlays";

            if (faces.find('.') != std::string::npos) return {};
            std::vector<FaceRange> ranges;
            checkFaceTriples(readFile(file), faces, &ranges);
            for (const OverlayForm& form : forms) {
                if (form.syntax != "id" && form.syntax != "literal") continue;
                const bool found = std::any_of(ranges.begin(), ranges.end(), [&](const FaceRange& r) {
                    return r.start == form.start && r.end == form.end;
                });
                if (!found)
                    return form.syntax + " node " + std::to_string(form.start) + " " + std::to_string(form.end) +
                           " covers no triple";
            }
            ++matchedWithTriples;
            return {};
        });
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << some.size() << " sentences failed";
    RecordProperty("matched_with_triples", matchedWithTriples.load());
    EXPECT_GT(matchedWithTriples.load(), 30);
}

}  // namespace
