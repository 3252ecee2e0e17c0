// Runs all three programs over every real Aldor source file of the corpus, in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "file_runs.h"
#include "robust_support.h"

namespace {

namespace fs = std::filesystem;

// The corpus folder: $ALDOR_CORPUS_DIR when set, else the folder the build was configured with.
fs::path corpusFolder() {
    // A variable set to an empty text counts as unset, so the configured folder is used rather
    // than an empty path.
    if (const char* override = std::getenv("ALDOR_CORPUS_DIR"); override != nullptr && *override != '\0')
        return override;
    return ALDOR_CORPUS_DEFAULT;
}

// Looks only at the top level of the folder, not at its subfolders. A folder that cannot be opened
// sets `error` instead of throwing and gives an empty list, which the caller reports.
std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(corpusFolder(), error))
        if (entry.is_regular_file() && entry.path().extension() == ".as") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting hands the files out in the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// GTEST_SKIP and ASSERT_FALSE return from the function they stand in, so this one must return
// void.
void runOverCorpus(const std::string& program, const OutputCheck& check) {
    const fs::path folder = corpusFolder();
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "corpus folder " << folder << " is absent; set ALDOR_CORPUS_DIR to run this test";
    const std::vector<std::string> files = corpusFiles();
    ASSERT_FALSE(files.empty()) << "no .as files in " << folder;
    const std::vector<std::string> failures = runOverFiles(program, files, check);
    // Lists at most 20 failures to keep the log readable; the total below still counts them all.
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << files.size() << " files failed";
}

TEST(Corpus, TokenFacesAccountsForEveryByte) { runOverCorpus(kTokenFaces, checkTokenFacesRun); }

TEST(Corpus, TreeDumpRunsCleanly) { runOverCorpus(kTreeDump, checkTreeDumpRun); }

TEST(Corpus, SyntaxOverlaysWritesWellFormedForms) { runOverCorpus(kSyntaxOverlays, checkSyntaxOverlaysRun); }

}  // namespace
