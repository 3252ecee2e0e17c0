// The symbol and rule tables: names and their order, the token translation, and the rules'
// lines, sides and texts against the grammar file they were built from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parser_tables.h"
#include "token_codes.h"

namespace {

// The figures depend on each other: 123 terminals and 114 nonterminals make 237 symbols, and the
// highest token code, 377, is the last terminal, 377 - 255 = 122.
TEST(SymbolTables, Sizes) {
    EXPECT_EQ(YYNTOKENS, 123);
    EXPECT_EQ(YYNNTS, 114);
    EXPECT_EQ(YYNSYMS, 237);
    EXPECT_EQ(YYNRULES, 306);
    EXPECT_EQ(YYMAXUTOK, 377);
}

TEST(SymbolTables, TerminalNamesInCodeOrder) {
    EXPECT_STREQ(yytname[0], "$end");
    EXPECT_STREQ(yytname[1], "error");
    EXPECT_STREQ(yytname[2], "$undefined");
    EXPECT_STREQ(yytname[3], "ADD");
    EXPECT_STREQ(yytname[4], "ALWAYS");
    EXPECT_STREQ(yytname[122], "SETTAB");
    // Three special symbols come first and the grammar tokens start at code 258, so subtracting
    // 255 gives the symbol number: 258 becomes 3, which is ADD.
    for (const TokenInfo& info : kTokenInfo) EXPECT_STREQ(yytname[info.code - 255], info.name);
}

TEST(SymbolTables, NonterminalNamesInOrder) {
    // The order is that of the symbol numbers. Each of @1 and @2 stands after the left side of the
    // rule that uses it, preDocumentList and postDocumentList.
    const std::vector<std::string> expected = {
        "$accept", "start", "expression", "labelled", "declaration", "toPart", "fromPartOpt", "fromPart",
        "infixedCL", "sigOp", "sig", "declPart", "comma", "commaItem", "declBinding", "infixedExprsDecl",
        "infixedExprs", "zem_Binding_Symbol", "bindingR_IED_AS", "binding_AS", "binding_BS", "binding_Collection",
        "bindingL_Infixed_AS", "bindingL_Infixed_Collection", "bindingL_Infixed_BS", "anyStatement", "balStatement",
        "flow_as", "flow_bs", "genBound", "cases", "casesOpt", "alwaysPart_AS", "alwaysPart_BS", "finalPart_BS",
        "finalPart_AS", "collection", "iterators", "iterators1", "iterator", "forLHS", "suchThatPart", "infixed",
        "infixedExpr", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e11_OP", "e11_e12", "type", "e12", "e13",
        "qualTail", "opQualTail", "e14", "e15", "op", "nakedOp", "arrowOp", "latticeOp", "relationOp", "seqOp",
        "plusOp", "quotientOp", "timesOp", "powerOp", "arrowTok", "latticeTok", "relationTok", "seqTok", "plusTok",
        "quotientTok", "timesTok", "powerTok", "application", "rightJuxtaposed", "leftJuxtaposed", "jRight_Mol",
        "jRight_Atom", "jLeft_Mol", "jLeft_Atom", "molecule", "enclosure", "declMolecule", "blockMolecule",
        "blockEnclosure", "block", "parened", "bracketed", "quotedIds", "names", "atom", "id", "name", "literal",
        "doc_Expression", "preDocument", "preDocumentList", "@1", "postDocument", "postDocumentList", "@2",
        "piled_Expression", "pileContents_Expression", "curly_Labelled", "curlyContents_Labelled",
        "curlyContentsList_Labelled", "curlyContent1_Labelled", "curlyContentA_Labelled", "curlyContentB_Labelled",
    };
    // A wrong count must end the test here, because the loop indexes expected by YYNNTS.
    ASSERT_EQ(static_cast<int>(expected.size()), YYNNTS);
    // Nonterminals are numbered straight after the terminals: $accept is 123 and start 124.
    for (int i = 0; i < YYNNTS; ++i) EXPECT_EQ(yytname[YYNTOKENS + i], expected[i]) << "symbol " << YYNTOKENS + i;
}

TEST(SymbolTables, TokenTranslation) {
    // The mapping is worked out again by rule instead of being read from the tables. Codes 1 to
    // 255 and 257 fall through to $undefined.
    auto symbolOf = [](int code) {
        if (code == 0) return 0;                // $end
        if (code == 256) return 1;              // error
        if (code >= 258) return code - 255;     // the grammar tokens
        return 2;                               // $undefined
    };
    // The bound is inclusive, since YYMAXUTOK is itself a valid code.
    for (int code = 0; code <= YYMAXUTOK; ++code) EXPECT_EQ(yytranslate[code], symbolOf(code)) << "code " << code;
    // These two go from token constant to name, so they also catch constants that are out of step
    // with the table.
    EXPECT_STREQ(yytname[yytranslate[EXCEPT]], "EXCEPT");
    EXPECT_STREQ(yytname[yytranslate[ID]], "ID");
}

// All right sides lie in one array, yyrhs: yyprhs gives where a rule's side starts, yyr2 its
// length, and -1 ends it. An empty rule yields only its left side and the colon, as in
// "fromPartOpt:".
TEST(SymbolTables, RuleTextsAgreeWithSidesAndLengths) {
    for (int r = 1; r <= YYNRULES; ++r) {
        std::string text = yytname[yyr1[r]];
        text += ':';
        for (int i = 0; i < yyr2[r]; ++i) {
            text += ' ';
            text += yytname[yyrhs[yyprhs[r] + i]];
        }
        EXPECT_EQ(yyrule_text[r], text) << "rule " << r;
        EXPECT_EQ(yyrhs[yyprhs[r] + yyr2[r]], -1) << "rule " << r;
        // A left side must be a nonterminal, and those numbers begin at YYNTOKENS.
        EXPECT_GE(yyr1[r], YYNTOKENS) << "rule " << r;
    }
}

TEST(SymbolTables, SampleRules) {
    // Several of these numbers, such as 58, 62, 279 and 306, are used bare in the other table
    // tests, so renumbering the rules shows up here with readable texts.
    const std::vector<std::pair<int, std::string>> rules = {
        {1, "$accept: start $end"},
        {2, "start: curlyContents_Labelled"},
        {24, "fromPartOpt:"},
        {58, "anyStatement: IF commaItem THEN binding_AS"},
        {62, "flow_as: IF commaItem THEN binding_BS ELSE binding_AS"},
        {113, "finalPart_AS:"},
        {236, "powerTok: STARSTAR"},
        {279, "id: ID"},
        {289, "@1:"},
        {290, "preDocumentList: PREDOC @1 preDocumentList"},
        {293, "@2:"},
        {294, "postDocumentList: POSTDOC @2 postDocumentList"},
        {306, "curlyContentB_Labelled: preDocument labelled postDocument"},
    };
    for (const auto& [rule, text] : rules) EXPECT_EQ(yyrule_text[rule], text) << "rule " << rule;
}

std::vector<std::string> grammarLines() {
    std::ifstream in(GRAMMAR_FILE);
    std::vector<std::string> lines{""};  // lines are numbered from 1
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The right side as written: the words after "lhs:" or "|", separated by one blank.
std::string writtenRightSide(const std::string& line) {
    const std::size_t start = line.find_first_not_of(' ');
    // The first character that is not a blank tells the two forms apart: after "|" the right side
    // starts at once, otherwise after the colon. The line must hold a rule, because that character
    // is looked up without a check.
    std::istringstream in(line.substr(line[start] == '|' ? start + 1 : line.find(':') + 1));
    std::string words;
    // Reading word by word drops any extra blanks used for alignment, so the result can be
    // compared with the rule text.
    for (std::string word; in >> word;) {
        if (!words.empty()) words += ' ';
        words += word;
    }
    // Rule texts show an empty right side as nothing, so the written %empty is turned into an
    // empty string.
    return words == "%empty" ? std::string() : words;
}

TEST(SymbolTables, EachRuleStandsOnItsLine) {
    const std::vector<std::string> lines = grammarLines();
    // The accepting rule is not written in the grammar and borrows the line of the first rule that
    // is.
    EXPECT_EQ(yyrline[1], yyrline[2]);
    EXPECT_EQ(yyrline[289], yyrline[290]);
    EXPECT_EQ(yyrline[293], yyrline[294]);
    unsigned previousLine = 0;
    for (int r = 2; r <= YYNRULES; ++r) {
        // The mid-rule symbols' empty rules share a line with their users, 290 and 294, so they
        // would break the strictly rising order and would not match the right side written there.
        if (r == 289 || r == 293) continue;
        // Checked with a stop, because the line number indexes lines below.
        ASSERT_LT(yyrline[r], lines.size()) << "rule " << r;
        EXPECT_GT(yyrline[r], previousLine) << "rule " << r;
        previousLine = yyrline[r];
        const std::string text = yyrule_text[r];
        const std::string rhs = text.substr(text.find(':') + 1);
        // For "powerTok: STARSTAR" the part after the colon is " STARSTAR", and substr(1) removes
        // the blank. An empty rule has no blank to remove, and substr(1) on an empty string would
        // throw.
        EXPECT_EQ(writtenRightSide(lines[yyrline[r]]), rhs.empty() ? "" : rhs.substr(1)) << "rule " << r;
    }
}

}  // namespace
