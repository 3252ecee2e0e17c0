// lalrgen: builds the LALR(1) parser tables of a grammar file as a C++ header and source file.
//
// Usage: lalrgen <grammar> <output .h> <output .cpp> [<state listing>]
// Fails, writing nothing, when the grammar is malformed or has any conflict.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "generator.h"
#include "table_writer.h"

namespace {

// The file name without its directories, so that the output does not depend on the build tree.
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
    out.close();
    if (!out) std::fprintf(stderr, "lalrgen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <grammar> <output .h> <output .cpp> [<state listing>]\n", argv[0]);
        return 1;
    }
    const std::string grammarPath = argv[1];
    std::ifstream in(grammarPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "lalrgen: cannot read %s\n", grammarPath.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    lalrgen::Generated generated = lalrgen::generate(text.str(), grammarPath);
    if (!generated.error.empty()) {
        std::fprintf(stderr, "lalrgen: %s\n", generated.error.c_str());
        return 1;
    }
    for (const lalrgen::Conflict& conflict : generated.tables.conflicts)
        std::fprintf(stderr, "lalrgen: %s: %s\n", grammarPath.c_str(),
                     lalrgen::describeConflict(generated.grammar, conflict).c_str());
    if (!generated.tables.conflicts.empty()) {
        const std::size_t count = generated.tables.conflicts.size();
        std::fprintf(stderr, "lalrgen: %zu conflict%s; no tables written\n", count, count == 1 ? "" : "s");
        return 1;
    }

    lalrgen::TableFiles files = lalrgen::writeTables(generated.grammar, generated.automaton, generated.tables,
                                                     baseName(grammarPath), baseName(argv[2]));
    if (!files.error.empty()) {
        std::fprintf(stderr, "lalrgen: %s\n", files.error.c_str());
        return 1;
    }
    if (!writeFile(argv[2], files.header) || !writeFile(argv[3], files.source)) return 1;
    if (argc == 5 && !writeFile(argv[4], lalrgen::describeAutomaton(generated))) return 1;
    return 0;
}
