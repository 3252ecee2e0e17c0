// The highlighter's scanner actions and the face triple writer.
#include <cstdio>
#include <cstring>

#include "scanner_engine.h"
#include "stdout_writer.h"
#include "token_faces.h"

extern const yy_rule_tables highlighter_lex_tables;
extern const yy_lex_action highlighter_lex_tables_actions[];

const yy_rule_tables* const yy_rules = &highlighter_lex_tables;

yypos_t init_p = 1;

// About ten output bytes are written per input byte, so the triple is assembled in one local
// buffer and handed to the standard output stream in one unlocked write.
void print_lisp(yypos_t& position, int length, const char* face) {
    char buf[128];
    char digits[24];
    char* p = buf;
    *p++ = '(';
    *p++ = ' ';
    char* d = formatDecimal(position, digits + sizeof digits);
    std::size_t n = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(p, d, n);
    p += n;
    *p++ = ' ';
    d = formatDecimal(position + length, digits + sizeof digits);
    n = static_cast<std::size_t>(digits + sizeof digits - d);
    std::memcpy(p, d, n);
    p += n;
    *p++ = ' ';
    const std::size_t face_len = std::strlen(face);
    if (face_len > sizeof buf - 64) {  // no face is this long; keep the buffer safe regardless
        writeStdout(buf, static_cast<std::size_t>(p - buf));
        writeStdout(face, face_len);
        writeStdout(" ) ", 3);
    } else {
        std::memcpy(p, face, face_len);
        p += face_len;
        *p++ = ' ';
        *p++ = ')';
        *p++ = ' ';
        writeStdout(buf, static_cast<std::size_t>(p - buf));
    }
    position += length;
}

int yy_rule_action(int rule) {
    const yy_lex_action& action = highlighter_lex_tables_actions[rule];
    switch (action.kind) {
    case LexActionKind::Advance:
        ++init_p;
        return YY_NO_RETURN;
    case LexActionKind::Face:
        print_lisp(init_p, yyleng, action.face);
        return YY_NO_RETURN;
    case LexActionKind::Line:
    case LexActionKind::Token:
        break;
    }
    yy_fatal_error("fatal flex scanner internal error--no action found");
}
