// How a program ends when it cannot go on: its standard output cannot be written, or memory ran
// out where no smaller way keeps the output exact. Either way one line on standard error names
// the program and the failure, what was written before stays written, and the status is 2, the
// status of a read error.
#pragma once

inline constexpr int kFailureStatus = 2;

// The name that the messages begin with; the driver sets it before anything is written.
void setProgramNameForMessages(const char* name);

// "NAME: write error: TEXT OF error", then the program ends.
[[noreturn]] void endOnWriteError(int error);

// "NAME: out of memory", then the program ends.
[[noreturn]] void endOnOutOfMemory();

// After the last write: hands what standard output still holds to the system, and ends as
// endOnWriteError if that or any write before it failed.
void finishStandardOutput();
