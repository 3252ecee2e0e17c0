// How the three programs end when reading or writing fails.
#include <gtest/gtest.h>

#include <filesystem>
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

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A write to standard output that fails ends the program at once: one line on standard error
// that names it and the error, and status 2. Output that fits stdio's buffer fails only at the
// final flush, longer output in the middle of the run; the usage line and the not-found line
// (status 1 when written) end the same way.
TEST(FailureHandling, FailedWriteEndsWithAMessageAndStatus2) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    std::string items;
    for (int i = 0; i < 20000; ++i) items += "a; ";
    // The program's arguments, in sh: none (the usage line), a missing file, a short and a long one.
    const std::string argumentLists[] = {"", "'" + scratch.folder() + "/missing.as'",
                                         "'" + scratch.file("short.as", "a := 1") + "'",
                                         "'" + scratch.file("items.as", items + "a") + "'"};
    struct Case {
        const char* redirection;  // of the program's standard output, in sh
        const char* error;
    };
    const Case cases[] = {{"> /dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const std::string& program : kPrograms) {
        for (const std::string& arguments : argumentLists) {
            for (const Case& c : cases) {
                const std::string script =
                    scratch.file("run.sh", "exec '" + program + "' " + arguments + " " + c.redirection + "\n");
                CollectingSink output;
                const ChildResult result = runChild("/bin/sh", script, output);
                EXPECT_TRUE(result.exited && result.status == 2) << program << " " << arguments << " "
                                                                 << c.redirection << ": " << result.describe();
                EXPECT_EQ(result.standardError, baseName(program) + ": write error: " + c.error + "\n")
                    << program << " " << arguments;
            }
        }
    }
}

// A file that can take only the first few kilobytes: they are written, and then the program ends
// as above (the size limit's signal is ignored, so the write that crosses it fails instead).
TEST(FailureHandling, WhatWasWrittenBeforeAFailedWriteStays) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    std::string items;
    for (int i = 0; i < 2000; ++i) items += "f(a) := a; ";
    const std::string input = scratch.file("items.as", items);
    for (const std::string& program : kPrograms) {
        CollectingSink whole;
        ASSERT_EQ(runChild(program, input, whole).status, 0) << program;
        const std::string outputPath = scratch.folder() + "/out";
        const std::string script = scratch.file(
            "run.sh", "ulimit -f 16\ntrap '' XFSZ\nexec '" + program + "' '" + input + "' > '" + outputPath + "'\n");
        CollectingSink ignored;
        const ChildResult result = runChild("/bin/sh", script, ignored);
        EXPECT_TRUE(result.exited && result.status == 2) << program << ": " << result.describe();
        EXPECT_EQ(result.standardError, baseName(program) + ": write error: File too large\n");
        const std::string kept = readFile(outputPath);
        EXPECT_GE(kept.size(), 4096u) << program;
        EXPECT_LT(kept.size(), whole.text.size()) << program;
        EXPECT_EQ(whole.text.compare(0, kept.size(), kept), 0) << program << ": the file holds other bytes";
    }
}

// No program writes into the file it reads, whatever its name there: what it writes while it reads
// (triples, copied bytes) would be read back as source without end. Nothing is written and the
// file stays as it was (but for the truncation of `>`, which the shell does first). Another file,
// or /dev/null as both, is read as usual.
TEST(FailureHandling, NoProgramWritesIntoItsInputFile) {
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.ready());
    const std::string source = "f(a) := a; -- comment\n";
    const std::string input = scratch.folder() + "/input.as";
    const std::string sameFile = scratch.folder() + "/same.as";  // a second name of the input
    const std::string otherFile = scratch.folder() + "/other.as";
    for (const std::string& program : kPrograms) {
        SCOPED_TRACE(program);
        CollectingSink whole;
        ASSERT_EQ(runChild(program, scratch.file("original.as", source), whole).status, 0);
        const std::string refused = baseName(program) + ": standard output is the input file\n";
        struct Case {
            std::string redirection;  // of standard output, in sh
            int status;
            std::string standardError;
            std::string inputAfter;  // the input file's bytes after the run
        };
        const Case cases[] = {
            {">> '" + input + "'", 2, refused, source},
            {"> '" + input + "'", 2, refused, ""},
            {"1<> '" + input + "'", 2, refused, source},
            {">> '" + sameFile + "'", 2, refused, source},
            {">> '" + otherFile + "'", 0, "", source},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.redirection);
            writeFile(input, source);
            writeFile(otherFile, source);
            std::filesystem::remove(sameFile);
            std::filesystem::create_hard_link(input, sameFile);
            const std::string script =
                scratch.file("run.sh", "exec '" + program + "' '" + input + "' " + c.redirection + "\n");
            CollectingSink output;
            const ChildResult result = runChild("/bin/sh", script, output);
            EXPECT_TRUE(result.exited && result.status == c.status) << result.describe();
            EXPECT_EQ(result.standardError, c.standardError);
            EXPECT_EQ(readFile(input), c.inputAfter);
            EXPECT_EQ(readFile(otherFile), c.status == 0 ? source + whole.text : source);
        }
        const std::string script = scratch.file("run.sh", "exec '" + program + "' /dev/null > /dev/null\n");
        CollectingSink output;
        const ChildResult devNull = runChild("/bin/sh", script, output);
        EXPECT_TRUE(devNull.exited && devNull.status == 0) << devNull.describe();
        EXPECT_EQ(devNull.standardError, "");
    }
}

}  // namespace
