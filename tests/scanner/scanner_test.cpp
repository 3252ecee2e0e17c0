// The parsing programs' scanner: token codes, locations in field order, token texts and the
// position and line counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan_capture.h"
#include "token_codes.h"

using namespace std::string_literals;

namespace {

// Runs short inputs through the scanner and compares the tokens with hand-written tables or with
// the token table itself. The parameterized cases go through scanAllTokens, which resets the
// scanner's global counters first, so no case depends on the one before. Two loops then scan words
// and operators built from the token table. The last test sets a counter by hand and therefore
// calls yylex directly.
struct Expected {
    int code;
    long long start_line, start_pos, end_line, end_pos;
    std::string text;  // tokenString after the token
};

struct Case {
    const char* name;
    std::string input;
    std::vector<Expected> tokens;  // without the final end of input
    std::string copied = "";
};

// GoogleTest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TokenStream : public ::testing::TestWithParam<Case> {};

TEST_P(TokenStream, CodesLocationsAndTexts) {
    const Case& c = GetParam();
    std::string copied;
    const auto tokens = scanAllTokens(c.input, &copied);
    // The extra entry is the end of the input. A wrong count must stop the test here, because the
    // loop below indexes both lists.
    ASSERT_EQ(tokens.size(), c.tokens.size() + 1);
    for (std::size_t i = 0; i < c.tokens.size(); ++i) {
        const Expected& e = c.tokens[i];
        SCOPED_TRACE("token " + std::to_string(i));
        EXPECT_EQ(tokens[i].code, e.code);
        EXPECT_EQ(tokens[i].loc, (YYLTYPE{e.start_line, e.start_pos, e.end_line, e.end_pos}));
        EXPECT_EQ(tokens[i].text, e.text);
    }
    EXPECT_EQ(tokens.back().code, 0);
    if (!c.tokens.empty()) {
        EXPECT_EQ(tokens.back().loc, tokens[tokens.size() - 2].loc);  // kept at the end
    }
    EXPECT_EQ(copied, c.copied);
}

const std::string id79(79, 'v');
const std::string id80(80, 'w');
// The change of letter after 80 bytes shows where the text is cut: the location still spans all
// 100 bytes, while the expected text holds only the 80 small letters.
const std::string id100 = std::string(80, 'u') + std::string(20, 'U');

INSTANTIATE_TEST_SUITE_P(
    Scanner, TokenStream,
    ::testing::Values(
        Case{"if_x", "if x", {{IF, 1, 1, 1, 3, ""}, {ID, 1, 4, 1, 5, "x"}}},
        Case{"lf", "a\nb", {{ID, 1, 1, 1, 2, "a"}, {ID, 2, 2, 2, 3, "b"}}},
        Case{"crlf", "a\r\nb", {{ID, 1, 1, 1, 2, "a"}, {ID, 2, 3, 2, 4, "b"}}},
        Case{"crlf_blank_line", "a\r\n\r\nb", {{ID, 1, 1, 1, 2, "a"}, {ID, 2, 4, 2, 5, "b"}}},
        Case{"lfcr", "a\n\rb", {{ID, 1, 1, 1, 2, "a"}, {ID, 1, 3, 1, 4, "b"}}},
        Case{"lf_lf", "a\n\nb", {{ID, 1, 1, 1, 2, "a"}, {ID, 3, 2, 3, 3, "b"}}},
        Case{"copied_byte", "a _b", {{ID, 1, 1, 1, 2, "a"}, {ID, 1, 3, 1, 4, "b"}}, "_"},
        Case{"string_over_two_lines", "\"x\ny\" z", {{STRING, 1, 1, 1, 6, "\"x\ny\""}, {ID, 1, 7, 1, 8, "z"}}},
        Case{"comment_in_crlf_file", "-- c\r\nx", {{PREDOC, 1, 1, 1, 6, "-- c\r"}, {ID, 2, 6, 2, 7, "x"}}},
        Case{"predoc_postdoc", "+++ d\n++ p\n--x",
             {{PREDOC, 1, 1, 1, 6, "+++ d"}, {POSTDOC, 2, 6, 2, 10, "++ p"}, {PREDOC, 3, 10, 3, 13, "--x"}}},
        Case{"type_and_library_words", "boolean stdout list integer",
             {{ID, 1, 1, 1, 8, "boolean"}, {ID, 1, 9, 1, 15, "stdout"}, {ID, 1, 16, 1, 28, "list integer"}}},
        Case{"words", "throw finally",
             {{EXCEPT, 1, 1, 1, 6, ""}, {FINALLY, 1, 7, 1, 14, ""}}},
        Case{"brackets", "{| [| :: . :* +-",
             {{LLBRACE, 1, 1, 1, 3, ""}, {LLBRACK, 1, 4, 1, 6, ""}, {DCOLON, 1, 7, 1, 9, ""}, {DOT, 1, 10, 1, 11, ""},
              {COLON_STAR, 1, 12, 1, 14, ""}, {PLUSMINUS, 1, 15, 1, 17, ""}}},
        Case{"text_kept_across_operators", "adder +", {{ID, 1, 1, 1, 6, "adder"}, {PLUS, 1, 7, 1, 8, "adder"}}},
        Case{"numbers", "16rFF 1.5e3", {{INT, 1, 1, 1, 6, "16rFF"}, {FLOAT, 1, 7, 1, 12, "1.5e3"}}},
        Case{"text_of_79_bytes", id79, {{ID, 1, 1, 1, 80, id79}}},
        Case{"text_of_80_bytes", id80, {{ID, 1, 1, 1, 81, id80}}},
        Case{"text_of_100_bytes", id100, {{ID, 1, 1, 1, 101, std::string(80, 'u')}}},
        Case{"blanks_only", " \t\r\n\n\r", {}},
        Case{"empty", "", {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(Scanner, ReservedWordsReturnTheirCodesInAnyCase) {
    for (int code = ADD; code <= REM; ++code) {
        // The word throw scans as EXCEPT, as the case named words expects, so its own code never
        // comes back.
        if (code == THROW) continue;
        std::string word = tokenInfo(code)->name;
        for (auto& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string mixed = word;
        mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
        for (const std::string& input : {word, mixed}) {
            const auto tokens = scanAllTokens(input);
            ASSERT_EQ(tokens.size(), 2u) << input;
            EXPECT_EQ(tokens[0].code, code) << input;
        }
    }
}

TEST(Scanner, OperatorsReturnTheirCodes) {
    for (int code = SETMINUS; code <= PLUSMINUS; ++code) {
        const char* lexeme = tokenInfo(code)->lexeme;
        if (!lexeme) continue;
        const auto tokens = scanAllTokens(lexeme);
        // Two entries mean one token and the end, so an operator of several characters must not
        // fall apart into shorter ones.
        ASSERT_EQ(tokens.size(), 2u) << lexeme;
        EXPECT_EQ(tokens[0].code, code) << lexeme;
    }
}

}  // namespace

namespace {

TEST(Scanner, PositionsPastTheSigned32BitRangeStayExact) {
    resetParsingScanner();
    // Set after the reset, which would put it back to 1. Starting at 2^31 - 2, the two bytes of ab
    // end at 2147483648, one past the largest signed 32-bit value, and cd follows after the blank
    // at 2147483649.
    init_p = 2147483646;
    YY_BUFFER_STATE b = yy_scan_string("ab cd");
    EXPECT_EQ(yylex(), ID);
    EXPECT_EQ(yylloc, (YYLTYPE{1, 2147483646, 1, 2147483648}));
    EXPECT_EQ(yylex(), ID);
    EXPECT_EQ(yylloc, (YYLTYPE{1, 2147483649, 1, 2147483651}));
    EXPECT_EQ(yylex(), 0);
    yy_delete_buffer(b);
}

}  // namespace
