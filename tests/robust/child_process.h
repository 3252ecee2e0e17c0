// Runs one of the built programs as a child process, streaming its standard output to a sink.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Receives a child's standard output piece by piece, so that outputs of hundreds of megabytes
// can be checked without being held in memory.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void consume(std::string_view piece) = 0;
};

struct ChildResult {
    bool started = false;       // the process could be spawned at all
    bool exited = false;        // it ended by exit, not by a signal
    int status = -1;            // its exit status when it exited
    int signal = 0;             // the signal that ended it otherwise
    std::string standardError;  // everything it wrote to standard error
    long peakRssKib = 0;        // its peak resident set size, which may include the caller's size at spawn
    std::string describe() const;
};

// Runs `program argument` with standard input from /dev/null; its standard output goes to the
// sink as it arrives and its standard error is collected. Safe to call from several threads.
ChildResult runChild(const std::string& program, const std::string& argument, OutputSink& sink);

// Runs `program argument` with standard output written to the file at `outputPath` (such as
// /dev/full, to make every write fail) and standard error collected.
ChildResult runChildWritingTo(const std::string& program, const std::string& argument, const std::string& outputPath);

// A sink that keeps everything.
class CollectingSink : public OutputSink {
public:
    void consume(std::string_view piece) override { text.append(piece); }
    std::string text;
};
