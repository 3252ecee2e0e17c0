// Parallel runs of one program over a list of files, and the standard checks of each program.
#include "file_runs.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "face_triples_check.h"
#include "parsing_output_check.h"
#include "robust_support.h"

// Workers share one atomic counter, so each index goes to exactly one of them and a slow file does
// not hold up the others. `check` is called from several threads at once and must allow that.
std::vector<std::string> runOverFiles(const std::string& program, const std::vector<std::string>& files,
                                      const OutputCheck& check) {
    std::atomic<std::size_t> nextFile{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (std::size_t i; (i = nextFile++) < files.size();) {
            CollectingSink sink;
            const ChildResult result = runChild(program, files[i], sink);
            std::string why;
            // The output is checked only after a clean run; otherwise the description of the
            // child's end is the failure text.
            if (!result.exited || result.status != 0 || !result.standardError.empty())
                why = result.describe();
            else
                why = check(files[i], sink.text);
            if (!why.empty()) {
                // Held only for the append, so that children and checks run in parallel.
                const std::lock_guard<std::mutex> hold(failuresLock);
                failures.push_back(files[i] + ": " + why);
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the minimum of two covers that.
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(worker);
    // The workers use this function's locals by reference, so all must end before `failures` is
    // read without the lock.
    for (std::thread& t : threads) t.join();
    // Workers finish in varying order; sorting makes the report repeatable.
    std::sort(failures.begin(), failures.end());
    return failures;
}

std::string checkTokenFacesRun(const std::string& file, const std::string& output) {
    const FaceTriplesVerdict verdict = checkFaceTriples(readFile(file), output);
    return verdict.ok ? std::string() : verdict.failure;
}

// The file name is unused but needed to match OutputCheck. An empty report passes too.
std::string checkTreeDumpRun(const std::string&, const std::string& output) {
    const ParsingOutput parts = splitParsingOutput(output);
    if (parts.report.empty() || parts.report.starts_with("  Start Block:\n    Curly Block:\n")) return {};
    return "the dump does not begin with the two block lines: " + std::string(parts.report.substr(0, 80));
}

std::string checkSyntaxOverlaysRun(const std::string& file, const std::string& output) {
    const ParsingOutput parts = splitParsingOutput(output);
    // Only the report part is checked, against the file's path.
    const OverlayFormsVerdict verdict = checkOverlayForms(parts.report, file);
    return verdict.ok ? std::string() : verdict.failure;
}
