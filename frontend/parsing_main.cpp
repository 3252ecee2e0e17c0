// tree_dump FILE and syntax_overlays FILE: parse an Aldor source file and hand its syntax tree to
// the program's tree writer (chosen when the program is built).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "output_into_input.h"
#include "parser.h"
#include "program_failure.h"
#include "scanner_engine.h"
#include "stdout_buffer.h"
#include "tree.h"
#include "tree_writer.h"

int main(int argc, char** argv) {
    setProgramNameForMessages(ALDOR_PROGRAM_NAME);
    const char* name = argc > 0 && argv[0] ? argv[0] : "";
    if (argc != 2) {
        std::printf("two arguments are needed usage: %s <filename.as>\n", name);
        finishStandardOutput();
        return 1;
    }
    yyin = std::fopen(argv[1], "r");
    if (!yyin) {
        // A file that exists but could not be opened for want of memory is not a missing file.
        if (errno == ENOMEM) endOnOutOfMemory();
        std::printf("compile file not found logout\n");
        finishStandardOutput();
        return 1;
    }
    if (standardOutputIsTheFile(yyin)) endOnOutputIntoInput();
    bufferStandardOutput();
    const TreeWriter& writer = programTreeWriter;
    try {
        yyparse(writer.finishedSubtrees);
        writer.printTree(savedTree, argv[1]);
    } catch (const std::bad_alloc&) {
        // The tree's own nodes and texts never get here (their failures are reported in the
        // output and the parse goes on); this is the memory of the writer or the recorder, with
        // what the writer had collected already written out while leaving it.
        endOnOutOfMemory();
    }
    std::fclose(yyin);
    finishStandardOutput();
    // A tree that lost nodes or texts was written all the same; the status says it is not whole.
    if (treeAllocationFailed()) endOnIncompleteTree();
    return 0;
}
