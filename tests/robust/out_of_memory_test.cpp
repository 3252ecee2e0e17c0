// Memory that runs out, in test builds of the programs. Every allocation through operator new is
// made to fail in turn: the program either keeps its output exact by a smaller way (and ends as
// the run without that failure), or keeps what it had produced and ends with status 2 and
// "NAME: out of memory". In the parsing programs a node or a text of the syntax tree can be made to
// fail as well: the loss is reported among the output, the rest of the tree is written as it
// stands, and the program ends with status 2 and "NAME: out of memory: the syntax tree is
// incomplete". The scanner's buffer that cannot grow ends the run with the scanner's own line,
// after the output written before it. Output that cannot be written wins over each of these: the
// line is then the write error's. Never more than one line on standard error, and never an abort.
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

// The programs with a syntax tree, whose allocations can be made to fail too.
const Program kParsingPrograms[] = {
    {"tree_dump", TREE_DUMP_FAILING_NEW},
    {"syntax_overlays", SYNTAX_OVERLAYS_FAILING_NEW},
};
const Program kPrograms[] = {{"token_faces", TOKEN_FACES_FAILING_NEW}, kParsingPrograms[0], kParsingPrograms[1]};

constexpr int kItems = 1000;

// A byte that begins no token is copied first, so that every failure has output before it;
// enough items follow for the overlay writer's recorder to take up several offers and for the
// walks to grow their stacks.
std::string input() {
    std::string source = "!";
    for (int i = 0; i < kItems; ++i) source += "f(a, b) := a + b; ";
    return source + "c";
}

// The items of input() make 17 allocations of nodes and texts each, the first item one fewer, and
// each begins with its `f` node and the copy of that text, whose loss leaves every node in place:
// the text of item i > 1 is allocation 17 (i - 1) + 1. Item 700 comes after the overlay writer's
// recorder has recorded its first runs.
constexpr long kTreeAllocationsPerItem = 17;
constexpr int kItemLosingItsText = 700;
constexpr long kTextOfThatItem = kTreeAllocationsPerItem * (kItemLosingItsText - 1) + 1;

std::string lostTreeMessage(int line) { return "Out of memory error at line " + std::to_string(line) + "\n"; }
std::string outOfMemoryLine(const Program& program) { return program.name + ": out of memory\n"; }
std::string incompleteTreeLine(const Program& program) {
    return program.name + ": out of memory: the syntax tree is incomplete\n";
}

// The allocations to fail, counted from 1; 0 fails none.
struct Failures {
    long newAt = 0;      // through operator new
    long treeAt = 0;     // of a tree node or text
    long scannerAt = 0;  // of the scanner engine
};

struct ProgramRun {
    ChildResult result;
    std::string out;
};

// Calls `run` with the environment that tells the test builds what to fail; at a normal end
// they write the number of allocations through operator new to `countFile`.
template <class RunChild>
ChildResult withFailures(Failures failures, const std::string& countFile, RunChild&& run) {
    setenv("ALDOR_FAIL_NEW_AT", std::to_string(failures.newAt).c_str(), 1);
    setenv("ALDOR_NEW_COUNT_FILE", countFile.c_str(), 1);
    if (failures.treeAt > 0) setenv("ALDOR_FAIL_TREE_AT", std::to_string(failures.treeAt).c_str(), 1);
    if (failures.scannerAt > 0) setenv("ALDOR_FAIL_SCANNER_AT", std::to_string(failures.scannerAt).c_str(), 1);
    const ChildResult result = run();
    unsetenv("ALDOR_FAIL_NEW_AT");
    unsetenv("ALDOR_NEW_COUNT_FILE");
    unsetenv("ALDOR_FAIL_TREE_AT");
    unsetenv("ALDOR_FAIL_SCANNER_AT");
    return result;
}

ProgramRun runFailing(const Program& program, const std::string& path, Failures failures,
                      const std::string& countFile) {
    CollectingSink sink;
    ProgramRun run{withFailures(failures, countFile, [&] { return runChild(program.path, path, sink); }), ""};
    run.out = std::move(sink.text);
    return run;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct NewFailureCounts {
    int endedAsBefore = 0;      // the failure changed nothing
    int cutOffWhileWriting = 0; // status 2 with part of the writer's output written
};

// Makes every allocation through operator new fail in turn, with `treeAt` failing in each run too;
// `before` is the run with only that tree failure, the last run made, whose count of allocations
// is in `countFile`.
NewFailureCounts failEveryNew(const Program& program, const std::string& path, long treeAt, const ProgramRun& before,
                              const std::string& countFile) {
    const long allocations = std::strtol(readFile(countFile).c_str(), nullptr, 10);
    NewFailureCounts counts;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n) + " of " + std::to_string(allocations));
        const ProgramRun run = runFailing(program, path, {n, treeAt}, countFile);
        EXPECT_TRUE(run.result.exited) << run.result.describe();
        if (run.result.standardError != outOfMemoryLine(program)) {
            EXPECT_EQ(run.result.status, before.result.status);
            EXPECT_EQ(run.result.standardError, before.result.standardError);
            EXPECT_TRUE(run.out == before.out) << "a run that ends as before must give the same output";
            ++counts.endedAsBefore;
            continue;
        }
        EXPECT_EQ(run.result.status, 2);
        // What was produced before the failure is there, and nothing else.
        EXPECT_FALSE(run.out.empty());
        EXPECT_EQ(before.out.compare(0, run.out.size(), run.out), 0) << "not a beginning of the output";
        if (run.out.size() > 1 && run.out.size() < before.out.size()) ++counts.cutOffWhileWriting;
    }
    return counts;
}

// Runs of the test builds over files in a scratch folder of the test's own.
class FailingRuns : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.ready()); }
    std::string file(const std::string& name, const std::string& bytes) const { return scratch_.file(name, bytes); }
    std::string countFile() const { return scratch_.folder() + "/count"; }
    ProgramRun run(const Program& program, const std::string& path, Failures failures = {}) const {
        return runFailing(program, path, failures, countFile());
    }

private:
    ScratchFolder scratch_;
};

class MemoryOutsideTheTree : public FailingRuns {};
class MemoryOfTheTree : public FailingRuns {};

TEST_F(MemoryOutsideTheTree, EveryFailedAllocationKeepsTheOutputOrEndsWithStatus2) {
    const std::string path = file("items.as", input());
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun whole = run(program, path);
        ASSERT_TRUE(whole.result.exited && whole.result.status == 0) << whole.result.describe();
        const NewFailureCounts counts = failEveryNew(program, path, 0, whole, countFile());
        if (program.name != "token_faces") {
            // The tree writers allocate while they write: some failures must come after output of
            // theirs, and the overlay writer has smaller ways (no batch, no recording) that keep
            // its output exact.
            EXPECT_GT(counts.cutOffWhileWriting, 0);
            if (program.name == "syntax_overlays") {
                EXPECT_GT(counts.endedAsBefore, 0);
            }
        }
    }
}

// A tree that has lost a text and memory that then runs out outside the tree: whichever failure
// decides the end, standard error has its line alone.
TEST_F(MemoryOutsideTheTree, AfterALostTreeTextEveryRunEndsWithOneLine) {
    const std::string path = file("items.as", input());
    for (const Program& program : kParsingPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun lostText = run(program, path, {0, kTextOfThatItem});
        ASSERT_TRUE(lostText.result.exited && lostText.result.status == 2) << lostText.result.describe();
        ASSERT_EQ(lostText.result.standardError, incompleteTreeLine(program));
        const NewFailureCounts counts = failEveryNew(program, path, kTextOfThatItem, lostText, countFile());
        EXPECT_GT(counts.cutOffWhileWriting, 0);
        if (program.name == "syntax_overlays") {
            EXPECT_GT(counts.endedAsBefore, 0);
        }
    }
}

// Output that cannot be written and memory that runs out outside the tree: the write error wins
// in every run. Each failure comes after output (the copied byte at least), which the flush before
// the out-of-memory line finds unwritable.
TEST_F(MemoryOutsideTheTree, AFailedWriteWinsOverEveryFailedAllocation) {
    const std::string path = file("items.as", input());
    for (const Program& program : kParsingPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun whole = run(program, path);
        ASSERT_TRUE(whole.result.exited && whole.result.status == 0) << whole.result.describe();
        const long allocations = std::strtol(readFile(countFile()).c_str(), nullptr, 10);
        EXPECT_GT(allocations, 0);
        for (long n = 1; n <= allocations; ++n) {
            SCOPED_TRACE("failing allocation " + std::to_string(n));
            const ChildResult result =
                withFailures({n, 0}, countFile(), [&] { return runChildWritingTo(program.path, path, "/dev/full"); });
            EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
            EXPECT_EQ(result.standardError, program.name + ": write error: No space left on device\n");
        }
    }
}

// Documentation lists, texts of every class, operators, groupings, enclosures and blocks.
constexpr const char* kVariedProgram = "+++ d\nf(x) := 2 + y; ++ p\n!'a, b' { 1.5 \"s\" }\n";

TEST_F(MemoryOfTheTree, EveryLostNodeOrTextIsReportedOnceAndEndsWithStatus2) {
    const std::string path = file("varied.as", kVariedProgram);
    for (const Program& program : kParsingPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun whole = run(program, path);
        ASSERT_TRUE(whole.result.exited && whole.result.status == 0) << whole.result.describe();
        // Past the last allocation nothing fails, and the run is the whole one again.
        long n = 1;
        for (;; ++n) {
            SCOPED_TRACE("failing tree allocation " + std::to_string(n));
            ASSERT_LT(n, 1000) << "the runs never stopped reporting a lost node or text";
            const ProgramRun lost = run(program, path, {0, n});
            ASSERT_TRUE(lost.result.exited) << lost.result.describe();
            if (lost.result.status == 0) {
                EXPECT_EQ(lost.result.standardError, "");
                EXPECT_TRUE(lost.out == whole.out);
                break;
            }
            EXPECT_EQ(lost.result.status, 2);
            EXPECT_EQ(lost.result.standardError, incompleteTreeLine(program));
            EXPECT_EQ(occurrences(lost.out, "Out of memory error at line "), 1) << lost.out;
        }
        EXPECT_GT(n, 30) << "too few allocations failed to cover the kinds of node";
    }
}

// The lost text of one `f` in the middle of a long file, after the overlay writer's recorder has
// started to record: the message comes where the parse was, after the copied byte, and the rest
// of the output is the whole run's, the dump's line of that `f` only without its text.
TEST_F(MemoryOfTheTree, ALostTextInALongFileChangesNothingElse) {
    const std::string path = file("items.as", input());
    for (const Program& program : kParsingPrograms) {
        SCOPED_TRACE(program.name);
        const ProgramRun whole = run(program, path);
        ASSERT_TRUE(whole.result.exited && whole.result.status == 0) << whole.result.describe();
        ASSERT_EQ(whole.out.rfind("!", 0), 0u);
        std::string expected = "!" + lostTreeMessage(1) + whole.out.substr(1);
        if (program.name == "tree_dump") {
            const std::string line = "IDENTIFIER: f\n";
            std::size_t at = expected.find(line);
            for (int item = 1; item < kItemLosingItsText && at != std::string::npos; ++item)
                at = expected.find(line, at + 1);
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, line.size(), "IDENTIFIER: \n");
        }
        const ProgramRun lost = run(program, path, {0, kTextOfThatItem});
        ASSERT_TRUE(lost.result.exited) << lost.result.describe();
        EXPECT_EQ(lost.result.status, 2);
        EXPECT_EQ(lost.result.standardError, incompleteTreeLine(program));
        EXPECT_TRUE(lost.out == expected) << "the output differs from the whole run's by more than the lost text";
    }
}

// Output that cannot be written ends the run as a write error, also when a node was lost: the
// lost node's line comes only after the final flush, which fails here for the short file.
TEST_F(MemoryOfTheTree, AFailedWriteEndsTheRunAsAWriteError) {
    const std::string paths[] = {file("varied.as", kVariedProgram), file("items.as", input())};
    for (const Program& program : kParsingPrograms) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(program.name + " " + path);
            const ChildResult result =
                withFailures({0, 1}, countFile(), [&] { return runChildWritingTo(program.path, path, "/dev/full"); });
            EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
            EXPECT_EQ(result.standardError, program.name + ": write error: No space left on device\n");
        }
    }
}

// The scanner's buffer cannot grow for a token longer than it, after a byte copied through: the
// scanner's own line comes after that byte where both streams go to one file, and a write error
// that the flush before the line finds wins over it.
class MemoryOfTheScanner : public FailingRuns {};

TEST_F(MemoryOfTheScanner, ItsLineComesAfterTheOutputAndAFailedWriteWins) {
    const std::string path = file("long.as", "!--" + std::string(20000, 'x'));
    constexpr const char* kOverflow = "fatal error - scanner input buffer overflow\n";
    const Failures growthFails{0, 0, 3};  // the buffer record, its array, then its growth
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        struct Case {
            std::string redirection;  // in sh
            std::string output;       // both streams when merged
            std::string standardError;
        };
        const Case cases[] = {
            {"", "!", kOverflow},
            {"2>&1", std::string("!") + kOverflow, ""},
            {"> /dev/full", "", program.name + ": write error: No space left on device\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.redirection);
            const std::string script = file("run.sh", "exec '" + program.path + "' '" + path + "' " + c.redirection + "\n");
            CollectingSink output;
            const ChildResult result =
                withFailures(growthFails, countFile(), [&] { return runChild("/bin/sh", script, output); });
            EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
            EXPECT_EQ(output.text, c.output);
            EXPECT_EQ(result.standardError, c.standardError);
        }
    }
}

}  // namespace
