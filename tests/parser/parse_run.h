// Test support: run the parser once over in-memory input, from a fresh scanner and an empty root,
// and collect its result, its standard output and error, the root and the reductions it made.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "parser.h"
#include "scan_capture.h"

// Output written to file descriptors 1 and 2 while `run` runs.
struct CapturedOutput {
    std::string out;
    std::string err;
};

inline std::string readWhole(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, n);
    return text;
}

template <class Run>
CapturedOutput captureOutput(Run&& run) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    run();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    CapturedOutput captured{readWhole(out), readWhole(err)};
    std::fclose(out);
    std::fclose(err);
    return captured;
}

struct ParseRun {
    int result = -1;
    std::string out;              // messages and copied-through bytes
    std::string trace;            // standard error; empty unless traced
    treeNode* root = nullptr;     // savedTree after the parse
    std::vector<int> reductions;  // grammar rule numbers in order (traced runs only)
};

// Grammar rule numbers of the trace's reduction lines, which count from 0 for the accepting rule.
inline std::vector<int> reductionsOf(const std::string& trace) {
    static constexpr std::string_view kReducing = "Reducing stack by rule ";
    std::vector<int> rules;
    for (std::size_t at = trace.find(kReducing); at != std::string::npos; at = trace.find(kReducing, at + 1))
        rules.push_back(std::atoi(trace.c_str() + at + kReducing.size()) + 1);
    return rules;
}

// Parses `input` as a whole file. `failAllocation` > 0 makes that allocation of a node or text fail.
inline ParseRun parseText(std::string_view input, bool traced = false, long failAllocation = 0) {
    ParseRun run;
    resetParsingScanner();
    savedTree = nullptr;
    YY_BUFFER_STATE buffer = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    yydebug = traced ? 1 : 0;
    treeFailAllocationAfter(failAllocation);
    const CapturedOutput captured = captureOutput([&] { run.result = yyparse(); });
    treeFailAllocationAfter(0);
    yydebug = 0;
    yy_delete_buffer(buffer);
    run.out = captured.out;
    run.trace = captured.err;
    run.root = savedTree;
    if (traced) run.reductions = reductionsOf(run.trace);
    return run;
}

// The tree dump of a root, as tree_dump prints it.
inline std::string dumpOf(treeNode* root) {
    return captureOutput([&] { printTree(root, "input.as"); }).out;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The regular files under `folder` named `name` (every one for an empty name); none when the
// folder is absent.
inline std::vector<std::filesystem::path> filesNamed(const std::filesystem::path& folder, const std::string& name) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && (name.empty() || entry.path().filename() == name)) found.push_back(entry.path());
    return found;
}
