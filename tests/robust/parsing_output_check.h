// Splits and checks the output of the parsing programs: copied bytes, the syntax-error line, and
// the tree writer's report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ParsingOutput {
    std::string_view copied;   // bytes the scanner copied through before the parse ended
    std::string_view message;  // the "Syntax Error: ... At Line N\n" line, or empty
    std::string_view report;   // what the tree writer printed
};

// Splits an output at its first syntax-error line, or at the first byte that no scanner ever copies
// through when there is none. Copied bytes come before everything else.
ParsingOutput splitParsingOutput(std::string_view output);

// Whether the byte is one that the parsing programs' scanner may copy through (it begins no token
// and is no blank or line end).
bool isCopiableByte(unsigned char c);

// One overlay as its two forms give it.
struct OverlayForm {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::string syntax;
    bool operator==(const OverlayForm&) const = default;
};

struct OverlayFormsVerdict {
    bool ok = true;
    std::string failure;
    std::size_t nodes = 0;  // number of overlays, two forms each
};

// Checks that a syntax_overlays report is a run of form pairs for `path`, numbered from 0 without
// gaps, each with a non-decreasing range and a syntax name, and nothing else.
// When `forms` is given, every overlay read is appended to it.
OverlayFormsVerdict checkOverlayForms(std::string_view report, std::string_view path,
                                      std::vector<OverlayForm>* forms = nullptr);

// The two forms of one overlay, as the writer prints them for an unquoted path.
std::string overlayForms(long number, long start, long end, std::string_view path, std::string_view syntax);
