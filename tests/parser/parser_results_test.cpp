// The parser's result, its messages and whether the root was stored, for accepted inputs, syntax
// errors found before and after the start rule, and stack overflows at the 200-entry limit.
#include <gtest/gtest.h>

#include <string>

#include "parse_run.h"

namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// `x ** x ** ... ** x` with `operators` operators.
std::string powerChain(int operators) { return "x" + repeated(" ** x", operators); }

std::string nestedBraces(int depth) { return repeated("{", depth) + "x" + repeated("}", depth); }

std::string syntaxError(int line) { return "Syntax Error: syntax error At Line " + std::to_string(line) + "\n"; }
std::string overflow(int line) { return "Syntax Error: parser stack overflow At Line " + std::to_string(line) + "\n"; }

struct ResultCase {
    const char* name;
    std::string input;
    int result;
    std::string out;  // everything the parse printed
    bool rootStored;
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ParseResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ParseResult, ResultMessagesAndRoot) {
    const ResultCase& c = GetParam();
    const ParseRun run = parseText(c.input);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.root != nullptr, c.rootStored);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ParseResult,
    ::testing::Values(
        ResultCase{"empty", "", 0, "", true},
        ResultCase{"blanks_only", " \n\t\n", 0, "", true},
        ResultCase{"identifier", "x", 0, "", true},
        ResultCase{"two_items", "x; y", 0, "", true},
        // Unexpected tokens after a complete last item: the start rule runs first.
        ResultCase{"paren_after_item", "x )", 1, syntaxError(1), true},
        ResultCase{"brace_after_item", "x }", 1, syntaxError(1), true},
        ResultCase{"brace_alone", "}", 1, syntaxError(1), true},
        ResultCase{"brace_after_semi", "x;\n}", 1, syntaxError(2), true},
        ResultCase{"if_after_item", "x := 2\nif a then b", 1, syntaxError(2), true},
        ResultCase{"local_after_item", "x\nlocal y", 1, syntaxError(2), true},
        ResultCase{"return_after_item", "x return", 1, syntaxError(1), true},
        ResultCase{"then_after_item", "x then", 1, syntaxError(1), true},
        ResultCase{"comment_after_item", "x := 2 -- c", 1, syntaxError(1), true},
        // Errors before the start rule leave the root null.
        ResultCase{"paren_after_semi", "x; )", 1, syntaxError(1), false},
        ResultCase{"if_without_condition", "if then", 1, syntaxError(1), false},
        ResultCase{"binding_at_end", "x :=", 1, syntaxError(1), false},
        ResultCase{"unused_token", "||", 1, syntaxError(1), false},
        ResultCase{"unused_token_after_item", "a;\nb ||", 1, syntaxError(2), true},
        ResultCase{"comment_after_last_semi", "x;\n-- c\n", 1, syntaxError(3), false},
        ResultCase{"comment_inside_parens", "(x -- c\n)", 1, syntaxError(1), false},
        // At the end of the input the line is the count after the last line feed.
        ResultCase{"operator_at_end", "x +\n", 1, syntaxError(2), false},
        ResultCase{"operator_before_blank_lines", "x +\n\n\n", 1, syntaxError(4), false},
        // Nothing after the offending token is scanned: no byte is copied through, no line counted.
        ResultCase{"bytes_after_error", "x ) !\n\n!", 1, syntaxError(1), true},
        ResultCase{"bytes_before_error", "x !)", 1, "!" + syntaxError(1), true},
        // Stack limits: 200 entries, the initial state included.
        ResultCase{"predoc_98_lines", repeated("-- c\n", 98) + "f", 0, "", true},
        ResultCase{"predoc_99_lines", repeated("-- c\n", 99) + "f", 2, overflow(99), false},
        ResultCase{"postdoc_97_lines", "x\n" + repeated("++ c\n", 97), 0, "", true},
        ResultCase{"postdoc_98_lines", "x\n" + repeated("++ c\n", 98), 2, overflow(99), false},
        ResultCase{"power_97_operators", powerChain(97), 0, "", true},
        ResultCase{"power_98_operators", powerChain(98), 2, overflow(1), false},
        ResultCase{"braces_64_deep", nestedBraces(64), 0, "", true},
        ResultCase{"braces_65_deep", nestedBraces(65), 2, overflow(1), false}),
    [](const auto& test) { return std::string(test.param.name); });

// The root that the start rule stores, whether or not a syntax error follows.
TEST(StoredRoot, IsAStartBlockOverTheFileContents) {
    for (const char* input : {"x", "x )", "}"}) {
        SCOPED_TRACE(input);
        const ParseRun run = parseText(input);
        ASSERT_NE(run.root, nullptr);
        EXPECT_EQ(run.root->kind, BlockNode);
        EXPECT_EQ(run.root->subKind, StartBlock);
        EXPECT_STREQ(run.root->syntax, "start");
        const treeNode* contents = run.root->children[0];
        ASSERT_NE(contents, nullptr);
        EXPECT_EQ(contents->kind, BlockNode);
        EXPECT_EQ(contents->subKind, CurlyBlock);
        EXPECT_STREQ(contents->syntax, "curlyContents_Labelled");
    }
}

TEST(StoredRoot, HoldsEverythingBeforeTheOffendingToken) {
    EXPECT_EQ(dumpOf(parseText("x := 2 }").root),
              "  Start Block:\n    Curly Block:\n      Op: :=\n        IDENTIFIER: x\n        Const: 2\n");
    EXPECT_EQ(dumpOf(parseText("}").root), "  Start Block:\n    Curly Block:\n");
}

// An empty rule's span is the empty span at the end of the entry below it; the bottom entry is
// line 1, position 1. So the contents of a file begin at 1, and an empty file ends there too.
TEST(StoredRoot, SpansOfTheRootAndItsBlock) {
    struct Span {
        const char* input;
        long long start, end;
    };
    for (const Span& s : {Span{"", 1, 1}, Span{"\n\n", 1, 1}, Span{"x", 1, 2}, Span{"  ab; c", 1, 8},
                          Span{"x )", 1, 2}}) {
        SCOPED_TRACE(s.input);
        const ParseRun run = parseText(s.input);
        ASSERT_NE(run.root, nullptr);
        for (const treeNode* node : {run.root, run.root->children[0]}) {
            EXPECT_EQ(node->startPos, s.start);
            EXPECT_EQ(node->endPos, s.end);
        }
    }
}

// The texts of ID, INT, FLOAT, STRING, PREDOC and POSTDOC tokens are copied right after their
// shift, before the next token replaces them.
TEST(TokenTexts, EachNodeHoldsItsOwnTokensText) {
    const ParseRun run = parseText("-- p\nf 12 3.5 \"s\" 'n' ++ q\n");
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(dumpOf(run.root),
              "  Start Block:\n"
              "    Curly Block:\n"
              "        Document/Commnet: \n"
              "          -- p\n"
              "          IDENTIFIER: f\n"
              "            Const: 12\n"
              "              Const: 3.5\n"
              "                Const: \"s\"\n"
              "                QuotedIds Enclosure: \n"
              "                  IDENTIFIER: n\n"
              "        Document/Commnet: \n"
              "          ++ q\n");
}

// A second parse in the same process starts from nothing that the first one left behind.
TEST(RepeatedParses, StartAfresh) {
    const ParseRun failed = parseText("if then");
    ASSERT_EQ(failed.result, 1);
    const ParseRun accepted = parseText("y");
    EXPECT_EQ(accepted.result, 0);
    EXPECT_EQ(accepted.out, "");
    EXPECT_EQ(dumpOf(accepted.root), "  Start Block:\n    Curly Block:\n      IDENTIFIER: y\n");
}

}  // namespace
