// Output splitting for the parsing programs and the syntax_overlays form reader.
#include "parsing_output_check.h"

#include <cstdint>

namespace {

// Reads program output by moving an offset through a string view: small readers take one piece of
// text and step past it, or return false. The split hands out views into the caller's buffer, so
// that buffer must outlive the result. The form check runs the report through the readers pair by
// pair and stops at the first mismatch, with a message that gives the offset.
constexpr std::string_view kErrorLead = "Syntax Error: ";

// Takes at most 18 characters, sign included, so the value stays below 10^18 and cannot overflow.
// A longer number is cut there, and the literal expected next then fails to match. False means
// that no digit was read, though a lone minus has been stepped over.
bool readNumber(std::string_view text, std::size_t& at, std::int64_t& value) {
    const std::size_t begin = at;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - begin < 18) value = value * 10 + (text[at++] - '0');
    if (negative) value = -value;
    return at > begin + (negative ? 1 : 0);
}

// The offset moves only on a match, so it never passes the end of the text, where substr would
// throw.
bool expect(std::string_view text, std::size_t& at, std::string_view literal) {
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
}

bool isSyntaxNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The path as it stands between the double quotes of the first form.
std::string quotedPath(std::string_view path) {
    std::string text;
    for (char c : path) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text;
}

}  // namespace

bool isCopiableByte(unsigned char c) {
    // These are the control bytes other than tab, line feed and carriage return, plus 0x7F and
    // above.
    const bool otherGroup = c <= 0x08 || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F) || c >= 0x7F;
    return otherGroup || c == '!' || c == '?' || c == '_' || c == '"';
}

ParsingOutput splitParsingOutput(std::string_view output) {
    ParsingOutput parts;
    std::size_t copiedEnd = 0;
    while (copiedEnd < output.size() && isCopiableByte(static_cast<unsigned char>(output[copiedEnd])) &&
           !output.substr(copiedEnd).starts_with(kErrorLead))
        ++copiedEnd;
    parts.copied = output.substr(0, copiedEnd);
    std::size_t reportBegin = copiedEnd;
    if (output.substr(copiedEnd).starts_with(kErrorLead)) {
        const std::size_t lineEnd = output.find('\n', copiedEnd);
        // The line feed belongs to the message. Without one, the message takes the rest and the
        // report stays empty.
        reportBegin = lineEnd == std::string_view::npos ? output.size() : lineEnd + 1;
        parts.message = output.substr(copiedEnd, reportBegin - copiedEnd);
    }
    parts.report = output.substr(reportBegin);
    return parts;
}

OverlayFormsVerdict checkOverlayForms(std::string_view report, std::string_view path, std::vector<OverlayForm>* forms) {
    OverlayFormsVerdict verdict;
    const std::string buffer = " (get-buffer \"" + quotedPath(path) + "\")))";
    std::size_t at = 0;
    auto fail = [&](const std::string& why) {
        verdict.ok = false;
        verdict.failure = why + " at offset " + std::to_string(at) + " of the report, overlay " +
                          std::to_string(verdict.nodes) + ": " + std::string(report.substr(at, 80));
        return verdict;
    };
    while (at < report.size()) {
        const std::string number = std::to_string(verdict.nodes);
        std::int64_t start = 0;
        std::int64_t end = 0;
        if (!expect(report, at, "(setq overlay-" + number + " (make-overlay ") || !readNumber(report, at, start) ||
            !expect(report, at, " ") || !readNumber(report, at, end) || !expect(report, at, buffer))
            return fail("malformed or misnumbered first form");
        // An empty range such as 5 5 passes.
        if (start < 1 || end < start) return fail("range " + std::to_string(start) + " " + std::to_string(end));
        if (!expect(report, at, "(overlay-put overlay-" + number + " 'aldor-syntax' "))
            return fail("malformed or misnumbered second form");
        const std::size_t nameBegin = at;
        while (at < report.size() && isSyntaxNameByte(report[at])) ++at;
        if (at == nameBegin || !expect(report, at, ")")) return fail("malformed syntax name");
        // The offset is already past the closing parenthesis, hence the minus 1: a name at 50 and
        // 51 leaves it at 53, and 53 - 1 - 50 = 2. Pairs read before a failure stay in the list.
        if (forms != nullptr) forms->push_back({start, end, std::string(report.substr(nameBegin, at - 1 - nameBegin))});
        ++verdict.nodes;
    }
    return verdict;
}

// The path is not escaped here, so the result passes checkOverlayForms only for paths without a
// double quote or backslash.
std::string overlayForms(long number, long start, long end, std::string_view path, std::string_view syntax) {
    const std::string n = std::to_string(number);
    return "(setq overlay-" + n + " (make-overlay " + std::to_string(start) + " " + std::to_string(end) +
           " (get-buffer \"" + std::string(path) + "\")))(overlay-put overlay-" + n + " 'aldor-syntax' " +
           std::string(syntax) + ")";
}
