// Test support: run the parsing programs' scanner over in-memory input from a fresh start and
// collect what it returns, with the bytes that the default rule copied through.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "parsing_scanner.h"
#include "scanner_engine.h"

inline bool operator==(const YYLTYPE& a, const YYLTYPE& b) {
    return a.start_line == b.start_line && a.start_pos == b.start_pos && a.end_line == b.end_line &&
           a.end_pos == b.end_pos;
}

struct ScannedToken {
    int code;
    YYLTYPE loc;
    std::string text;  // tokenString after the token
    bool operator==(const ScannedToken&) const = default;
};

// Starts the scanner and its counters afresh, as at process start.
inline void resetParsingScanner() {
    yy_reset_engine();
    init_p = 1;
    line_num = 1;
    tokenString[0] = '\0';
    yylloc = YYLTYPE{};
}

// Collects the default rule's copies into a string.
class CopiedBytes {
public:
    CopiedBytes() : stream_(open_memstream(&data_, &size_)) { yyout = stream_; }
    ~CopiedBytes() {
        std::fclose(stream_);
        std::free(data_);
    }
    CopiedBytes(const CopiedBytes&) = delete;
    CopiedBytes& operator=(const CopiedBytes&) = delete;
    std::string str() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    FILE* stream_;
};

// Scans the scanner's current input to its end; the last entry is the end of the input (code 0).
inline std::vector<ScannedToken> collectTokens(std::string* copied) {
    CopiedBytes out;
    std::vector<ScannedToken> tokens;
    for (;;) {
        const int code = yylex();
        tokens.push_back({code, yylloc, tokenString});
        if (code == 0) break;
    }
    if (copied) *copied = out.str();
    yyout = nullptr;
    return tokens;
}

// Scans `input` from a fresh start to its end.
inline std::vector<ScannedToken> scanAllTokens(std::string_view input, std::string* copied = nullptr) {
    resetParsingScanner();
    YY_BUFFER_STATE b = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    auto tokens = collectTokens(copied);
    yy_delete_buffer(b);
    return tokens;
}
