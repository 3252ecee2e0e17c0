// The rules file: numbered lexical rules, each with its action and pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pattern.h"

namespace lexgen {

enum class ActionKind { Advance, Line, Token, Face };

struct RuleAction {
    ActionKind kind = ActionKind::Advance;
    std::string name;    // the token enumerator (Token) or the face (Face)
    int copyLimit = 0;   // Token: at most this many bytes of the text are copied; 0 copies none
    bool operator==(const RuleAction&) const = default;
};

// One rule: its number, its action and its pattern, the alternation of all its lines' patterns.
struct LexRule {
    int number = 0;
    int line = 0;  // the rule's first line in the file
    RuleAction action;
    Pattern pattern;
};

struct RulesFile {
    std::vector<LexRule> rules;  // rules 1..R in order: rules[i].number == i + 1
    std::string error;           // "file:line: message" when the file is malformed, else empty
};

// Reads rules from `text`; `fileName` is used in error messages only.
//
// One rule per line, in columns separated by blanks:
//     <number>  <action>  <form>  <pattern to the end of the line>
// <action> is `advance`, `line`, `token NAME`, `token NAME copy N` or `face NAME`; <form> is `re`
// (the pattern notation) or `text` (the plain lexeme). Trailing blanks are not part of the pattern.
// A rule may take several consecutive lines with the same number and action; its pattern is then
// the alternation of theirs. Numbers run 1, 2, 3, ... without gaps. Lines whose first non-blank
// character is `#`, and blank lines, are ignored.
RulesFile parseRules(std::string_view text, const std::string& fileName);

// Reads the rules file at `path`.
RulesFile readRulesFile(const std::string& path);

}  // namespace lexgen
