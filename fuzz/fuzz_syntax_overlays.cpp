// Fuzz target of syntax_overlays: the parser with the overlay writer.
#include <cstddef>
#include <cstdint>

#include "frozen_runs.h"
#include "overlay_writer.h"
#include "parsing_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    discardStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The pass from the stream keeps the whole tree and the others record finished subtrees at
    // every chance, so the comparison of the first two outputs also checks the recording.
    fuzzParsingProgram(data, size, [](FuzzPass pass) {
        token_pos = 0;
        frozenRunsResetForTests();
        frozenRunsSetIntervalForTests(pass == FuzzPass::FromStream ? 0 : 1);
    });
    return 0;
}
