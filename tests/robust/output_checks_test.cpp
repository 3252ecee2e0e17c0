// The output checkers of the robustness tests accept right outputs and reject faulty ones.
#include <gtest/gtest.h>

#include <string>

#include "face_triples_check.h"
#include "matching_sink.h"
#include "parsing_output_check.h"

namespace {

// "( S E face ) "
std::string t(int start, int end, const char* face) {
    // The end is one past the last position, and the closing blank belongs to the triple, so
    // triples join without a separator.
    return "( " + std::to_string(start) + " " + std::to_string(end) + " " + face + " ) ";
}

// The three-line example `if a.b then "s" else 1`, an empty line and `-- c`, in both line-end styles.
const std::string kLfFile = "if a.b then \"s\" else 1\n\n-- c\n";
const std::string kCrLfFile = "if a.b then \"s\" else 1\r\n\r\n-- c\r\n";
// Positions start at 1 and blanks count, but the copied `.` does not: `a` is 4 to 5, the dot goes
// through bare, and `b` follows at 5 to 6, not 6 to 7.
const std::string kFirstLine = t(1, 3, "aldor-reserved") + t(4, 5, "aldor-id") + "." + t(5, 6, "aldor-id") +
                               t(7, 11, "aldor-reserved") + t(12, 15, "aldor-string") + t(16, 20, "aldor-reserved") +
                               t(21, 22, "aldor-id");
// Both line feeds are copied without taking a position, so the comment starts at 22, where the
// first line ended.
const std::string kLfOutput = kFirstLine + "\n\n" + t(22, 26, "aldor-comment") + "\n";
// Here one LF is copied between the lines while the position moves from 22 to 24. The comment's
// range is five long for the four characters `-- c`, because it takes in the CR before the last
// LF.
const std::string kCrLfOutput = kFirstLine + "\n" + t(24, 29, "aldor-comment") + "\n";

struct TriplesCase {
    const char* what;
    std::string file;
    std::string output;
    // The verdict the checker must give; a false row passes only if the output is refused.
    bool ok;
};

TEST(FaceTriplesCheck, AcceptsExactAccountsAndRejectsEveryKindOfDrift) {
    // Most refused rows stay close to a right account, so that one rule decides. In `a b` the
    // blank puts `b` at 3 to 4, so 2 to 3 is refused; in `a.b` the right range is 2 to 3, so 3 to
    // 4 is.
    const TriplesCase cases[] = {
        {"LF example", kLfFile, kLfOutput, true},
        {"CR LF example", kCrLfFile, kCrLfOutput, true},
        {"empty file", "", "", true},
        {"NUL copied", std::string(3, '\0'), std::string(3, '\0'), true},
        {"blank not counted", "a b", t(1, 2, "aldor-id") + t(2, 3, "aldor-id"), false},
        {"copied byte counted", "a.b", t(1, 2, "aldor-id") + "." + t(3, 4, "aldor-id"), false},
        {"copied byte missing", "a.b", t(1, 2, "aldor-id") + t(2, 3, "aldor-id"), false},
        {"copied byte wrong", "a.b", t(1, 2, "aldor-id") + "!" + t(2, 3, "aldor-id"), false},
        {"token too long", "ab c", t(1, 4, "aldor-id"), false},
        {"backward triple", "ab", t(1, 1, "aldor-id") + t(1, 3, "aldor-id"), false},
        {"wrong face", "if", t(1, 3, "aldor-comment"), false},
        {"unknown face", "if", t(1, 3, "aldor-keyword"), false},
        {"file left over", "a b", t(1, 2, "aldor-id"), false},
        {"output left over", "a", t(1, 2, "aldor-id") + t(2, 3, "aldor-id"), false},
        {"malformed triple", "a", "( 1 2 aldor-id )", false},
        {"leading zero", "a", "( 01 2 aldor-id ) ", false},
        {"lone LF is copied, not a blank", "a\nb", t(1, 2, "aldor-id") + t(2, 3, "aldor-id"), false},
    };
    for (const TriplesCase& c : cases) {
        const FaceTriplesVerdict verdict = checkFaceTriples(c.file, c.output);
        EXPECT_EQ(verdict.ok, c.ok) << c.what << ": " << verdict.failure;
    }
}

TEST(ParsingOutputSplit, SeparatesCopiedBytesMessageAndReport) {
    // The `S` ends the hex escape because it is no hex digit; a letter from A to F there would
    // become part of the byte's value.
    const ParsingOutput parts = splitParsingOutput("!\x01Syntax Error: syntax error At Line 3\n  Start Block:\n");
    EXPECT_EQ(parts.copied, "!\x01");
    EXPECT_EQ(parts.message, "Syntax Error: syntax error At Line 3\n");
    EXPECT_EQ(parts.report, "  Start Block:\n");
    // With nothing before the report, its indent must stay in the report and not count as copied
    // bytes.
    const ParsingOutput plain = splitParsingOutput("  Start Block:\n");
    EXPECT_EQ(plain.copied, "");
    EXPECT_EQ(plain.message, "");
    EXPECT_EQ(plain.report, "  Start Block:\n");
}

TEST(OverlayFormsCheck, AcceptsNumberedPairsAndRejectsFaults) {
    const std::string good = overlayForms(0, 1, 4, "t.as", "start") + overlayForms(1, 2, 3, "t.as", "id");
    EXPECT_TRUE(checkOverlayForms(good, "t.as").ok);
    // A parse that stops with an error message can leave no report, so an empty one is well
    // formed.
    EXPECT_TRUE(checkOverlayForms("", "t.as").ok);
    EXPECT_EQ(checkOverlayForms(good, "t.as").nodes, 2u);
    // The path's double quotes and backslashes are written with a backslash before them.
    EXPECT_TRUE(checkOverlayForms(overlayForms(0, 1, 1, "a\\\"b\\\\c", "start"), "a\"b\\c").ok);
    const std::string faulty[] = {
        overlayForms(0, 1, 4, "t.as", "start") + overlayForms(2, 2, 3, "t.as", "id"),  // a gap in the numbers
        overlayForms(1, 1, 4, "t.as", "start"),                                       // not from 0
        overlayForms(0, 4, 1, "t.as", "start"),                                       // backward range
        overlayForms(0, 1, 4, "u.as", "start"),                                       // another buffer
        overlayForms(0, 1, 4, "t.as", ""),                                            // no syntax name
        good + " ",                                                                   // a separator
        good.substr(0, good.size() - 1),                                              // cut short
    };
    for (const std::string& report : faulty) EXPECT_FALSE(checkOverlayForms(report, "t.as").ok) << report;
}

TEST(MatchingSinkCheck, ComparesAcrossPieceBoundaries) {
    MatchingSink same(exactly("abcdef"));
    same.consume("ab");
    same.consume("cde");
    same.consume("f");
    EXPECT_EQ(same.verdict(), "");

    MatchingSink differs(exactly("abcdef"));
    // Offsets count from 0, so the `X` in place of `d` is byte 3.
    differs.consume("abcXef");
    EXPECT_NE(differs.verdict().find("byte 3"), std::string::npos);

    MatchingSink shorter(exactly("abc"));
    // Both bytes match, so consume records no failure; only verdict finds the `c` still pending.
    shorter.consume("ab");
    EXPECT_NE(shorter.verdict(), "");

    MatchingSink longer(exactly("abc"));
    // The first three bytes match, then the loop finds the expected text used up with `d` left and
    // records the failure that verdict returns.
    longer.consume("abcd");
    EXPECT_NE(longer.verdict(), "");
}

}  // namespace
