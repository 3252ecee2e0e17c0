// Fuzz target of syntax_overlays: the parser with the overlay writer.
#include <cstddef>
#include <cstdint>

#include "overlay_writer.h"
#include "parsing_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    discardStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzParsingProgram(data, size, [] { token_pos = 0; });
    return 0;
}
