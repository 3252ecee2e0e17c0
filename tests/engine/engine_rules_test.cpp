// The engine against a direct walk of the same tables: on random in-memory inputs and on large files
// whose tokens cross reads, buffer growth and NUL bytes, the engine must produce the same matches.
// Compiled once per rule set (RULE_TABLES names it); the actions return their rule number.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "scanner_engine.h"
#include "table_scanner.h"

extern const yy_rule_tables RULE_TABLES;
const yy_rule_tables* const yy_rules = &RULE_TABLES;

int yy_rule_action(int rule) { return rule; }

using namespace std::string_literals;

namespace {

// Runs the engine to the end of its input; default-rule copies are recorded in their place.
std::vector<LexMatch> engineMatches() {
    char* copied = nullptr;
    std::size_t copiedSize = 0;
    std::size_t seen = 0;
    yyout = open_memstream(&copied, &copiedSize);
    std::vector<LexMatch> matches;
    for (;;) {
        const int rule = yylex();
        std::fflush(yyout);
        for (; seen < copiedSize; ++seen) matches.push_back({RULE_TABLES.default_rule, std::string(1, copied[seen])});
        if (rule == 0) break;
        matches.push_back({rule, std::string(yytext, static_cast<std::size_t>(yyleng))});
    }
    std::fclose(yyout);
    std::free(copied);
    yyout = nullptr;
    return matches;
}

std::vector<LexMatch> engineMatchesInMemory(const std::string& input) {
    yy_reset_engine();
    YY_BUFFER_STATE b = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    auto matches = engineMatches();
    yy_delete_buffer(b);
    return matches;
}

std::vector<LexMatch> engineMatchesFromFile(const std::string& input) {
    FILE* f = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), f);
    std::rewind(f);
    yy_reset_engine();
    yyin = f;
    auto matches = engineMatches();
    yy_reset_engine();
    std::fclose(f);
    return matches;
}

// Bytes that make tokens likely, with everything else mixed in.
std::string randomText(std::mt19937& rng, std::size_t length) {
    static const std::string common =
        "abefilnrtx%019_.+-=<>:*|[]{}()\"'$#@~^\\/,;` \t\r\n\n!?&";
    std::string s;
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<std::size_t> inCommon(0, common.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    while (s.size() < length) {
        const int k = pick(rng);
        if (k < 80) {
            s += common[inCommon(rng)];
        } else if (k < 86) {
            s += static_cast<char>(anyByte(rng));
        } else if (k < 90) {
            s += '\0';
        } else if (k < 95) {
            static const char* const words[] = {"if", "then", "list integer", "repeat", "16r1e5", "1.5e-3", "+->",
                                                "==>", "--", "+++", "++", "integer", "finally", "stdout"};
            s += words[static_cast<std::size_t>(pick(rng)) % (sizeof words / sizeof words[0])];
        } else {
            s += "-- " + std::string(static_cast<std::size_t>(pick(rng)), 'c') + "\n";
        }
    }
    return s;
}

TEST(EngineAgainstTables, RandomInputsInMemory) {
    std::mt19937 rng(20261226);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = randomText(rng, static_cast<std::size_t>(i % 120));
        ASSERT_EQ(engineMatchesInMemory(input), scanAll(RULE_TABLES, input)) << "case " << i;
    }
}

TEST(EngineAgainstTables, LargeFilesAcrossReadsAndGrowth) {
    std::mt19937 rng(7);
    for (int i = 0; i < 6; ++i) {
        std::string input = randomText(rng, 60000);
        // Long tokens that need the buffer to grow, and a failed string match that backs up far.
        input += "--" + std::string(40000 + 1000 * static_cast<std::size_t>(i), 'k') + "\n";
        input += "\"" + std::string(20000, 's') + "\"" + randomText(rng, 9000);
        if (i % 2) input += "\"" + std::string(30000, 'u');  // never closed
        const auto expected = scanAll(RULE_TABLES, input);
        ASSERT_GT(expected.size(), 5000u);
        ASSERT_EQ(engineMatchesFromFile(input), expected) << "file " << i;
    }
}

TEST(EngineAgainstTables, NulBytesAtTheReadBoundaries) {
    // A NUL byte on each side of the ends of the first three reads (8192 bytes each, the second one
    // shorter when a long token is pending), after blanks, ending an identifier, inside a comment and
    // inside a string: the NUL is the last byte of the data before a refill, the first byte after
    // one, or the last byte of the file.
    for (const std::size_t boundary : {8192u, 16384u, 24576u}) {
        for (std::size_t at = boundary - 3; at <= boundary + 3; ++at) {
            for (const std::string& before :
                 {std::string(at, ' '), std::string(at, 'a'), "--" + std::string(at - 2, 'c'),
                  "\"" + std::string(at - 1, 's')}) {
                for (const std::string& after : {""s, "\""s + "b\n--d"s, "\0\0\"x\"\n"s}) {
                    const std::string input = before + '\0' + after;
                    ASSERT_EQ(engineMatchesFromFile(input), scanAll(RULE_TABLES, input))
                        << "NUL at " << at << " after " << before.substr(0, 2) << "..., then " << after.size() << " bytes";
                }
            }
        }
    }
}

}  // namespace
