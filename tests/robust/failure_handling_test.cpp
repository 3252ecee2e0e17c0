// How the three programs end when reading or writing fails.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "robust_support.h"

namespace {

const std::string kPrograms[] = {kTokenFaces, kTreeDump, kSyntaxOverlays};

// A folder opens for reading but every read of it fails: a fatal scanner error, reported on
// standard error with status 2 before anything is written.
TEST(FailureHandling, ReadErrorEndsEveryProgramWithStatus2) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    for (const std::string& program : kPrograms) {
        CollectingSink output;
        const ChildResult result = runChild(program, scratch.folder(), output);
        EXPECT_TRUE(result.exited && result.status == 2) << program << ": " << result.describe();
        EXPECT_EQ(result.standardError, "input in flex scanner failed\n") << program;
        EXPECT_EQ(output.text, "") << program;
    }
}

// Results of writes to standard output are not looked at: a full device changes neither the run
// nor the exit status, and nothing is said on standard error.
TEST(FailureHandling, FailedWritesDoNotChangeTheRun) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "a; ";
    const std::string path = scratch.file("items.as", source + "a");
    for (const std::string& program : kPrograms) {
        const ChildResult result = runChildWritingTo(program, path, "/dev/full");
        EXPECT_TRUE(result.exited && result.status == 0 && result.standardError.empty())
            << program << ": " << result.describe();
    }
}

}  // namespace
