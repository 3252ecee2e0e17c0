// The parsing programs' scanner actions: token codes, token texts, locations and line counting.
#include "parsing_scanner.h"

#include <cstring>

#include "scanner_engine.h"

extern const yy_rule_tables parsing_lex_tables;
extern const yy_lex_action parsing_lex_tables_actions[];

const yy_rule_tables* const yy_rules = &parsing_lex_tables;

// Copies at most `limit` bytes of the token's text; the array has room for the terminator even
// when the limit is reached, so readers always find a NUL-terminated text.
static void copyTokenText(int limit) {
    const int n = yyleng < limit ? yyleng : limit;
    std::memcpy(tokenString, yytext, static_cast<std::size_t>(n));
    tokenString[n] = '\0';
}

int yy_rule_action(int rule) {
    const yy_lex_action& action = parsing_lex_tables_actions[rule];
    switch (action.kind) {
    case LexActionKind::Advance:
        ++init_p;
        return YY_NO_RETURN;
    case LexActionKind::Line:
        ++line_num;
        return YY_NO_RETURN;
    case LexActionKind::Token:
        if (action.copy_limit) copyTokenText(action.copy_limit);
        set_lisp(init_p, yyleng);
        return action.token;
    case LexActionKind::Face:
        break;
    }
    yy_fatal_error("fatal flex scanner internal error--no action found");
}
