// The compiled form of one rule set of the scanner engine, as the lexical-rule compiler emits it.
//
// Matching runs over character classes: `ec` maps each byte value to its class. Class 0 is the
// class of the NUL byte alone, which also serves as the end mark after the buffered data; every
// state goes to the end-of-buffer state on class 0. The class of the byte 0x01 is class 1, and a
// NUL byte of the input is matched as 0x01 is (the engine re-tries it on class 1).
//
// States are numbered so that the match loop needs one comparison per byte:
//   0                              unused (its row leads to the jam state)
//   1 (start_state)                the start state
//   1 .. last_nonfinal_state       states that have a transition on some class >= 1
//   last_nonfinal_state + 1 ..     final states: no transition but on class 0; the match loop
//                                  stops on entering one. The end-of-buffer state and the jam
//                                  state are final; the jam state accepts nothing and is the
//                                  last state (nstates - 1).
// `nxt` is the full transition table, nstates rows of nclasses entries.
#pragma once

#include <cstdint>

struct yy_rule_tables {
    const std::uint8_t* ec;       // 256 entries: byte value -> class
    const std::uint16_t* accept;  // nstates entries: rule accepted when a match ends there, or 0
    const std::uint16_t* nxt;     // nstates * nclasses entries: next state
    int nclasses;
    int nstates;
    int start_state;
    int last_nonfinal_state;
    int eob_state;
    int jam_state;
    int rule_count;    // pattern rules 1 .. rule_count
    int default_rule;  // rule_count + 1: one byte that begins no token, copied to yyout
    int eob_action;    // rule_count + 2: the match ran into a NUL byte
    int eof_action;    // rule_count + 3: the end of the input
};

// What a pattern rule's action does, as its rules file states it.
enum class LexActionKind : std::uint8_t {
    Advance,  // a blank or line end that moves the position by one
    Line,     // a line feed that moves the line counter by one
    Token,    // returns `token`, copying at most `copy_limit` bytes of the text when it is not 0
    Face,     // writes a face triple with `face`
};

struct yy_lex_action {
    LexActionKind kind;
    int token;
    int copy_limit;
    const char* face;
};
