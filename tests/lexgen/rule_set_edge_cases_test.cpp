// Edge cases of both rule sets: each input with the (rule, text) matches that the tables give.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "direct_matcher.h"
#include "rule_sets.h"
#include "table_scanner.h"

namespace {

using namespace std::string_literals;

// One input with the whole scan written out by hand. Both scanners return consecutive pieces, so a
// list can match only if its texts, joined in order, give back the input: "0a" needs {68, "0"} and
// then {68, "a"}, not just the first match.
struct EdgeCase {
    // A std::string, so that a case can hold a NUL in the middle. Such inputs are written with the
    // s suffix, because a plain literal would end at the first NUL and "a\0b" would shrink to "a".
    std::string input;
    // The rule numbers are those of the set that the case runs against, so the same text has
    // different numbers in the two tables: "rem" is 61 for parsing and 59 for the highlighter. An
    // empty input expects an empty list.
    std::vector<LexMatch> expected;
};

// `::quoted`, not the `std::quoted` that the argument would find.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << ::quoted(c.input); }

// Holds both scanners to the same handwritten answer, instead of comparing them with each other.
// If only one of the two expectations fails, the scanners disagree; if both fail with the same
// result, the rules themselves give something other than the case says.
void checkEdgeCase(const RuleSet& set, const EdgeCase& c) {
    // This needs only the generated tables, so it comes before the rules are parsed and still
    // reports when the parse fails. EXPECT lets the direct scan run after a mismatch here.
    EXPECT_EQ(scanAll(set.tables, c.input), c.expected);
    const lexgen::RulesFile& rules = parsedRules(set);
    // A fatal assertion returns from this function only, which is enough because each caller has
    // nothing left to do after it. Going on with a rules file that did not parse would add a
    // second, misleading mismatch from the direct scan.
    ASSERT_EQ(rules.error, "");
    // The temporary Search keeps a reference to the rules vector, which outlives this statement.
    // Its scan ends for any input, because a position where no rule matches still consumes one
    // byte through the default rule.
    EXPECT_EQ(direct::Search(rules.rules).scanAll(c.input), c.expected);
}

// Empty on purpose: the fixture only fixes the parameter type and gives the instantiation a suite
// name. Each rule set has its own fixture, so that each table of cases is tied to one set of rule
// numbers.
class ParsingEdgeCases : public testing::TestWithParam<EdgeCase> {};
TEST_P(ParsingEdgeCases, ScanAsTheRulesSay) { checkEdgeCase(kParsing, GetParam()); }

// Parsing rules: 1 blank, 2 LF, 3 CR, 4 LF CR, 5-61 reserved words (28 if, 44 repeat, 49 throw,
// 58 finally), 62 type names, 63 import words, 64 +++, 65 ++, 66 --, 67 string, 68 identifier,
// 69 float, 70 integer, 71-124 operators, 125 the default rule.
const EdgeCase kParsingCases[] = {
    // words and identifiers
    EdgeCase{"adder", {{68, "adder"}}}, EdgeCase{"IF", {{28, "IF"}}}, EdgeCase{"If", {{28, "If"}}},
    EdgeCase{"iF", {{28, "iF"}}}, EdgeCase{"iffy", {{68, "iffy"}}}, EdgeCase{"do2", {{68, "do2"}}},
    EdgeCase{"if!", {{68, "if!"}}}, EdgeCase{"per!", {{68, "per!"}}}, EdgeCase{"%", {{68, "%"}}},
    EdgeCase{"%%", {{68, "%%"}}}, EdgeCase{"!a", {{125, "!"}, {68, "a"}}}, EdgeCase{"?", {{125, "?"}}},
    EdgeCase{"throw", {{49, "throw"}}}, EdgeCase{"finally", {{58, "finally"}}}, EdgeCase{"rem", {{61, "rem"}}},
    EdgeCase{"rep", {{63, "rep"}}}, EdgeCase{"repe", {{68, "repe"}}}, EdgeCase{"repeat", {{44, "repeat"}}},
    EdgeCase{"STDOUT", {{63, "STDOUT"}}}, EdgeCase{"boolean", {{62, "boolean"}}},
    // numbers
    EdgeCase{"0", {{68, "0"}}}, EdgeCase{"1", {{68, "1"}}}, EdgeCase{"2", {{70, "2"}}}, EdgeCase{"01", {{70, "01"}}},
    EdgeCase{"10", {{70, "10"}}}, EdgeCase{"0a", {{68, "0"}, {68, "a"}}}, EdgeCase{"2a", {{70, "2"}, {68, "a"}}},
    EdgeCase{"1_000", {{70, "1_000"}}}, EdgeCase{"9_", {{70, "9_"}}}, EdgeCase{"2r1010", {{70, "2r1010"}}},
    EdgeCase{"1_2_3r_z", {{70, "1_2_3r_z"}}},
    EdgeCase{"1e", {{68, "1"}, {68, "e"}}}, EdgeCase{"2e", {{70, "2"}, {68, "e"}}}, EdgeCase{"1e5", {{69, "1e5"}}},
    EdgeCase{"1E5", {{69, "1E5"}}}, EdgeCase{"1e+5", {{69, "1e+5"}}}, EdgeCase{"1e_", {{69, "1e_"}}},
    EdgeCase{"1e-", {{68, "1"}, {68, "e"}, {75, "-"}}}, EdgeCase{"1.", {{69, "1."}}}, EdgeCase{"1.e5", {{69, "1.e5"}}},
    EdgeCase{"1._", {{69, "1._"}}}, EdgeCase{"12.e5", {{69, "12.e5"}}}, EdgeCase{"1.5E-3", {{69, "1.5E-3"}}},
    EdgeCase{"1.e", {{69, "1."}, {68, "e"}}}, EdgeCase{"1.5e", {{69, "1.5"}, {68, "e"}}},
    EdgeCase{"1.2.3", {{69, "1.2"}, {69, ".3"}}}, EdgeCase{"1..n", {{69, "1."}, {122, "."}, {68, "n"}}},
    EdgeCase{"x..y", {{68, "x"}, {92, ".."}, {68, "y"}}}, EdgeCase{"..5", {{92, ".."}, {70, "5"}}},
    EdgeCase{".e5", {{122, "."}, {68, "e5"}}}, EdgeCase{".5", {{69, ".5"}}}, EdgeCase{"._", {{69, "._"}}},
    EdgeCase{".5e3", {{69, ".5e3"}}}, EdgeCase{"16r", {{70, "16"}, {68, "r"}}},
    EdgeCase{"16r.", {{70, "16"}, {68, "r"}, {122, "."}}}, EdgeCase{"16rFF", {{70, "16rFF"}}},
    EdgeCase{"16rFF.8", {{69, "16rFF.8"}}}, EdgeCase{"16r.8", {{69, "16r.8"}}}, EdgeCase{"16r1.e+5", {{69, "16r1.e+5"}}},
    EdgeCase{"16r.e+5", {{69, "16r.e"}, {74, "+"}, {70, "5"}}}, EdgeCase{"16r.ee+5", {{69, "16r.ee+5"}}},
    EdgeCase{"16re+5", {{70, "16re"}, {74, "+"}, {70, "5"}}}, EdgeCase{"16r1e5", {{69, "16r1e5"}}},
    EdgeCase{"16r1e+5", {{69, "16r1e+5"}}}, EdgeCase{"16r1e5a", {{70, "16r1e5a"}}}, EdgeCase{"16re5", {{70, "16re5"}}},
    EdgeCase{"1_000.5", {{70, "1_000"}, {69, ".5"}}}, EdgeCase{"1_0e5", {{70, "1_0"}, {68, "e5"}}},
    // identifiers with bars, underscores
    EdgeCase{"a_b", {{68, "a"}, {125, "_"}, {68, "b"}}}, EdgeCase{"[|x|]", {{112, "[|"}, {68, "x|"}, {107, "]"}}},
    EdgeCase{"x||y", {{68, "x||y"}}}, EdgeCase{"a|b", {{68, "a|b"}}}, EdgeCase{"[a|]", {{106, "["}, {68, "a|"}, {107, "]"}}},
    // fixed words and the two-word forms
    EdgeCase{"list integer", {{62, "list integer"}}}, EdgeCase{"LIST MachineInteger", {{62, "LIST MachineInteger"}}},
    EdgeCase{"list doublefloat", {{62, "list doublefloat"}}},
    EdgeCase{"list  integer", {{62, "list"}, {1, " "}, {1, " "}, {62, "integer"}}},
    EdgeCase{"list\tinteger", {{62, "list"}, {1, "\t"}, {62, "integer"}}},
    EdgeCase{"list\ninteger", {{62, "list"}, {2, "\n"}, {62, "integer"}}},
    EdgeCase{"list string", {{62, "list"}, {1, " "}, {62, "string"}}},
    EdgeCase{"list int", {{62, "list"}, {1, " "}, {68, "int"}}},
    EdgeCase{"list integers", {{62, "list integer"}, {68, "s"}}}, EdgeCase{"integers", {{68, "integers"}}},
    EdgeCase{"listx", {{68, "listx"}}},
    // documentation, comments and strings
    EdgeCase{"++", {{65, "++"}}}, EdgeCase{"+++", {{64, "+++"}}}, EdgeCase{"++++", {{64, "++++"}}},
    EdgeCase{"++x\n", {{65, "++x"}, {2, "\n"}}}, EdgeCase{"--", {{66, "--"}}}, EdgeCase{"-->", {{66, "-->"}}},
    EdgeCase{"--x", {{66, "--x"}}}, EdgeCase{"+-+", {{124, "+-"}, {74, "+"}}},
    EdgeCase{"-- x\r\n", {{66, "-- x\r"}, {2, "\n"}}}, EdgeCase{"-- \t\"\xE9\n", {{66, "-- \t\"\xE9"}, {2, "\n"}}},
    EdgeCase{"\"a\nb\"", {{67, "\"a\nb\""}}}, EdgeCase{"\"a\"\"b\"", {{67, "\"a\""}, {67, "\"b\""}}},
    EdgeCase{"\"abc", {{125, "\""}, {68, "abc"}}},
    EdgeCase{"\"a\\\"b\"", {{67, "\"a\\\""}, {68, "b"}, {125, "\""}}},
    // blanks and line ends
    EdgeCase{"\n\r", {{4, "\n\r"}}}, EdgeCase{"\r\n", {{3, "\r"}, {2, "\n"}}},
    EdgeCase{"\r\n\r\n", {{3, "\r"}, {4, "\n\r"}, {2, "\n"}}}, EdgeCase{"\n\n", {{2, "\n"}, {2, "\n"}}},
    EdgeCase{"if x", {{28, "if"}, {1, " "}, {68, "x"}}}, EdgeCase{"", {}},
    // operators: the longest lexeme wins
    EdgeCase{"+->", {{99, "+->"}}}, EdgeCase{"==>", {{104, "==>"}}}, EdgeCase{"==", {{110, "=="}}},
    EdgeCase{"...", {{92, ".."}, {122, "."}}}, EdgeCase{"***", {{91, "**"}, {73, "*"}}},
    EdgeCase{"<--", {{87, "<-"}, {75, "-"}}}, EdgeCase{"-=", {{75, "-"}, {78, "="}}}, EdgeCase{"::", {{121, "::"}}},
    EdgeCase{":*", {{123, ":*"}}}, EdgeCase{":=", {{102, ":="}}}, EdgeCase{"{|", {{113, "{|"}}},
    EdgeCase{"`", {{118, "`"}}}, EdgeCase{"\\/", {{89, "\\/"}}}, EdgeCase{"/\\", {{90, "/\\"}}},
    EdgeCase{"\\", {{71, "\\"}}}, EdgeCase{"||", {{120, "||"}}}, EdgeCase{"|)", {{117, "|)"}}},
    // other bytes, NUL matched as 0x01
    EdgeCase{"a\xE9", {{68, "a"}, {125, "\xE9"}}}, EdgeCase{"\x7F", {{125, "\x7F"}}},
    EdgeCase{"a\0b"s, {{68, "a"}, {125, "\0"s}, {68, "b"}}}, EdgeCase{"\"a\0\""s, {{67, "\"a\0\""s}}},
    EdgeCase{"--\0x\n"s, {{66, "--\0x"s}, {2, "\n"}}}, EdgeCase{"\0"s, {{125, "\0"s}}}};
// Each case becomes a test of its own, named by its index in the array, so inserting a case in the
// middle renumbers those after it. A trace of the longest match: "list integers" starts with the
// 12 bytes "list integer" under rule 62, longer than "list" alone, and the "s" left over is an
// identifier, rule 68, although "integers" by itself is one identifier.
INSTANTIATE_TEST_SUITE_P(Table, ParsingEdgeCases, testing::ValuesIn(kParsingCases));

// The plain TEST further down uses the same suite name but not this class: TEST derives from
// testing::Test and has no parameter. The names do not clash, since the parameterised tests run
// under the prefix "Table/".
class HighlighterEdgeCases : public testing::TestWithParam<EdgeCase> {};
TEST_P(HighlighterEdgeCases, ScanAsTheRulesSay) { checkEdgeCase(kHighlighter, GetParam()); }

// Highlighter rules: 1 blank, 2 LF CR, 3 CR, 4-54 reserved words (15 else, 27 if, 47 then, 48 throw),
// 55-59 operator words, 60 type names, 61 import words, 62 +++, 63 ++, 64 --, 65 string, 66 identifier,
// 67 float, 68 integer, 69 backslash, 70-92 def-ops, 93-109 res-ops, 110-118 future-ops, 119 default.
const EdgeCase kHighlighterCases[] = {
    EdgeCase{"", {}}, EdgeCase{"\n\n", {{119, "\n"}, {119, "\n"}}}, EdgeCase{"IF", {{27, "IF"}}},
    EdgeCase{"If", {{27, "If"}}}, EdgeCase{"iF", {{27, "iF"}}}, EdgeCase{"adder", {{66, "adder"}}},
    EdgeCase{"if2", {{66, "if2"}}}, EdgeCase{"finally", {{66, "finally"}}}, EdgeCase{"throw", {{48, "throw"}}},
    EdgeCase{"yield", {{54, "yield"}}}, EdgeCase{"by", {{55, "by"}}}, EdgeCase{"case", {{56, "case"}}},
    EdgeCase{"mod", {{57, "mod"}}}, EdgeCase{"rem", {{59, "rem"}}}, EdgeCase{"true", {{60, "true"}}},
    EdgeCase{"rep", {{61, "rep"}}}, EdgeCase{"repeat", {{43, "repeat"}}},
    EdgeCase{"list integer", {{60, "list"}, {1, " "}, {60, "integer"}}},
    EdgeCase{"::", {{99, ":"}, {99, ":"}}}, EdgeCase{":*", {{99, ":"}, {71, "*"}}},
    EdgeCase{"+-", {{72, "+"}, {73, "-"}}}, EdgeCase{"+->", {{97, "+->"}}}, EdgeCase{".", {{119, "."}}},
    EdgeCase{"..", {{90, ".."}}}, EdgeCase{"...", {{90, ".."}, {119, "."}}}, EdgeCase{".5", {{67, ".5"}}},
    EdgeCase{"1..n", {{67, "1."}, {119, "."}, {66, "n"}}}, EdgeCase{"16r1e5", {{67, "16r1e5"}}},
    EdgeCase{"0", {{66, "0"}}}, EdgeCase{"1", {{66, "1"}}}, EdgeCase{"2", {{68, "2"}}}, EdgeCase{"01", {{68, "01"}}},
    EdgeCase{"1a", {{66, "1"}, {66, "a"}}}, EdgeCase{"+++", {{62, "+++"}}}, EdgeCase{"++", {{63, "++"}}},
    EdgeCase{"+", {{72, "+"}}}, EdgeCase{"-=", {{73, "-"}, {76, "="}}}, EdgeCase{"~=", {{91, "~="}}},
    EdgeCase{"^=", {{92, "^="}}}, EdgeCase{"\\", {{69, "\\"}}}, EdgeCase{"$", {{93, "$"}}}, EdgeCase{"|", {{109, "|"}}},
    EdgeCase{"[|", {{110, "[|"}}}, EdgeCase{"{|", {{111, "{|"}}}, EdgeCase{"`", {{116, "`"}}},
    EdgeCase{"||", {{118, "||"}}}, EdgeCase{"\"abc", {{119, "\""}, {66, "abc"}}},
    EdgeCase{"\"a\nb\"", {{65, "\"a\nb\""}}}, EdgeCase{"\n\"s\"", {{119, "\n"}, {65, "\"s\""}}},
    EdgeCase{"  ", {{1, " "}, {1, " "}}}, EdgeCase{"!a", {{119, "!"}, {66, "a"}}},
    EdgeCase{"_a", {{119, "_"}, {66, "a"}}}, EdgeCase{"-- c\r\n", {{64, "-- c\r"}, {119, "\n"}}},
    EdgeCase{"\r\n\r\n", {{3, "\r"}, {2, "\n\r"}, {119, "\n"}}}, EdgeCase{"a\0b"s, {{66, "a"}, {119, "\0"s}, {66, "b"}}},
    EdgeCase{"\"\0\""s, {{65, "\"\0\""s}}}, EdgeCase{"++\0\n"s, {{63, "++\0"s}, {119, "\n"}}},
    EdgeCase{"a\xE9", {{66, "a"}, {119, "\xE9"}}},
    EdgeCase{"if a.b then \"s\" else 1",
             {{27, "if"}, {1, " "}, {66, "a"}, {119, "."}, {66, "b"}, {1, " "}, {47, "then"}, {1, " "},
              {65, "\"s\""}, {1, " "}, {15, "else"}, {1, " "}, {66, "1"}}},
    // blanks, documentation, comments and strings
    EdgeCase{"list\tinteger", {{60, "list"}, {1, "\t"}, {60, "integer"}}}, EdgeCase{"++++", {{62, "++++"}}},
    EdgeCase{"++x\n", {{63, "++x"}, {119, "\n"}}}, EdgeCase{"-->", {{64, "-->"}}},
    EdgeCase{"-- \t\"\xE9\n", {{64, "-- \t\"\xE9"}, {119, "\n"}}}, EdgeCase{"--\0x\n"s, {{64, "--\0x"s}, {119, "\n"}}},
    EdgeCase{"\"a\\\"b\"", {{65, "\"a\\\""}, {66, "b"}, {119, "\""}}},
    // identifiers
    EdgeCase{"%%", {{66, "%%"}}}, EdgeCase{"do2", {{66, "do2"}}}, EdgeCase{"per!", {{66, "per!"}}},
    EdgeCase{"repe", {{66, "repe"}}}, EdgeCase{"listx", {{66, "listx"}}}, EdgeCase{"1e", {{66, "1"}, {66, "e"}}},
    EdgeCase{"list integers", {{60, "list"}, {1, " "}, {66, "integers"}}},
    EdgeCase{"x..y", {{66, "x"}, {90, ".."}, {66, "y"}}}, EdgeCase{".e5", {{119, "."}, {66, "e5"}}},
    EdgeCase{"a|b", {{66, "a|b"}}}, EdgeCase{"[|x|]", {{110, "[|"}, {66, "x|"}, {105, "]"}}},
    // floats
    EdgeCase{"1._", {{67, "1._"}}}, EdgeCase{"12.e5", {{67, "12.e5"}}}, EdgeCase{"1.5E-3", {{67, "1.5E-3"}}},
    EdgeCase{"1.2.3", {{67, "1.2"}, {67, ".3"}}}, EdgeCase{"._5", {{67, "._5"}}}, EdgeCase{".5e3", {{67, ".5e3"}}},
    EdgeCase{"1e+5", {{67, "1e+5"}}}, EdgeCase{"1e_", {{67, "1e_"}}}, EdgeCase{"16r.8", {{67, "16r.8"}}},
    EdgeCase{"16r1.e+5", {{67, "16r1.e+5"}}}, EdgeCase{"16r.e+5", {{67, "16r.e"}, {72, "+"}, {68, "5"}}},
    EdgeCase{"16r1e+5", {{67, "16r1e+5"}}},
    // integers
    EdgeCase{"9_", {{68, "9_"}}}, EdgeCase{"1_000", {{68, "1_000"}}}, EdgeCase{"..5", {{90, ".."}, {68, "5"}}},
    EdgeCase{"16r", {{68, "16"}, {66, "r"}}}, EdgeCase{"16rFF", {{68, "16rFF"}}}, EdgeCase{"2r1010", {{68, "2r1010"}}},
    EdgeCase{"1_2_3r_z", {{68, "1_2_3r_z"}}}, EdgeCase{"16r1e5a", {{68, "16r1e5a"}}},
    EdgeCase{"16re+5", {{68, "16re"}, {72, "+"}, {68, "5"}}}};
// These answers are not the parsing ones with shifted numbers. "list integers" gives "list", a
// blank and the identifier "integers" here, since this set has no two-word type names, and a lone
// LF falls to the default rule 119, where parsing has rule 2 for it.
INSTANTIATE_TEST_SUITE_P(Table, HighlighterEdgeCases, testing::ValuesIn(kHighlighterCases));

// A character class: a set of more than one byte once the two cases of a letter count as one.
bool isClass(const lexgen::ByteSet& bytes) {
    lexgen::ByteSet folded;
    // Folding sends a capital to its small letter, so a node that accepts "i" and "I" leaves one
    // member, while the digits with the underscore leave eleven. Bytes above 0x7F are kept as they
    // are.
    for (int b = 0; b < 256; ++b)
        if (bytes[b]) folded.set(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    // One member means a letter or byte of a fixed word. Those are left out of the mutations
    // below, which are about classes only; an empty set is no class either.
    return folded.count() > 1;
}

// The bytes of `input` as the patterns read them: a NUL as 0x01.
lexgen::ByteSet bytesRead(const std::string& input) {
    lexgen::ByteSet bytes;
    // The unsigned loop variable matters: a byte such as 0xE9 could be negative as a plain char
    // and would turn into a huge index. Mapping NUL to 1 mirrors the direct matcher, so a case
    // with a NUL counts as one that depends on byte 1.
    for (unsigned char c : input) bytes.set(c == 0 ? 1 : c);
    return bytes;
}

// The first of `cases` that holds `byte` and that `mutated` scans otherwise than `original`.
const EdgeCase* firstChangedCase(std::span<const EdgeCase> cases, int byte, const direct::Search& original,
                                 const direct::Search& mutated) {
    // The byte test comes first because it is cheap and loses nothing: a class is only ever asked
    // about bytes of the input, so an input without the byte scans the same under both searches.
    // The pointer returned refers into the caller's array, not to a copy.
    for (const EdgeCase& c : cases)
        if (bytesRead(c.input)[byte] && mutated.scanAll(c.input) != original.scanAll(c.input)) return &c;
    // Null means that no case notices the loss of the byte.
    return nullptr;
}

// Whatever byte of a highlighter rule's class the parsing cases depend on, the highlighter cases
// depend on too: taking the byte out of that one class, under the highlighter's own rules, changes
// how some highlighter case scans whenever it changes how some parsing case scans. So a class that
// loses a byte (`_` from the float's `\.[0-9_]+`, `|` from the identifier's tail) fails a
// highlighter case as it would fail a parsing one.
TEST(HighlighterEdgeCases, ReachEveryClassByteThatTheParsingCasesReach) {
    const lexgen::RulesFile& parsed = parsedRules(kHighlighter);
    // Stopping here keeps the test from passing with nothing checked, as the loops below would do
    // over an empty rule list.
    ASSERT_EQ(parsed.error, "");
    // A copy to mutate. The search named original must be built over parsed.rules and not over
    // this vector, because a Search refers to its rules and would see every change made to them.
    std::vector<lexgen::LexRule> rules = parsed.rules;
    const direct::Search original(parsed.rules);
    lexgen::ByteSet bytesOfParsingCases;
    // Only a shortcut: a byte that occurs in no parsing case could not change the scan of one, so
    // it is skipped before a search is built for it.
    for (const EdgeCase& c : kParsingCases) bytesOfParsingCases |= bytesRead(c.input);

    for (lexgen::LexRule& rule : rules) {
        // Both loops take references, so the change below lands in the rules that the mutated
        // search reads.
        for (lexgen::PatternNode& node : rule.pattern.nodes) {
            if (node.kind != lexgen::NodeKind::Bytes || !isClass(node.bytes)) continue;
            // Starts at 1 because the matcher never looks up byte 0; a NUL in the input is looked
            // up as 1.
            for (int byte = 1; byte < 256; ++byte) {
                // The membership test also protects the restore at the end of the loop: for a byte
                // that the class never held, that step would add it and widen the class for all
                // later rounds.
                if (!node.bytes[byte] || !bytesOfParsingCases[byte]) continue;
                // Takes the byte from this one node. Other classes of the same rule, and other
                // rules, keep it, so a changed scan can be traced to a single class.
                node.bytes.reset(byte);
                // Built anew for every byte, since the constructor works out the first bytes of
                // each rule from the patterns as they are then. The number of rules stays the
                // same, so the default rule keeps its number, 119, and does not itself make scans
                // differ.
                const direct::Search mutated(rules);
                // The parsing cases serve as inputs only. Their expected lists hold numbers of the
                // other rule set and are not consulted; both searches run under highlighter rules.
                const EdgeCase* shown = firstChangedCase(kParsingCases, byte, original, mutated);
                // The highlighter cases are scanned only when a parsing case has changed. The
                // failure is not fatal, so the byte is still put back and one run lists every gap.
                if (shown != nullptr && firstChangedCase(kHighlighterCases, byte, original, mutated) == nullptr)
                    ADD_FAILURE() << "rule " << rule.number << " without " << ::quoted(std::string(1, char(byte)))
                                  << " in one of its classes scans the parsing case " << ::quoted(shown->input)
                                  << " otherwise, but no highlighter case";
                // Without this the losses would pile up, and a later difference could come from
                // several missing bytes at once.
                node.bytes.set(byte);
            }
        }
    }
}

}  // namespace
