// The body of the fuzz targets of tree_dump and syntax_overlays: each input is parsed and its tree
// written three times, from a fresh start each time: from an in-memory buffer, from a stream as
// the programs read their file (both must print the same), and from the buffer again with one
// tree allocation failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "parser.h"
#include "parsing_scanner.h"
#include "scanner_engine.h"
#include "tree.h"
#include "tree_writer.h"

// A path with a double quote and a backslash, which the overlay writer must escape.
inline constexpr const char* kFuzzPath = "fuzz dir/\"input\"\\file.as";

// The passes over one input, for writers that work differently in each (see resetWriter).
enum class FuzzPass { FromBuffer, FromStream, FailingAllocation };

// Starts the scanner, its counters, the tree and the program's writer afresh; `resetWriter` also
// sets the writer up for the pass that follows.
using WriterReset = void (*)(FuzzPass);
inline void startParsingAfresh(WriterReset resetWriter, FuzzPass pass) {
    yy_reset_engine();
    init_p = 1;
    line_num = 1;
    tokenString[0] = '\0';
    yylloc = YYLTYPE{};
    treeResetForTests();
    resetWriter(pass);
}

inline void parseAndWrite() {
    yyparse(programTreeWriter.finishedSubtrees);
    programTreeWriter.printTree(savedTree, kFuzzPath);
}

inline void fuzzParsingProgram(const std::uint8_t* data, std::size_t size, WriterReset resetWriter) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);

    std::string fromBuffer;
    {
        CapturedStdout out;
        startParsingAfresh(resetWriter, FuzzPass::FromBuffer);
        yy_scan_bytes(bytes, length);
        parseAndWrite();
        fromBuffer = out.text();
    }

    std::string fromStream;
    {
        CapturedStdout out;
        startParsingAfresh(resetWriter, FuzzPass::FromStream);
        InputStream input(data, size);
        yyin = input.get();
        parseAndWrite();
        fromStream = out.text();
        // Releases the engine's buffer before the stream goes.
        startParsingAfresh(resetWriter, FuzzPass::FailingAllocation);
    }
    requireSameOutput(fromBuffer, fromStream);

    // Any allocation may fail: the program reports it and goes on; only its survival is checked.
    treeFailAllocationAfter(allocationToFail(data, size));
    yy_scan_bytes(bytes, length);
    parseAndWrite();

    // Nothing of this input survives into the next one.
    startParsingAfresh(resetWriter, FuzzPass::FromBuffer);
}
