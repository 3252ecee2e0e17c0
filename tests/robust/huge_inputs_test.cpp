// Generated deep and huge inputs through all three programs: exact outputs where they follow
// directly from the rules, no crash, nothing unexpected on standard error, and bounded memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "face_triples_check.h"
#include "matching_sink.h"
#include "parsing_output_check.h"
#include "robust_support.h"

namespace {

constexpr long kMillion = 1'000'000;
constexpr long kHugeTokenBytes = 10'000'000;
// The parser's stacks hold 200 entries, so any of these nestings overflows long before its end.
constexpr long kDeepNesting = kMillion;
// The dump of n items is quadratic in n (each item is indented by its depth in the fold).
constexpr long kDumpItems = 20'000;

// The sanitizers' shadow memory and red zones come on top of what the programs use.
#ifdef ALDOR_SANITIZED_BUILD
constexpr long kSanitizerFactor = 2;
#else
constexpr long kSanitizerFactor = 1;
#endif
// token_faces holds only its input buffer, which grows to the next power of two above the token.
constexpr long kScannerBudgetKib = (64 * 1024 + kHugeTokenBytes / 1024) * kSanitizerFactor;
// The parse keeps every node to the end. A three-byte item `a; ` makes three nodes (the
// identifier, its item group and a fold group) of 72 bytes each, so 72 bytes per input byte is
// the floor; the bound leaves room for the process itself and for allocation slack.
constexpr long kTreeBytesPerInputByte = 100 * kSanitizerFactor;

std::string repeated(std::string_view unit, long times) {
    std::string text;
    text.reserve(unit.size() * static_cast<std::size_t>(times));
    for (long i = 0; i < times; ++i) text += unit;
    return text;
}

// `a; a; ...; a` with n items and no final semicolon.
std::string itemsSource(long n) { return repeated("a; ", n - 1) + "a"; }

std::string triple(long start, long end, std::string_view face) {
    return "( " + std::to_string(start) + " " + std::to_string(end) + " " + std::string(face) + " ) ";
}

// Produces the expected output of `count` steps in pieces of a few thousand: step(i, piece) appends step i.
MatchingSink::Generator inSteps(long count, const std::function<void(long, std::string&)>& step) {
    return [count, step, next = 0L](std::string& piece) mutable {
        if (next >= count) return false;
        piece.clear();
        for (const long stop = std::min(count, next + 4096); next < stop; ++next) step(next, piece);
        return true;
    };
}

struct Outcome {
    ChildResult result;
    std::string mismatch;  // empty when the output matched
};

Outcome runMatching(const std::string& program, const std::string& path, MatchingSink::Generator expected) {
    MatchingSink sink(std::move(expected));
    Outcome run{runChild(program, path, sink), {}};
    run.mismatch = sink.verdict();
    return run;
}

// A run that ended normally with status 0 and said nothing on standard error.
#define EXPECT_CLEAN_EXIT(result)                                                              \
    EXPECT_TRUE((result).exited && (result).status == 0 && (result).standardError.empty()) \
        << (result).describe()

// Names each instance of a table-driven test after its table entry.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& entry) {
    return entry.param.name;
}

class HugeInputs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch.ready()); }
    ScratchFolder scratch;
};

// ---- a million items ------------------------------------------------------------------------

TEST_F(HugeInputs, MillionItemsTokenFacesGivesTwoTriplesPerItem) {
    const std::string path = scratch.file("items.as", itemsSource(kMillion));
    // Item k (from 0) is `a` at 3k+1, then `;` at 3k+2 except after the last; the blank counts one.
    const Outcome run = runMatching(kTokenFaces, path, inSteps(kMillion, [](long k, std::string& piece) {
                                    piece += triple(3 * k + 1, 3 * k + 2, "aldor-id");
                                    if (k + 1 < kMillion) piece += triple(3 * k + 2, 3 * k + 3, "aldor-res-op");
                                }));
    EXPECT_CLEAN_EXIT(run.result);
    EXPECT_EQ(run.mismatch, "");
}

TEST_F(HugeInputs, MillionItemsSyntaxOverlaysWritesEveryNodeInBoundedMemory) {
    // Only the file keeps the source, so that the child's memory figure is not inflated by ours.
    const long size = static_cast<long>(itemsSource(kMillion).size());
    const std::string path = scratch.file("items.as", itemsSource(kMillion));
    const long end = size + 1;
    // The root and the file's block span the whole file (their start is the position 1 that the
    // parser gives the empty contents before the first item); the groups of the fold print nothing,
    // so the identifiers follow in file order.
    const Outcome run = runMatching(kSyntaxOverlays, path, inSteps(kMillion + 2, [&](long i, std::string& piece) {
                                    if (i == 0)
                                        piece += overlayForms(0, 1, end, path, "start");
                                    else if (i == 1)
                                        piece += overlayForms(1, 1, end, path, "curlyContents_Labelled");
                                    else
                                        piece += overlayForms(i, 3 * (i - 2) + 1, 3 * (i - 2) + 2, path, "id");
                                }));
    EXPECT_CLEAN_EXIT(run.result);
    EXPECT_EQ(run.mismatch, "");
    RecordProperty("peak_rss_kib", std::to_string(run.result.peakRssKib));
    EXPECT_LT(run.result.peakRssKib * 1024, kTreeBytesPerInputByte * size)
        << "peak resident set " << run.result.peakRssKib << " KiB for " << size << " input bytes";
}

TEST_F(HugeInputs, TwentyThousandItemsTreeDumpIndentsEachItemByItsDepth) {
    const long n = kDumpItems;
    const std::string path = scratch.file("items.as", itemsSource(n));
    // The file's block (depth 2) holds a group of the left fold of the n-1 items ended by `;` and
    // the last item, which is at depth 4. The fold of m = n-1 items is m levels deep, its first
    // item's group innermost, and each item's identifier is one level below its group: item 1 is at
    // depth n+3, item k from 2 to n-1 at depth n-k+5. Each depth d is indented by 2d blanks.
    const auto depth = [=](long k) { return k == 1 ? n + 3 : k < n ? n - k + 5 : 4; };
    const Outcome run = runMatching(kTreeDump, path, inSteps(n + 1, [&](long k, std::string& piece) {
                                    if (k == 0)
                                        piece += "  Start Block:\n    Curly Block:\n";
                                    else
                                        piece += std::string(static_cast<std::size_t>(2 * depth(k)), ' ') +
                                                 "IDENTIFIER: a\n";
                                }));
    EXPECT_CLEAN_EXIT(run.result);
    EXPECT_EQ(run.mismatch, "");
}

// ---- nesting deeper than the parser's stack --------------------------------------------------

struct DeepCase {
    const char* name;
    std::string (*source)();
    int overflowLine;  // the line of the parser's stack-overflow message
};

void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }

class DeepInputs : public HugeInputs, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepInputs, ParsersReportStackOverflowAndTokenFacesAccountsForEveryByte) {
    const std::string source = GetParam().source();
    const std::string path = scratch.file("deep.as", source);
    const std::string message =
        "Syntax Error: parser stack overflow At Line " + std::to_string(GetParam().overflowLine) + "\n";
    for (const std::string& program : {kTreeDump, kSyntaxOverlays}) {
        const Outcome run = runMatching(program, path, exactly(message));
        EXPECT_CLEAN_EXIT(run.result);
        EXPECT_EQ(run.mismatch, "") << program;
    }
    CollectingSink faces;
    const ChildResult result = runChild(kTokenFaces, path, faces);
    EXPECT_CLEAN_EXIT(result);
    const FaceTriplesVerdict verdict = checkFaceTriples(source, faces.text);
    EXPECT_TRUE(verdict.ok) << verdict.failure;
}

std::string nested(std::string_view open, std::string_view close) {
    return repeated(open, kDeepNesting) + "a" + repeated(close, kDeepNesting);
}

const DeepCase kDeepCases[] = {
    {"Parentheses", [] { return nested("(", ")"); }, 1},
    {"Brackets", [] { return nested("[", "]"); }, 1},
    {"Braces", [] { return nested("{", "}"); }, 1},
    {"PowerChain", [] { return "a" + repeated(" ** a", kDeepNesting); }, 1},
    // Comment lines scan as pre-documentation, and the 99th line's entries fill the stack.
    {"CommentLines", [] { return repeated("-- c\n", kDeepNesting); }, 99},
};

INSTANTIATE_TEST_SUITE_P(Robust, DeepInputs, ::testing::ValuesIn(kDeepCases),
                         caseName<DeepCase>);

// ---- single tokens of ten megabytes ---------------------------------------------------------

struct HugeTokenCase {
    const char* name;
    bool isString;                       // a string literal, else a comment line
    const std::string* program;
    std::string (*expected)(const std::string& source, const std::string& path);
};

void PrintTo(const HugeTokenCase& c, std::ostream* out) { *out << c.name; }

class HugeTokens : public HugeInputs, public ::testing::WithParamInterface<HugeTokenCase> {};

TEST_P(HugeTokens, ProgramGivesExactOutputInBoundedMemory) {
    const HugeTokenCase& c = GetParam();
    std::string path;
    std::string expected;
    {
        // The source is dropped before the run, so that the child's memory figure holds only its own.
        const std::string body(static_cast<std::size_t>(kHugeTokenBytes - 2), 'x');
        const std::string source = c.isString ? "\"" + body + "\"" : "--" + body;
        path = scratch.file("token.as", source);
        expected = c.expected(source, path);
    }
    const Outcome run = runMatching(*c.program, path, exactly(std::move(expected)));
    EXPECT_CLEAN_EXIT(run.result);
    EXPECT_EQ(run.mismatch, "");
    RecordProperty("peak_rss_kib", std::to_string(run.result.peakRssKib));
    EXPECT_LT(run.result.peakRssKib, kScannerBudgetKib);
}

// The parsing scanner keeps at most 80 bytes of a literal's text.
std::string dumpOfString(const std::string& source, const std::string&) {
    return "  Start Block:\n    Curly Block:\n      Const: " + source.substr(0, 80) + "\n";
}

std::string overlaysOfString(const std::string& source, const std::string& path) {
    const long end = static_cast<long>(source.size()) + 1;
    return overlayForms(0, 1, end, path, "start") + overlayForms(1, 1, end, path, "curlyContents_Labelled") +
           overlayForms(2, 1, end, path, "literal");
}

// A comment line is pre-documentation to the parser; with no item after it the end of the input
// is unexpected.
std::string syntaxErrorAtLine1(const std::string&, const std::string&) {
    return "Syntax Error: syntax error At Line 1\n";
}

const HugeTokenCase kHugeTokenCases[] = {
    {"CommentTokenFaces", false, &kTokenFaces,
     [](const std::string& s, const std::string&) { return triple(1, static_cast<long>(s.size()) + 1, "aldor-comment"); }},
    {"CommentTreeDump", false, &kTreeDump, syntaxErrorAtLine1},
    {"CommentSyntaxOverlays", false, &kSyntaxOverlays, syntaxErrorAtLine1},
    {"StringTokenFaces", true, &kTokenFaces,
     [](const std::string& s, const std::string&) { return triple(1, static_cast<long>(s.size()) + 1, "aldor-string"); }},
    {"StringTreeDump", true, &kTreeDump, dumpOfString},
    {"StringSyntaxOverlays", true, &kSyntaxOverlays, overlaysOfString},
};

INSTANTIATE_TEST_SUITE_P(Robust, HugeTokens, ::testing::ValuesIn(kHugeTokenCases),
                         caseName<HugeTokenCase>);

// A double quote that nothing closes is tried as a string to the end of the input, then copied
// through, and everything after it is scanned again: the engine backs up over ten megabytes.
TEST_F(HugeInputs, UnclosedQuoteBacksUpOverTheWholeFile) {
    const long items = kHugeTokenBytes / 2;
    const std::string path = scratch.file("quote.as", "\"" + repeated("a ", items));
    // The copied quote counts no position, so the k-th identifier (from 0) stands at 2k+1.
    MatchingSink::Generator identifiers =
        inSteps(items, [](long k, std::string& piece) { piece += triple(2 * k + 1, 2 * k + 2, "aldor-id"); });
    const Outcome faces = runMatching(kTokenFaces, path, [identifiers, quote = true](std::string& piece) mutable {
        if (!quote) return identifiers(piece);
        piece = "\"";
        quote = false;
        return true;
    });
    EXPECT_CLEAN_EXIT(faces.result);
    EXPECT_EQ(faces.mismatch, "");
    EXPECT_LT(faces.result.peakRssKib, kScannerBudgetKib);
    // To the parser the identifiers are one juxtaposition, which nests to the right.
    for (const std::string& program : {kTreeDump, kSyntaxOverlays}) {
        const Outcome run = runMatching(program, path, exactly("\"Syntax Error: parser stack overflow At Line 1\n"));
        EXPECT_CLEAN_EXIT(run.result);
        EXPECT_EQ(run.mismatch, "") << program;
    }
}

// ---- NUL bytes and every byte value ---------------------------------------------------------

TEST_F(HugeInputs, NulBytesAreCopiedThroughByEveryProgram) {
    const std::string nuls(100'000, '\0');
    const std::string path = scratch.file("nul.as", nuls);
    const Outcome faces = runMatching(kTokenFaces, path, exactly(nuls));
    EXPECT_CLEAN_EXIT(faces.result);
    EXPECT_EQ(faces.mismatch, "");
    // To the parser the file holds no token: the tree of an empty file follows the copies.
    const Outcome dump = runMatching(kTreeDump, path, exactly(nuls + "  Start Block:\n    Curly Block:\n"));
    EXPECT_CLEAN_EXIT(dump.result);
    EXPECT_EQ(dump.mismatch, "");
    const Outcome overlays = runMatching(kSyntaxOverlays, path,
                                     exactly(nuls + overlayForms(0, 1, 1, path, "start") +
                                             overlayForms(1, 1, 1, path, "curlyContents_Labelled")));
    EXPECT_CLEAN_EXIT(overlays.result);
    EXPECT_EQ(overlays.mismatch, "");
}

// Runs all three programs on the bytes: token_faces must account for every byte; the parsing
// programs print copiable bytes, at most one syntax-error line and a well-formed report.
void expectAllProgramsCope(const ScratchFolder& scratch, const std::string& bytes, std::string* parsingMessage) {
    const std::string path = scratch.file("bytes.as", bytes);
    CollectingSink faces;
    const ChildResult facesResult = runChild(kTokenFaces, path, faces);
    EXPECT_CLEAN_EXIT(facesResult);
    const FaceTriplesVerdict verdict = checkFaceTriples(bytes, faces.text);
    EXPECT_TRUE(verdict.ok) << verdict.failure;

    CollectingSink dump;
    const ChildResult dumpResult = runChild(kTreeDump, path, dump);
    EXPECT_CLEAN_EXIT(dumpResult);
    const ParsingOutput dumpParts = splitParsingOutput(dump.text);
    EXPECT_TRUE(dumpParts.report.empty() || dumpParts.report.starts_with("  Start Block:\n    Curly Block:\n"))
        << dumpParts.report.substr(0, 200);

    CollectingSink overlays;
    const ChildResult overlaysResult = runChild(kSyntaxOverlays, path, overlays);
    EXPECT_CLEAN_EXIT(overlaysResult);
    const ParsingOutput overlayParts = splitParsingOutput(overlays.text);
    const OverlayFormsVerdict forms = checkOverlayForms(overlayParts.report, path);
    EXPECT_TRUE(forms.ok) << forms.failure;
    // Both parsing programs share the scanner and the grammar.
    EXPECT_EQ(dumpParts.copied, overlayParts.copied);
    EXPECT_EQ(dumpParts.message, overlayParts.message);
    if (parsingMessage != nullptr) *parsingMessage = std::string(dumpParts.copied) + std::string(dumpParts.message);
}

TEST_F(HugeInputs, EveryByteValueOnce) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    std::string parsingStart;
    expectAllProgramsCope(scratch, bytes, &parsingStart);
    // Up to `#`, the first token, the parsing scanner copies every byte but the blanks and the LF,
    // which moves the line count to 2, where the parse fails.
    std::string copied;
    for (int b = 0; b < '#'; ++b)
        if (isCopiableByte(static_cast<unsigned char>(b))) copied += static_cast<char>(b);
    EXPECT_EQ(parsingStart, copied + "Syntax Error: syntax error At Line 2\n");
}

TEST_F(HugeInputs, ShuffledRepeatedByteValues) {
    // Every byte value 4096 times, in an order fixed by the seed; the shuffle is written out here
    // so that the input is the same with every standard library.
    std::vector<char> bytes;
    for (int copy = 0; copy < 4096; ++copy)
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    std::mt19937 random(20261226);
    for (std::size_t i = bytes.size() - 1; i > 0; --i) std::swap(bytes[i], bytes[random() % (i + 1)]);
    expectAllProgramsCope(scratch, std::string(bytes.begin(), bytes.end()), nullptr);
}

}  // namespace
