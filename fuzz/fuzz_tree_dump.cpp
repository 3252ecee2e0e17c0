// Fuzz target of tree_dump: the parser with the dump writer.
#include <cstddef>
#include <cstdint>

#include "parsing_fuzz.h"
#include "token_printer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    discardStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzParsingProgram(data, size, [](FuzzPass) { indentno = 0; });
    return 0;
}
