// The lexgen program: its output is deterministic, and a bad rules file fails with file:line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// A temporary file of the running test alone, so that tests may run in parallel.
std::string tempPath(const std::string& suffix) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." + suffix;
    for (char& c : name)
        if (c == '/') c = '_';
    return testing::TempDir() + "lexgen_" + name;
}

struct LexgenRun {
    int status;
    std::string stderrText;
};

LexgenRun runLexgen(const std::string& arguments) {
    std::string errPath = tempPath("stderr.txt");
    std::string command = std::string(LEXGEN_PROGRAM) + " " + arguments + " 2>" + errPath;
    int status = std::system(command.c_str());
    return {status, readFile(errPath)};
}

TEST(LexgenProgram, WritesTheSameSourceAsTheBuild) {
    std::string out = tempPath("tables.cpp");
    LexgenRun run = runLexgen(std::string(PARSING_RULES_FILE) + " " + out + " parsing_lex_tables");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::string source = readFile(out);
    EXPECT_EQ(source.rfind("// generated from parsing_lex_rules.txt; do not edit\n", 0), 0u);
    EXPECT_EQ(source, readFile(PARSING_TABLES_SOURCE));
}

TEST(LexgenProgram, WritesTheTablesAndActionsOfASmallRuleSet) {
    std::string out = tempPath("tables.cpp");
    LexgenRun run = runLexgen(std::string(LEXGEN_TEST_FIXTURES) + "/well_formed.txt " + out + " small_tables");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    std::string source = readFile(out);
    EXPECT_NE(source.find("const yy_rule_tables small_tables = {"), std::string::npos);
    EXPECT_NE(source.find("const yy_lex_action small_tables_actions[3] = {"), std::string::npos);
    EXPECT_NE(source.find("{LexActionKind::Token, ID, 8, nullptr},  // rule 2, line 2"), std::string::npos);
}

// A rule on the byte 0xFF, the last one that the byte classes have to cover; the fixture's comment
// works out the tables that the expected source holds.
TEST(LexgenProgram, WritesTheTablesOfARuleOnTheLastByte) {
    std::string out = tempPath("tables.cpp");
    LexgenRun run = runLexgen(std::string(LEXGEN_TEST_FIXTURES) + "/last_byte.txt " + out + " last_byte_tables");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(readFile(out), readFile(std::string(LEXGEN_TEST_FIXTURES) + "/last_byte_tables.expected"));
}

struct BadRules {
    const char* fixture;
    int line;
};

void PrintTo(const BadRules& rules, std::ostream* out) { *out << rules.fixture; }

class LexgenRejects : public testing::TestWithParam<BadRules> {};

TEST_P(LexgenRejects, ABadRulesFileWithFileAndLine) {
    std::string rules = std::string(LEXGEN_TEST_FIXTURES) + "/" + GetParam().fixture;
    std::string out = tempPath("tables.cpp");
    std::remove(out.c_str());
    LexgenRun run = runLexgen(rules + " " + out + " rejected_tables");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.stderrText.rfind(rules + ":" + std::to_string(GetParam().line) + ": ", 0), 0u) << run.stderrText;
    EXPECT_FALSE(fileExists(out)) << "no tables are written for a bad rules file";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LexgenRejects, testing::Values(
    BadRules{"unbalanced_bracket.txt", 3}, BadRules{"missing_number.txt", 2},
    BadRules{"non_consecutive_numbers.txt", 3}));

TEST(LexgenProgram, RejectsAWrongCommandLine) {
    EXPECT_NE(runLexgen("").status, 0);
    EXPECT_NE(runLexgen(std::string(PARSING_RULES_FILE) + " out.cpp 9symbol").status, 0);
    EXPECT_NE(runLexgen("/nonexistent/rules.txt out.cpp symbol").status, 0);
}

}  // namespace
