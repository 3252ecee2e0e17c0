// Emits the generated tables file: static arrays, the yy_rule_tables record and the action table.
#include "table_writer.h"

#include <sstream>

namespace lexgen {
namespace {

constexpr int kPerLine = 16;

template <typename T>
void writeArray(std::ostringstream& out, const char* type, const std::string& name, const std::vector<T>& values,
                int rowLength, const char* rowLabel) {
    out << "static const " << type << ' ' << name << '[' << values.size() << "] = {\n";
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t column = i % static_cast<std::size_t>(rowLength);
        if (column == 0 && rowLabel != nullptr) out << "    // " << rowLabel << ' ' << i / rowLength << '\n';
        if (column % kPerLine == 0) out << "   ";
        out << ' ' << static_cast<unsigned>(values[i]) << ',';
        if (column % kPerLine == kPerLine - 1 || column == static_cast<std::size_t>(rowLength) - 1) out << '\n';
    }
    out << "};\n\n";
}

const char* actionKindName(ActionKind kind) {
    switch (kind) {
        case ActionKind::Advance: return "LexActionKind::Advance";
        case ActionKind::Line: return "LexActionKind::Line";
        case ActionKind::Token: return "LexActionKind::Token";
        case ActionKind::Face: return "LexActionKind::Face";
    }
    return "";
}

}  // namespace

std::string writeTableSource(const ScannerTables& tables, const std::vector<LexRule>& rules, const std::string& symbol,
                             const std::string& rulesName) {
    std::ostringstream out;
    out << "// generated from " << rulesName << "; do not edit\n"
        << "// " << rules.size() << " rules, " << tables.nstates << " states, " << tables.nclasses << " classes.\n"
        << "#include <cstdint>\n\n"
        << "#include \"lex_tables.h\"\n"
        << "#include \"token_codes.h\"\n\n";

    std::vector<std::uint8_t> ec(tables.ec.begin(), tables.ec.end());
    writeArray(out, "std::uint8_t", symbol + "_ec", ec, 256, nullptr);
    writeArray(out, "std::uint16_t", symbol + "_accept", tables.accept, static_cast<int>(tables.accept.size()), nullptr);
    writeArray(out, "std::uint16_t", symbol + "_nxt", tables.nxt, tables.nclasses, "state");

    out << "extern const yy_rule_tables " << symbol << ";\n"
        << "const yy_rule_tables " << symbol << " = {\n"
        << "    " << symbol << "_ec,\n"
        << "    " << symbol << "_accept,\n"
        << "    " << symbol << "_nxt,\n"
        << "    " << tables.nclasses << ",  // nclasses\n"
        << "    " << tables.nstates << ",  // nstates\n"
        << "    " << tables.startState << ",  // start_state\n"
        << "    " << tables.lastNonfinalState << ",  // last_nonfinal_state\n"
        << "    " << tables.eobState << ",  // eob_state\n"
        << "    " << tables.jamState << ",  // jam_state\n"
        << "    " << tables.ruleCount << ",  // rule_count\n"
        << "    " << tables.defaultRule() << ",  // default_rule\n"
        << "    " << tables.eobAction() << ",  // eob_action\n"
        << "    " << tables.eofAction() << ",  // eof_action\n"
        << "};\n\n";

    out << "extern const yy_lex_action " << symbol << "_actions[" << rules.size() + 1 << "];\n"
        << "const yy_lex_action " << symbol << "_actions[" << rules.size() + 1 << "] = {\n"
        << "    {LexActionKind::Advance, 0, 0, nullptr},  // no rule 0\n";
    for (const LexRule& rule : rules) {
        const RuleAction& a = rule.action;
        out << "    {" << actionKindName(a.kind) << ", " << (a.kind == ActionKind::Token ? a.name : "0") << ", "
            << a.copyLimit << ", ";
        if (a.kind == ActionKind::Face)
            out << '"' << a.name << '"';
        else
            out << "nullptr";
        out << "},  // rule " << rule.number << ", line " << rule.line << '\n';
    }
    out << "};\n";
    return out.str();
}

}  // namespace lexgen
