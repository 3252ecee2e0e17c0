// The table-driven scanner engine and its input buffering. One engine serves both rule sets: a
// program links it with one set of compiled tables (`yy_rules`) and that set's actions
// (`yy_rule_action`). All state is global: each program has exactly one scanner.
#pragma once

#include <cstdio>

#include "lex_tables.h"

struct yy_buffer_state {
    FILE* stream;           // refilled from here; null for a buffer over caller memory
    char* data;             // capacity + 2 bytes: the data, then two NUL end marks
    char* cursor;           // saved scan position while the buffer is not current
    unsigned capacity;      // size of data without the two end bytes
    int n_chars;            // data bytes held
    int owns_data;          // the engine allocated data and may grow and free it
    int interactive;        // the stream is a terminal: refills read one line
    int at_line_start;      // set whenever the buffer is emptied; no rule uses it
    int may_refill;         // refills from stream are allowed
    int status;             // 0 new, 1 in use, 2 end of input seen
};
typedef yy_buffer_state* YY_BUFFER_STATE;

inline constexpr int YY_BUF_SIZE = 16384;    // data bytes of the input file's buffer
inline constexpr int YY_READ_SIZE = 8192;    // at most this many bytes per read
inline constexpr int YY_BUFFER_NEW = 0;
inline constexpr int YY_BUFFER_NORMAL = 1;
inline constexpr int YY_BUFFER_EOF_PENDING = 2;

// What an action gives back to the engine when the scan is to go on.
inline constexpr int YY_NO_RETURN = -1;

extern FILE* yyin;
extern FILE* yyout;
extern char* yytext;
extern int yyleng;
extern YY_BUFFER_STATE yy_current_buffer;  // the buffer being scanned

// Provided by the program: its rule set's tables, and the actions of its pattern rules. An action
// returns the value for yylex to return, or YY_NO_RETURN to go on scanning.
extern const yy_rule_tables* const yy_rules;
int yy_rule_action(int rule);

int yylex();
void yyrestart(FILE* stream);
YY_BUFFER_STATE yy_create_buffer(FILE* stream, int size);
void yy_init_buffer(YY_BUFFER_STATE b, FILE* stream);
void yy_flush_buffer(YY_BUFFER_STATE b);
void yy_load_buffer_state();
void yy_switch_to_buffer(YY_BUFFER_STATE b);
void yy_delete_buffer(YY_BUFFER_STATE b);
YY_BUFFER_STATE yy_scan_buffer(char* base, unsigned size);
YY_BUFFER_STATE yy_scan_string(const char* text);
YY_BUFFER_STATE yy_scan_bytes(const char* bytes, int len);
void yyunput(int c, char* text_start);
int yyinput();
int yywrap();
[[noreturn]] void yy_fatal_error(const char* msg);

// Test and fuzzing support: forget every buffer and start the engine afresh, as at process start.
void yy_reset_engine();
// Test support: make the engine's `count`-th allocation from now fail (0 switches it off).
void yy_fail_allocation_after(long count);
