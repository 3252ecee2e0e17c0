// The lalrgen program: it refuses conflicting or malformed grammars without writing tables, and
// writes the same tables for the same grammar every time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GeneratorRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

GeneratorRun runLalrgen(const std::string& grammar, const fs::path& outDir) {
    fs::create_directories(outDir);
    const std::string command = std::string(LALRGEN_PROGRAM) + " '" + grammar + "' '" +
                                (outDir / "parser_tables.h").string() + "' '" +
                                (outDir / "parser_tables.cpp").string() + "' 2>&1";
    GeneratorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string fileContents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path scratchDir(const std::string& name) { return fs::path(testing::TempDir()) / ("lalrgen_" + name); }

TEST(LalrgenProgram, RefusesBadGrammars) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"dangling_else.txt", {"shift/reduce conflict in state", "on ELSE", "reduce by rule 2 (statement: IF ID THEN statement)"}},
        {"same_token_two_names.txt",
         {"reduce/reduce conflict in state", "reduce by rule 4 (variable: ID) or rule 5 (constant: ID)"}},
        {"unknown_symbol.txt", {"unknown_symbol.txt:3: unknown symbol 'itme'"}},
        {"empty_before_token.txt",
         {"reduce/reduce conflict in state", "on ID: reduce by rule 4 (a: ID) or rule 5 (c: ID)", "1 conflict;"}},
    };
    for (const auto& [fixture, messages] : cases) {
        const fs::path out = scratchDir(fixture);
        fs::remove_all(out);
        const GeneratorRun run = runLalrgen(std::string(LALRGEN_TEST_FIXTURES) + "/" + fixture, out);
        EXPECT_NE(run.status, 0) << fixture;
        for (const std::string& message : messages)
            EXPECT_NE(run.output.find(message), std::string::npos) << fixture << ": " << run.output;
        EXPECT_FALSE(fs::exists(out / "parser_tables.h")) << fixture;
        EXPECT_FALSE(fs::exists(out / "parser_tables.cpp")) << fixture;
    }
}

TEST(LalrgenProgram, OutputIsDeterministic) {
    const fs::path out = scratchDir("again");
    const GeneratorRun run = runLalrgen(GRAMMAR_FILE, out);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    for (const char* name : {"parser_tables.h", "parser_tables.cpp"}) {
        const std::string built = fileContents(fs::path(GENERATED_TABLES_DIR) / name);
        EXPECT_FALSE(built.empty()) << name;
        EXPECT_EQ(fileContents(out / name), built) << name;
        EXPECT_EQ(built.rfind("// generated from grammar.txt; do not edit\n", 0), 0u) << name;
    }
}

}  // namespace
