// The buffer of standard output, set by each program before it writes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <unistd.h>

// The programs write a lot: standard output gets a buffer of 64 KiB unless it is a terminal, where
// a person watches each line as it comes. The buffer is the program's own, since with a null one
// the C library ignores the size asked for and keeps its own single block (4 KiB). It is static,
// so it outlives every use of the stream, the flush at exit included.
inline void bufferStandardOutput() {
    static char buffer[std::size_t{1} << 16];
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}
