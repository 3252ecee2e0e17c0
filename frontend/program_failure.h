// How a program ends on a failure: its standard output cannot be written, memory ran out where no
// smaller way keeps the output exact, or memory ran out for parts of the syntax tree, which the
// parse went on without. Each way writes one line on standard error that names the program and
// the failure, what was written before stays written, and the status is 2, the status of a read
// error. A write error wins over every other failure: its line is the one written.
#pragma once

inline constexpr int kFailureStatus = 2;

// The name that the messages begin with; the driver sets it before anything is written.
void setProgramNameForMessages(const char* name);

// "NAME: write error: TEXT OF error", then the program ends.
[[noreturn]] void endOnWriteError(int error);

// Hands what standard output still holds to the system, and ends as endOnWriteError if that or
// any write before it failed. For a line on standard error that must come after the output
// written so far, also where both streams go to one file.
void flushStandardOutput();

// "NAME: out of memory", then the program ends; a write error found by the final flush wins.
[[noreturn]] void endOnOutOfMemory();

// After the last write: flushStandardOutput, then standard output is closed, and a close that
// fails (as on a full quota of a network file system) ends as endOnWriteError too. Nothing may
// write to standard output afterwards.
void finishStandardOutput();

// "NAME: out of memory: the syntax tree is incomplete", then the program ends. For a parse that
// lost nodes or texts (reported among the output, the rest written as usual), called after
// finishStandardOutput so that the line comes after the whole output and a write error wins.
[[noreturn]] void endOnIncompleteTree();

// "NAME: standard output is the input file", then the program ends, before anything is read or
// written: output appended to the file being read would be read back as input without end.
[[noreturn]] void endOnOutputIntoInput();
