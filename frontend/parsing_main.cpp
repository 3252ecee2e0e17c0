// tree_dump FILE and syntax_overlays FILE: parse an Aldor source file and hand its syntax tree to
// the program's tree writer (chosen when the program is built).
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "parser.h"
#include "scanner_engine.h"
#include "tree.h"
#include "tree_writer.h"

int main(int argc, char** argv) {
    const char* name = argc > 0 && argv[0] ? argv[0] : "";
    if (argc != 2) {
        std::printf("two arguments are needed usage: %s <filename.as>\n", name);
        return 1;
    }
    yyin = std::fopen(argv[1], "r");
    if (!yyin) {
        std::printf("compile file not found logout\n");
        return 1;
    }
    // The writers print a lot: give the output stream a large buffer unless it is a terminal.
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const TreeWriter& writer = programTreeWriter;
    yyparse(writer.finishedSubtrees);
    writer.printTree(savedTree, argv[1]);
    std::fclose(yyin);
    return 0;
}
