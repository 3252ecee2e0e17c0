// Fuzz target of token_faces: scans each input with the highlighter's rule set, once from an
// in-memory buffer and once from a stream as the program reads its file; both must print the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "scanner_engine.h"
#include "token_faces.h"

namespace {

void startAfresh() {
    yy_reset_engine();
    init_p = 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    discardStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string fromBuffer;
    {
        CapturedStdout out;
        startAfresh();
        yy_scan_bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
        yylex();
        fromBuffer = out.text();
    }

    std::string fromStream;
    {
        CapturedStdout out;
        startAfresh();
        InputStream input(data, size);
        yyin = input.get();
        yylex();
        fromStream = out.text();
        // Releases the engine's buffer before the stream goes.
        startAfresh();
    }
    requireSameOutput(fromBuffer, fromStream);
    return 0;
}
