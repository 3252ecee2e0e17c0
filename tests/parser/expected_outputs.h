// Test support: the inputs of the end-to-end cases that pin a program's output (under ALDOR_E2E_DIR).
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "parse_run.h"

// The source files that the end-to-end cases of `program` run it on and compare its output for:
// a case's one argument (`args`, default input.as) when it names a regular file.
inline std::vector<std::filesystem::path> expectedOutputInputs(const std::string& program) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(fs::path(ALDOR_E2E_DIR) / program)) {
        const fs::path folder = entry.path();
        if (!fs::is_regular_file(folder / "expected.stdout")) continue;
        std::vector<std::string> args{"input.as"};
        if (fs::exists(folder / "args")) {
            args.clear();
            std::istringstream lines(readFile(folder / "args"));
            for (std::string line; std::getline(lines, line);) args.push_back(line);
        }
        if (args.size() == 1 && fs::is_regular_file(folder / args[0])) inputs.push_back(folder / args[0]);
    }
    return inputs;
}
