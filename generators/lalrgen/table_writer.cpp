// Emits parser_tables.h (sizes and declarations) and parser_tables.cpp (the table contents).
#include "table_writer.h"

#include <limits>
#include <sstream>

#include "terminals.h"

namespace lalrgen {
namespace {

constexpr int kPerLine = 20;

// An element type of the generated tables, with the range its values must fit.
struct CType {
    const char* name;
    long min;
    long max;
};

template <typename T>
constexpr CType cType(const char* name) {
    return {name, static_cast<long>(std::numeric_limits<T>::min()), static_cast<long>(std::numeric_limits<T>::max())};
}

const CType kUnsignedChar = cType<unsigned char>("unsigned char");
const CType kUnsignedShort = cType<unsigned short>("unsigned short");
const CType kShort = cType<short>("short");

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

class Writer {
public:
    Writer(const Grammar& grammar, const Automaton& automaton, const ParseTables& tables)
        : grammar_(grammar), automaton_(automaton), tables_(tables) {}

    TableFiles write(const std::string& grammarName, const std::string& headerName) {
        TableFiles files;
        files.header = header(grammarName);
        files.source = source(grammarName, headerName);
        files.error = error_;
        return files;
    }

private:
    void checkRange(const CType& type, const std::string& table, long value) {
        if (error_.empty() && (value < type.min || value > type.max))
            error_ = "value " + std::to_string(value) + " of " + table + " does not fit " + type.name;
    }

    void values(std::ostringstream& out, const CType& type, const std::string& table, const std::vector<long>& list,
                const char* indent) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            checkRange(type, table, list[i]);
            if (i % kPerLine == 0) out << indent;
            out << list[i] << ',';
            out << (i % kPerLine == kPerLine - 1 || i + 1 == list.size() ? "\n" : " ");
        }
    }

    void array(std::ostringstream& out, const CType& type, const std::string& declarator, const std::string& comment,
               const std::vector<long>& list) {
        out << "// " << comment << "\nconst " << type.name << ' ' << declarator << " = {\n";
        values(out, type, declarator, list, "    ");
        out << "};\n\n";
    }

    void rows(std::ostringstream& out, const CType& type, const std::string& declarator, const std::string& comment,
              const std::vector<std::vector<long>>& table) {
        out << "// " << comment << "\nconst " << type.name << ' ' << declarator << " = {\n";
        for (std::size_t s = 0; s < table.size(); ++s) {
            out << "    {  // state " << s << '\n';
            values(out, type, declarator, table[s], "        ");
            out << "    },\n";
        }
        out << "};\n\n";
    }

    void strings(std::ostringstream& out, const std::string& declarator, const std::string& comment,
                 const std::vector<std::string>& list) {
        out << "// " << comment << "\nconst char* const " << declarator << " = {\n";
        for (std::size_t i = 0; i < list.size(); ++i) out << "    " << quoted(list[i]) << ",  // " << i << '\n';
        out << "};\n\n";
    }

    std::string header(const std::string& grammarName) {
        std::ostringstream out;
        out << "// generated from " << grammarName << "; do not edit\n"
            << "// The parser's LALR(1) tables: symbols, rules, and each state's actions, gotos and default reduction.\n"
            << "#pragma once\n\n"
            << "// Symbols 0.." << grammar_.terminalCount - 1
            << " are terminals ($end, error, $undefined, the tokens in code order),\n"
            << "// then $accept and the nonterminals.\n"
            << "inline constexpr int YYNTOKENS = " << grammar_.terminalCount << ";\n"
            << "inline constexpr int YYNNTS = " << grammar_.symbolCount() - grammar_.terminalCount << ";\n"
            << "inline constexpr int YYNSYMS = YYNTOKENS + YYNNTS;\n"
            << "// Rules 1.." << grammar_.ruleCount() << " (rule 1 accepts); index 0 is unused.\n"
            << "inline constexpr int YYNRULES = " << grammar_.ruleCount() << ";\n"
            << "inline constexpr int YYNSTATES = " << automaton_.stateCount() << ";\n"
            << "// The state entered by shifting $end after the start symbol: the parser accepts instead.\n"
            << "inline constexpr int YYFINAL = " << acceptingState(grammar_, automaton_) << ";\n"
            << "inline constexpr int YYMAXUTOK = " << maxTokenCode() << ";\n\n"
            << "extern const unsigned char yytranslate[YYMAXUTOK + 1];    // token code -> symbol number\n"
            << "extern const char* const yytname[YYNSYMS];                // symbol names by symbol number\n"
            << "extern const unsigned short yyrline[YYNRULES + 1];        // grammar-file line of each rule\n"
            << "extern const unsigned short yyr1[YYNRULES + 1];           // left side symbol number\n"
            << "extern const unsigned char yyr2[YYNRULES + 1];            // right side length\n"
            << "extern const short yyprhs[YYNRULES + 1];                  // index into yyrhs of each right side\n"
            << "extern const short yyrhs[];                               // right sides, each ended by -1\n"
            << "extern const unsigned char yystos[YYNSTATES];             // symbol by which each state is entered\n"
            << "extern const unsigned char yy_needs_lookahead[YYNSTATES]; // 0: reduce yydefact[s] without reading\n"
            << "extern const short yydefact[YYNSTATES];                   // default reduction, 0 if none\n"
            << "// > 0 shift to that state, < 0 reduce by rule -value, 0 take yydefact (a syntax error without one).\n"
            << "// Every reduction stands on the tokens of its lookahead set, the default reduction's included.\n"
            << "extern const short yyaction[YYNSTATES][YYNTOKENS];\n"
            << "// Successor on nonterminal symbol YYNTOKENS + i, -1 if none.\n"
            << "extern const short yygoto[YYNSTATES][YYNNTS];\n"
            << "\n";
        // In the header and constexpr, so that code keyed by rule text can find rule numbers at compile time.
        std::vector<std::string> texts{""};
        for (int r = 1; r <= grammar_.ruleCount(); ++r) texts.push_back(ruleText(grammar_, r));
        out << "// Each rule as text: \"lhs: rhs1 rhs2\", \"lhs:\" when empty.\n"
            << "inline constexpr const char* yyrule_text[YYNRULES + 1] = {\n";
        for (std::size_t r = 0; r < texts.size(); ++r) out << "    " << quoted(texts[r]) << ",  // " << r << '\n';
        out << "};\n";
        return out.str();
    }

    std::string source(const std::string& grammarName, const std::string& headerName) {
        std::ostringstream out;
        out << "// generated from " << grammarName << "; do not edit\n"
            << "// The contents of the parser's LALR(1) tables.\n"
            << "#include \"" << headerName << "\"\n\n";

        std::vector<long> translate;
        for (int symbol : tokenTranslation()) translate.push_back(symbol);
        array(out, kUnsignedChar, "yytranslate[YYMAXUTOK + 1]", "Token code -> symbol number.", translate);

        strings(out, "yytname[YYNSYMS]", "Symbol names.", grammar_.symbols);

        std::vector<long> line{0}, lhs{0}, length{0}, rhsIndex{0}, rhs{-1};
        for (int r = 1; r <= grammar_.ruleCount(); ++r) {
            const Rule& rule = grammar_.rules[r];
            line.push_back(rule.line);
            lhs.push_back(rule.lhs);
            length.push_back(static_cast<long>(rule.rhs.size()));
            rhsIndex.push_back(static_cast<long>(rhs.size()));
            for (int symbol : rule.rhs) rhs.push_back(symbol);
            rhs.push_back(-1);
        }
        array(out, kUnsignedShort, "yyrline[YYNRULES + 1]", "Grammar-file line of each rule.", line);
        array(out, kUnsignedShort, "yyr1[YYNRULES + 1]", "Left side of each rule.", lhs);
        array(out, kUnsignedChar, "yyr2[YYNRULES + 1]", "Right side length of each rule.", length);
        array(out, kShort, "yyprhs[YYNRULES + 1]", "Index into yyrhs of each rule's right side.", rhsIndex);
        array(out, kShort, "yyrhs[" + std::to_string(rhs.size()) + "]",
              "Right sides, each ended by -1 (index 0: the unused rule 0).", rhs);

        std::vector<long> accessing, needsLookahead, defaults;
        std::vector<std::vector<long>> actions, gotos;
        for (int s = 0; s < automaton_.stateCount(); ++s) {
            const StateActions& state = tables_.states[s];
            accessing.push_back(automaton_.states[s].accessingSymbol);
            needsLookahead.push_back(state.needsLookahead ? 1 : 0);
            defaults.push_back(state.defaultRule);
            actions.emplace_back(state.action.begin(), state.action.end());
            std::vector<long> row;
            for (int symbol = grammar_.terminalCount; symbol < grammar_.symbolCount(); ++symbol)
                row.push_back(automaton_.next[s][symbol]);
            gotos.push_back(std::move(row));
        }
        array(out, kUnsignedChar, "yystos[YYNSTATES]", "Symbol by which each state is entered.", accessing);
        array(out, kUnsignedChar, "yy_needs_lookahead[YYNSTATES]", "0: the state reduces without reading a token.",
              needsLookahead);
        array(out, kShort, "yydefact[YYNSTATES]", "Default reduction of each state, 0 if none.", defaults);
        rows(out, kShort, "yyaction[YYNSTATES][YYNTOKENS]", "Action of each state on each terminal.", actions);
        rows(out, kShort, "yygoto[YYNSTATES][YYNNTS]", "Successor of each state on each nonterminal.", gotos);
        return out.str();
    }

    const Grammar& grammar_;
    const Automaton& automaton_;
    const ParseTables& tables_;
    std::string error_;
};

}  // namespace

TableFiles writeTables(const Grammar& grammar, const Automaton& automaton, const ParseTables& tables,
                       const std::string& grammarName, const std::string& headerName) {
    return Writer(grammar, automaton, tables).write(grammarName, headerName);
}

}  // namespace lalrgen
