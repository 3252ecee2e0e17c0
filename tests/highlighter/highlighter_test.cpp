// The highlighter's triples: format, positions and the bytes copied between them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scanner_engine.h"
#include "token_faces.h"

using namespace std::string_literals;

namespace {

// Runs the highlighter over `input` from a fresh start, with the position counter at `start`.
std::string highlight(const std::string& input, yypos_t start = 1) {
    yy_reset_engine();
    // The counter outlives a run, so each call sets it; otherwise a case would depend on the one
    // before it.
    init_p = start;
    yyout = stdout;
    // The length is passed along with the bytes, so a NUL inside the input doesn't end it.
    YY_BUFFER_STATE b = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    ::testing::internal::CaptureStdout();
    // One call covers the whole input: the triples are printed during the scan, and 0 comes back
    // only at the end.
    EXPECT_EQ(yylex(), 0);
    // The capture works on the file descriptor, so bytes still held by stdio must be written out
    // before it is read.
    std::fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    yy_delete_buffer(b);
    return out;
}

// Both are std::string so that a case can hold NUL bytes; such cases need the s suffix, since a
// plain literal would be cut at its first NUL.
struct Case {
    std::string input;
    std::string output;
};

// Positions start at 1 and the end is exclusive. Blanks and carriage returns advance the counter,
// but bytes copied between tokens do not: in "x\r\n\"s\"" x is 1 to 2, the \r takes 2, the \n
// takes nothing, and the string starts at 3. Inside a string or comment, a newline or NUL does
// count.
TEST(Highlighter, TriplesAndCopiedBytes) {
    const Case cases[] = {
        {"", ""},
        {"\n\n", "\n\n"},
        {"IF If iF", "( 1 3 aldor-reserved ) ( 4 6 aldor-reserved ) ( 7 9 aldor-reserved ) "},
        {"adder if2", "( 1 6 aldor-id ) ( 7 10 aldor-id ) "},
        {"a|b", "( 1 4 aldor-id ) "},
        {"finally", "( 1 8 aldor-id ) "},
        {"list integer", "( 1 5 aldor-class ) ( 6 13 aldor-class ) "},
        {"::", "( 1 2 aldor-res-op ) ( 2 3 aldor-res-op ) "},
        {":*", "( 1 2 aldor-res-op ) ( 2 3 aldor-def-op ) "},
        {"+-", "( 1 2 aldor-def-op ) ( 2 3 aldor-def-op ) "},
        {"+->", "( 1 4 aldor-res-op ) "},
        {".", "."},
        {"..", "( 1 3 aldor-def-op ) "},
        {"...", "( 1 3 aldor-def-op ) ."},
        {".5", "( 1 3 aldor-float ) "},
        {"._5", "( 1 4 aldor-float ) "},
        {"0 1 2 01", "( 1 2 aldor-id ) ( 3 4 aldor-id ) ( 5 6 aldor-int ) ( 7 9 aldor-int ) "},
        {"1a", "( 1 2 aldor-id ) ( 2 3 aldor-id ) "},
        {"+++ +", "( 1 6 aldor-pre-doc ) "},
        {"++", "( 1 3 aldor-post-doc ) "},
        {"-= ~=", "( 1 2 aldor-def-op ) ( 2 3 aldor-def-op ) ( 4 6 aldor-def-op ) "},
        {"\"a\nb\" x", "( 1 6 aldor-string ) ( 7 8 aldor-id ) "},
        {"\"ab", "\"( 1 3 aldor-id ) "},
        {"x\n\"s\"", "( 1 2 aldor-id ) \n( 2 5 aldor-string ) "},
        {"x\r\n\"s\"", "( 1 2 aldor-id ) \n( 3 6 aldor-string ) "},
        {"  a", "( 3 4 aldor-id ) "},
        {"!a _b", "!( 1 2 aldor-id ) _( 3 4 aldor-id ) "},
        {"-- c\r\nx", "( 1 6 aldor-comment ) \n( 6 7 aldor-id ) "},
        {"\r\n\r\nx", "\n( 3 4 aldor-id ) "},
        {"a\0b"s, "( 1 2 aldor-id ) \0( 2 3 aldor-id ) "s},
        {"-- a\0b\n"s, "( 1 7 aldor-comment ) \n"s},
        {"\\ `&||", "( 1 2 aldor-def-opw ) ( 3 4 aldor-future-op ) ( 4 5 aldor-future-op ) ( 5 7 aldor-future-op ) "},
        {"by case mod quo rem", "( 1 3 aldor-def-op-word ) ( 4 8 aldor-def-op-word ) ( 9 12 aldor-def-op-word ) "
                                "( 13 16 aldor-def-op-word ) ( 17 20 aldor-def-op-word ) "},
        {"rep stdout", "( 1 4 aldor-import-function ) ( 5 11 aldor-import-function ) "},
    };
    for (const Case& c : cases) EXPECT_EQ(highlight(c.input), c.output) << c.input;
}

TEST(Highlighter, PositionsPastTheSigned32BitRangeStayExact) {
    // "ab" ends at 2147483648, one past the largest signed 32-bit value; the blank then moves "cd"
    // to 2147483649.
    EXPECT_EQ(highlight("ab cd", 2147483646), "( 2147483646 2147483648 aldor-id ) ( 2147483649 2147483651 aldor-id ) ");
    EXPECT_EQ(init_p, 2147483651);
}

}  // namespace
