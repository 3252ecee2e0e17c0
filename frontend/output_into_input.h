// Whether a program's standard output is the file it reads (`PROGRAM F >> F`).
#pragma once

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// True when standard output is the regular file `input` itself, under any name: what a program
// writes while it reads (token_faces' triples, the bytes the parsing programs copy through) would
// be read back as source, and the file would grow until the disk is full. Other kinds of file
// (/dev/null as both) are harmless. When standard output was closed, the input took its
// descriptor, opened for reading only, and every write fails instead.
inline bool standardOutputIsTheFile(std::FILE* input) {
    struct stat in {};
    struct stat out {};
    if (fileno(input) == STDOUT_FILENO) return false;
    if (fstat(fileno(input), &in) != 0 || fstat(STDOUT_FILENO, &out) != 0) return false;
    return S_ISREG(out.st_mode) && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}
