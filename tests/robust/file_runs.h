// Runs a program over many files in parallel and checks each run with the program's own check.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Checks one output of a program for one input file; returns an empty text when it is right.
using OutputCheck = std::function<std::string(const std::string& file, const std::string& output)>;

// Runs the program on every file with one worker per core. A run fails when it does not exit with
// status 0, writes anything to standard error, or its output does not pass the check. Returns one
// line per failed file, sorted.
std::vector<std::string> runOverFiles(const std::string& program, const std::vector<std::string>& files,
                                      const OutputCheck& check);

// The checks of a clean run: token_faces accounts for every byte of the file; tree_dump prints
// copied bytes, at most one syntax-error line and a dump that starts with the two block lines;
// syntax_overlays the same with well-formed overlay forms for the file's path.
std::string checkTokenFacesRun(const std::string& file, const std::string& output);
std::string checkTreeDumpRun(const std::string& file, const std::string& output);
std::string checkSyntaxOverlaysRun(const std::string& file, const std::string& output);
