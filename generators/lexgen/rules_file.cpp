// Reader of the rules file: columns, actions, numbering and patterns, with file:line errors.
#include "rules_file.h"

#include <fstream>
#include <sstream>

namespace lexgen {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Walks the columns of one line.
class LineCursor {
public:
    explicit LineCursor(std::string_view line) : line_(line) {}

    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    }
    // The next run of non-blank characters, or "" at the end of the line.
    std::string_view word() {
        skipBlanks();
        std::size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // The next word, without consuming it.
    std::string_view peekWord() {
        std::size_t saved = pos_;
        std::string_view w = word();
        pos_ = saved;
        return w;
    }
    // Everything after the blanks that follow the current column.
    std::string_view rest() {
        skipBlanks();
        return line_.substr(pos_);
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// A positive decimal number that fits comfortably in an int, or 0.
int positiveNumber(std::string_view text) {
    if (text.empty() || text.size() > 6) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Face names are written into the generated source as string literals, so they keep to a safe alphabet.
bool isFaceName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Parses the action columns; returns an error message or "".
std::string parseAction(LineCursor& cursor, RuleAction& action) {
    std::string_view kind = cursor.word();
    if (kind == "advance") {
        action.kind = ActionKind::Advance;
    } else if (kind == "line") {
        action.kind = ActionKind::Line;
    } else if (kind == "token") {
        action.kind = ActionKind::Token;
        std::string_view name = cursor.word();
        if (!isIdentifier(name)) return "token action needs a token name";
        action.name = name;
        if (cursor.peekWord() == "copy") {
            cursor.word();
            action.copyLimit = positiveNumber(cursor.word());
            if (action.copyLimit == 0) return "copy needs a positive byte count";
        }
    } else if (kind == "face") {
        action.kind = ActionKind::Face;
        std::string_view name = cursor.word();
        if (!isFaceName(name)) return "face action needs a face name of letters, digits, '-' and '_'";
        action.name = name;
    } else {
        return "unknown action '" + std::string(kind) + "' (advance, line, token or face)";
    }
    return "";
}

// The pattern text: the rest of the line without trailing blanks (a CR of a CR LF file included).
std::string_view trimmedPattern(std::string_view rest) {
    while (!rest.empty() && (isBlank(rest.back()) || rest.back() == '\r')) rest.remove_suffix(1);
    return rest;
}

// Control bytes cannot be seen in the file; the escapes \n, \r and \t name the ones patterns need.
bool hasControlByte(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return true;
    }
    return false;
}

// Appends `extra` to `target` as a further alternative.
void addAlternative(Pattern& target, const Pattern& extra) {
    int offset = static_cast<int>(target.nodes.size());
    for (PatternNode node : extra.nodes) {
        if (node.left >= 0) node.left += offset;
        if (node.right >= 0) node.right += offset;
        target.nodes.push_back(node);
    }
    target.nodes.push_back({NodeKind::Alt, {}, target.root, extra.root + offset});
    target.root = static_cast<int>(target.nodes.size()) - 1;
}

}  // namespace

RulesFile parseRules(std::string_view text, const std::string& fileName) {
    RulesFile result;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        result.rules.clear();
        result.error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
        return result;
    };

    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;

        std::string_view content = trimmedPattern(line);
        LineCursor cursor(content);
        std::string_view first = cursor.peekWord();
        if (first.empty() || first[0] == '#') continue;
        if (hasControlByte(content)) return fail("control byte in the line; write \\n, \\r or \\t");

        int number = positiveNumber(cursor.word());
        if (number == 0) return fail("a rule line starts with its rule number");
        int current = result.rules.empty() ? 0 : result.rules.back().number;
        if (number != current && number != current + 1)
            return fail("rule " + std::to_string(number) + " out of order: expected " + std::to_string(current + 1));

        RuleAction action;
        if (std::string error = parseAction(cursor, action); !error.empty()) return fail(error);

        std::string_view formWord = cursor.word();
        PatternForm form;
        if (formWord == "re")
            form = PatternForm::Regular;
        else if (formWord == "text")
            form = PatternForm::Text;
        else
            return fail("expected the pattern form 're' or 'text'");

        std::string_view patternText = cursor.rest();
        if (patternText.empty()) return fail("missing pattern");
        PatternParse parsed = parsePattern(patternText, form);
        if (!parsed.error.empty()) return fail("bad pattern: " + parsed.error);
        if (matchesEmpty(parsed.pattern)) return fail("the pattern matches the empty text");

        if (number == current) {
            LexRule& rule = result.rules.back();
            if (!(rule.action == action)) return fail("rule " + std::to_string(number) + " continues with another action");
            addAlternative(rule.pattern, parsed.pattern);
        } else {
            result.rules.push_back({number, lineNumber, action, std::move(parsed.pattern)});
        }
    }
    if (result.rules.empty()) return fail("no rules");
    return result;
}

RulesFile readRulesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RulesFile result;
        result.error = path + ": cannot read the rules file";
        return result;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return parseRules(contents.str(), path);
}

}  // namespace lexgen
