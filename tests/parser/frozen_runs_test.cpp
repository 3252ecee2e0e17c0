// syntax_overlays records finished subtrees while it parses and recycles their nodes. Whatever
// the point where that happens, the forms must be the ones the whole tree gives: each input is
// written with freezing off, at every chance, and at a few intervals between, and compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frozen_runs.h"
#include "overlay_writer.h"
#include "parse_run.h"
#include "parsing_scanner.h"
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

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> filesNamed(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && (name.empty() || entry.path().filename() == name)) found.push_back(entry.path());
    return found;
}

}  // namespace

// Every parsing fixture: declarations, documentation lists (`next` chains), operators that take
// over their operands, syntax errors after which a tree is left, empty and blank files.
TEST(FrozenRuns, FixturesGiveTheSameForms) {
    const std::vector<fs::path> inputs = filesNamed(fs::path(ALDOR_E2E_DIR), "input.as");
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) expectSameAtEveryInterval(readFile(input), input.string());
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
