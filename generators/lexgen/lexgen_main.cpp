// lexgen: compiles a lexical rules file into the scanner engine's tables, as one C++ source file.
//
// Usage: lexgen <rules file> <output .cpp> <table symbol>
#include <cstdio>
#include <fstream>
#include <string>

#include "rules_file.h"
#include "scanner_tables.h"
#include "table_writer.h"

namespace {

bool isIdentifier(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The file name without its directories, so that the banner does not depend on the build tree.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <rules file> <output .cpp> <table symbol>\n", argc > 0 ? argv[0] : "lexgen");
        return 2;
    }
    const std::string rulesPath = argv[1];
    const std::string outPath = argv[2];
    const std::string symbol = argv[3];
    if (!isIdentifier(symbol)) {
        std::fprintf(stderr, "lexgen: the table symbol '%s' is not a C++ identifier\n", symbol.c_str());
        return 2;
    }

    lexgen::RulesFile rules = lexgen::readRulesFile(rulesPath);
    if (!rules.error.empty()) {
        std::fprintf(stderr, "%s\n", rules.error.c_str());
        return 1;
    }
    lexgen::TablesResult compiled = lexgen::compileRules(rules.rules);
    if (!compiled.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", rulesPath.c_str(), compiled.error.c_str());
        return 1;
    }

    std::string source = lexgen::writeTableSource(compiled.tables, rules.rules, symbol, baseName(rulesPath));
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::fprintf(stderr, "lexgen: cannot write %s\n", outPath.c_str());
        std::remove(outPath.c_str());
        return 1;
    }
    return 0;
}
