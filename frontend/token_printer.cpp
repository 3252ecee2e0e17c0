// The token printer: how an operator leaf's token code is spelled in the tree dump.
#include "token_printer.h"

#include <string_view>

#include "stdout_writer.h"
#include "token_codes.h"

std::int64_t indentno = 0;

void printSpaces() { writeStdoutBlanks(indentno); }

namespace {

// The label in front of the text of a class that prints one, or an empty view.
constexpr std::string_view textLabel(TokenClass cls) {
    switch (cls) {
    case TokenClass::RESERVED: return "RESERVED WORD: ";
    case TokenClass::INTEGER: return "INTEGER: val= ";
    case TokenClass::IDENTIFIER: return "IDENTIFIER: val= ";
    case TokenClass::FLOAT: return "FLOAT: val= ";
    case TokenClass::PREDOCUMENT: return "PREODCUMENT: val= ";
    case TokenClass::POSTDOCUMENT: return "POSTDOCUMENT: val= ";
    case TokenClass::STRING: return "STRING: val= ";
    case TokenClass::OPERATOR:
    case TokenClass::UNKNOWN: break;
    }
    return {};
}

}  // namespace

void printToken(int code, const char* text) {
    const TokenInfo* info = tokenInfo(code);
    if (info == nullptr || info->cls == TokenClass::UNKNOWN) {
        writeStdout("UNKNOWN TOKEN: ");
        writeStdoutDecimal(code);
    } else if (info->cls == TokenClass::OPERATOR) {
        writeStdoutText(info->lexeme);
    } else {
        writeStdout(textLabel(info->cls));
        writeStdoutText(text);
    }
    writeStdoutChar('\n');
}
