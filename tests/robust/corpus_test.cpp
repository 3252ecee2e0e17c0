// Runs all three programs over every real Aldor source file of the corpus, in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "face_triples_check.h"
#include "parsing_output_check.h"
#include "robust_support.h"

namespace {

namespace fs = std::filesystem;

// The corpus folder: $ALDOR_CORPUS_DIR when set, else the folder the build was configured with.
fs::path corpusFolder() {
    if (const char* override = std::getenv("ALDOR_CORPUS_DIR"); override != nullptr && *override != '\0')
        return override;
    return ALDOR_CORPUS_DEFAULT;
}

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(corpusFolder(), error))
        if (entry.is_regular_file() && entry.path().extension() == ".as") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Checks one program's output for one file; returns an empty text when it is right.
using OutputCheck = std::function<std::string(const fs::path& file, const std::string& output)>;

std::string checkTriples(const fs::path& file, const std::string& output) {
    const FaceTriplesVerdict verdict = checkFaceTriples(readFile(file), output);
    return verdict.ok ? std::string() : verdict.failure;
}

// A parsing program prints copied bytes, at most one syntax-error line, then its report.
std::string checkDump(const fs::path&, const std::string& output) {
    const ParsingOutput parts = splitParsingOutput(output);
    if (parts.report.empty() || parts.report.starts_with("  Start Block:\n    Curly Block:\n")) return {};
    return "the dump does not begin with the two block lines";
}

std::string checkOverlays(const fs::path& file, const std::string& output) {
    const ParsingOutput parts = splitParsingOutput(output);
    const OverlayFormsVerdict verdict = checkOverlayForms(parts.report, file.string());
    return verdict.ok ? std::string() : verdict.failure;
}

// Runs the program on every file with one worker per core and reports each file that fails:
// a status other than 0, anything on standard error, or output that the check rejects.
void runOverCorpus(const std::string& program, const OutputCheck& check) {
    const fs::path folder = corpusFolder();
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "corpus folder " << folder << " is absent; set ALDOR_CORPUS_DIR to run this test";
    const std::vector<fs::path> files = corpusFiles();
    ASSERT_FALSE(files.empty()) << "no .as files in " << folder;

    std::atomic<std::size_t> nextFile{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (std::size_t i; (i = nextFile++) < files.size();) {
            CollectingSink sink;
            const ChildResult result = runChild(program, files[i].string(), sink);
            std::string why;
            if (!result.exited || result.status != 0 || !result.standardError.empty())
                why = result.describe();
            else
                why = check(files[i], sink.text);
            if (!why.empty()) {
                const std::lock_guard<std::mutex> hold(failuresLock);
                failures.push_back(files[i].filename().string() + ": " + why);
            }
        }
    };
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();

    std::sort(failures.begin(), failures.end());
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << files.size() << " files failed";
}

TEST(Corpus, TokenFacesAccountsForEveryByte) { runOverCorpus(kTokenFaces, checkTriples); }

TEST(Corpus, TreeDumpRunsCleanly) { runOverCorpus(kTreeDump, checkDump); }

TEST(Corpus, SyntaxOverlaysWritesWellFormedForms) { runOverCorpus(kSyntaxOverlays, checkOverlays); }

}  // namespace
