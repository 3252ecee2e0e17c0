// Memory that runs out outside the syntax tree: every allocation through operator new of each
// program is made to fail in turn. The program either keeps its output exact by a smaller way
// (status 0, the same bytes), or keeps what it had produced and ends with status 2 and one line on
// standard error. It never aborts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "child_process.h"
#include "robust_support.h"

namespace {

struct Program {
    std::string name;  // as the messages name it
    std::string path;  // the test build with the failing operator new
};

const Program kPrograms[] = {
    {"token_faces", TOKEN_FACES_FAILING_NEW},
    {"tree_dump", TREE_DUMP_FAILING_NEW},
    {"syntax_overlays", SYNTAX_OVERLAYS_FAILING_NEW},
};

// A byte that begins no token is copied first, so that every failure has output before it;
// enough items follow for the overlay writer's recorder to take up several offers and for the
// walks to grow their stacks.
std::string input() {
    std::string source = "!";
    for (int i = 0; i < 1000; ++i) source += "f(a, b) := a + b; ";
    return source + "c";
}

struct ProgramRun {
    ChildResult result;
    std::string out;
};

ProgramRun runFailingAt(const Program& program, const std::string& path, long failAt, const std::string& countFile) {
    setenv("ALDOR_FAIL_NEW_AT", std::to_string(failAt).c_str(), 1);
    setenv("ALDOR_NEW_COUNT_FILE", countFile.c_str(), 1);
    CollectingSink sink;
    ProgramRun run{runChild(program.path, path, sink), ""};
    run.out = std::move(sink.text);
    unsetenv("ALDOR_FAIL_NEW_AT");
    unsetenv("ALDOR_NEW_COUNT_FILE");
    return run;
}

TEST(MemoryOutsideTheTree, EveryFailedAllocationKeepsTheOutputOrEndsWithStatus2) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    const std::string path = scratch.file("items.as", input());
    const std::string countFile = scratch.folder() + "/count";
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun whole = runFailingAt(program, path, 0, countFile);
        ASSERT_TRUE(whole.result.exited && whole.result.status == 0) << whole.result.describe();
        const long allocations = std::strtol(readFile(countFile).c_str(), nullptr, 10);
        int exact = 0;
        int cutOffWhileWriting = 0;
        for (long n = 1; n <= allocations; ++n) {
            SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(allocations));
            const ProgramRun run = runFailingAt(program, path, n, countFile);
            ASSERT_TRUE(run.result.exited) << run.result.describe();
            if (run.result.status == 0) {
                EXPECT_EQ(run.result.standardError, "");
                EXPECT_TRUE(run.out == whole.out) << "a run that ends well must give the whole output";
                ++exact;
                continue;
            }
            EXPECT_EQ(run.result.status, 2);
            EXPECT_EQ(run.result.standardError, program.name + ": out of memory\n");
            // What was produced before the failure is there, and nothing else.
            EXPECT_FALSE(run.out.empty());
            EXPECT_EQ(whole.out.compare(0, run.out.size(), run.out), 0) << "not a beginning of the whole output";
            if (run.out.size() > 1 && run.out.size() < whole.out.size()) ++cutOffWhileWriting;
        }
        if (program.name != "token_faces") {
            // The tree writers allocate while they write: some failures must come after output of
            // theirs, and the overlay writer has smaller ways (no batch, no recording) that keep
            // its output exact.
            EXPECT_GT(cutOffWhileWriting, 0);
            if (program.name == "syntax_overlays") {
                EXPECT_GT(exact, 0);
            }
        }
    }
}

}  // namespace
