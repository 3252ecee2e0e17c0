// Test harness: scans a whole input on a rule set's compiled tables alone, as the engine's match loop does.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lex_tables.h"

struct LexMatch {
    int rule = 0;
    std::string text;
    bool operator==(const LexMatch&) const = default;
};

// The bytes of `text` in a C-like quoted form, for test messages.
inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += "0123456789abcdef"[c >> 4];
            out += "0123456789abcdef"[c & 15];
        }
    }
    return out + "\"";
}

inline std::ostream& operator<<(std::ostream& out, const LexMatch& m) {
    return out << "{" << m.rule << ", " << quoted(m.text) << "}";
}

// The match that starts at `start` (before the end of `input`): the longest match with backing up
// to the last accepting state. The end of the input ends every candidate; a NUL byte is matched as
// class 1 (the class of 0x01), as the engine re-tries it. Returns rule 0 if no state accepted,
// which well-formed tables never allow.
inline LexMatch firstTableMatch(const yy_rule_tables& t, std::string_view input, std::size_t start) {
    int state = t.start_state;
    std::size_t pos = start;
    int acceptedRule = 0;
    std::size_t acceptedEnd = start;
    for (;;) {
        if (t.accept[state] != 0) {
            acceptedRule = t.accept[state];
            acceptedEnd = pos;
        }
        if (pos == input.size() || state > t.last_nonfinal_state) break;
        auto byte = static_cast<unsigned char>(input[pos]);
        int cls = byte == 0 ? 1 : t.ec[byte];
        state = t.nxt[state * t.nclasses + cls];
        ++pos;
    }
    return {acceptedRule, std::string(input.substr(start, acceptedEnd - start))};
}

// Every match of the input, in order. Stops early (with a rule-0 entry last) on a match that
// accepts nothing or takes no byte, so a broken table cannot loop.
inline std::vector<LexMatch> scanAll(const yy_rule_tables& t, std::string_view input) {
    std::vector<LexMatch> matches;
    std::size_t pos = 0;
    while (pos < input.size()) {
        LexMatch m = firstTableMatch(t, input, pos);
        bool stuck = m.rule == 0 || m.text.empty();
        pos += m.text.size();
        matches.push_back(std::move(m));
        if (stuck) {
            matches.back().rule = 0;
            break;
        }
    }
    return matches;
}
