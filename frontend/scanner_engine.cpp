// The scanner engine: longest-match scanning over compiled rule tables, with buffered input.
//
// The match loop never tests for the end of the data. Two NUL bytes follow the data in the buffer;
// a NUL has class 0, which leads every state to the end-of-buffer state, and only the end-of-buffer
// action tells a NUL byte of the input (re-tried as the byte 0x01) from the end mark (refill).
#include "scanner_engine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "program_failure.h"

FILE* yyin = nullptr;
FILE* yyout = nullptr;
char* yytext = nullptr;
int yyleng = 0;
YY_BUFFER_STATE yy_current_buffer = nullptr;

static char* yy_c_buf_p = nullptr;   // scan position; during an action, just after the match
static char yy_hold_char = 0;        // the byte that the NUL after the match displaced
static int yy_n_chars = 0;           // data bytes in the current buffer
static int yy_init = 1;              // the first call has not set up the engine yet
static int yy_start = 0;             // the start state
static int yy_did_buffer_switch_on_eof = 0;
static int yy_last_accepting_state = 0;
static char* yy_last_accepting_cpos = nullptr;

// Where recomputing the current match's state may resume: the state reached over its first
// yy_resume_bytes bytes. A token longer than the buffer is recomputed after every refill; without
// this, each refill would walk the whole token again, and a 10 MB comment would take quadratic time.
static int yy_resume_state = 0;
static int yy_resume_bytes = 0;

// Outcomes of a refill.
enum { EOB_ACT_CONTINUE_SCAN = 0, EOB_ACT_END_OF_FILE = 1, EOB_ACT_LAST_MATCH = 2 };

// ---- memory -------------------------------------------------------------------------------------

static long yy_alloc_countdown = 0;  // test switch: the allocation that brings it to 0 fails

void yy_fail_allocation_after(long count) { yy_alloc_countdown = count; }

static bool yy_allocation_fails() { return yy_alloc_countdown > 0 && --yy_alloc_countdown == 0; }

static void* yy_flex_alloc(std::size_t size) { return yy_allocation_fails() ? nullptr : std::malloc(size); }

static void* yy_flex_realloc(void* ptr, std::size_t size) {
    return yy_allocation_fails() ? nullptr : std::realloc(ptr, size);
}

static void yy_flex_free(void* ptr) { std::free(ptr); }

void yy_fatal_error(const char* msg) {
    // The output so far is handed over first, so that the line comes after it where both streams
    // go to one file; a write error that this finds is reported instead.
    flushStandardOutput();
    std::fprintf(stderr, "%s\n", msg);
    std::exit(2);
}

// ---- buffers ------------------------------------------------------------------------------------

void yy_load_buffer_state() {
    yy_n_chars = yy_current_buffer->n_chars;
    yytext = yy_c_buf_p = yy_current_buffer->cursor;
    yyin = yy_current_buffer->stream;
    yy_hold_char = *yy_c_buf_p;
}

void yy_flush_buffer(YY_BUFFER_STATE b) {
    if (!b) return;
    b->n_chars = 0;
    b->data[0] = '\0';  // the two end marks of an empty buffer
    b->data[1] = '\0';
    b->cursor = b->data;
    b->at_line_start = 1;
    b->status = YY_BUFFER_NEW;
    if (b == yy_current_buffer) yy_load_buffer_state();
}

void yy_init_buffer(YY_BUFFER_STATE b, FILE* stream) {
    yy_flush_buffer(b);
    b->stream = stream;
    b->may_refill = 1;
    b->interactive = stream && isatty(fileno(stream)) > 0 ? 1 : 0;
}

YY_BUFFER_STATE yy_create_buffer(FILE* stream, int size) {
    // A size that leaves no room for the end marks cannot make a buffer.
    if (size <= 0 || size > INT_MAX - 2) yy_fatal_error("out of dynamic memory in yy_create_buffer()");
    auto* b = static_cast<YY_BUFFER_STATE>(yy_flex_alloc(sizeof(yy_buffer_state)));
    if (!b) yy_fatal_error("out of dynamic memory in yy_create_buffer()");
    b->capacity = static_cast<unsigned>(size);
    b->data = static_cast<char*>(yy_flex_alloc(static_cast<std::size_t>(size) + 2));
    if (!b->data) yy_fatal_error("out of dynamic memory in yy_create_buffer()");
    b->owns_data = 1;
    yy_init_buffer(b, stream);
    return b;
}

void yyrestart(FILE* stream) {
    if (!yy_current_buffer) yy_current_buffer = yy_create_buffer(yyin, YY_BUF_SIZE);
    yy_init_buffer(yy_current_buffer, stream);
    yy_load_buffer_state();
}

void yy_switch_to_buffer(YY_BUFFER_STATE b) {
    if (yy_current_buffer == b) return;
    if (yy_current_buffer && yy_c_buf_p) {
        *yy_c_buf_p = yy_hold_char;  // save the current buffer's state
        yy_current_buffer->cursor = yy_c_buf_p;
        yy_current_buffer->n_chars = yy_n_chars;
    }
    yy_current_buffer = b;
    if (b) yy_load_buffer_state();
    yy_did_buffer_switch_on_eof = 1;
}

void yy_delete_buffer(YY_BUFFER_STATE b) {
    if (!b) return;
    if (b == yy_current_buffer) {
        yy_current_buffer = nullptr;
        yy_c_buf_p = nullptr;  // nothing may point into the freed array
    }
    if (b->owns_data) yy_flex_free(b->data);
    yy_flex_free(b);
}

YY_BUFFER_STATE yy_scan_buffer(char* base, unsigned size) {
    // The data must end in the two end marks, and its length must fit the engine's counters.
    if (size < 2 || base[size - 2] != '\0' || base[size - 1] != '\0') return nullptr;
    if (size - 2 > static_cast<unsigned>(INT_MAX - 2)) return nullptr;
    auto* b = static_cast<YY_BUFFER_STATE>(yy_flex_alloc(sizeof(yy_buffer_state)));
    if (!b) yy_fatal_error("out of dynamic memory in yy_scan_buffer()");
    b->capacity = size - 2;
    b->data = b->cursor = base;
    b->owns_data = 0;
    b->stream = nullptr;
    b->n_chars = static_cast<int>(b->capacity);
    b->interactive = 0;
    b->at_line_start = 1;
    b->may_refill = 0;
    b->status = YY_BUFFER_NEW;
    yy_switch_to_buffer(b);
    return b;
}

YY_BUFFER_STATE yy_scan_bytes(const char* bytes, int len) {
    if (len < 0 || len > INT_MAX - 4) yy_fatal_error("bad buffer in yy_scan_bytes()");
    const std::size_t n = static_cast<std::size_t>(len) + 2;
    auto* buf = static_cast<char*>(yy_flex_alloc(n));
    if (!buf) yy_fatal_error("out of dynamic memory in yy_scan_bytes()");
    if (len > 0) std::memcpy(buf, bytes, static_cast<std::size_t>(len));
    buf[len] = buf[len + 1] = '\0';
    YY_BUFFER_STATE b = yy_scan_buffer(buf, static_cast<unsigned>(n));
    if (!b) yy_fatal_error("bad buffer in yy_scan_bytes()");
    b->owns_data = 1;  // so that yy_delete_buffer frees the copy
    return b;
}

YY_BUFFER_STATE yy_scan_string(const char* text) { return yy_scan_bytes(text, static_cast<int>(std::strlen(text))); }

int yywrap() { return 1; }

// The first call of the engine, and any call after the current buffer was deleted: make a buffer
// for yyin and load it.
static void yy_ensure_buffer() {
    if (yy_init) {
        yy_init = 0;
        if (!yy_start) yy_start = 1;
        if (!yyin) yyin = stdin;
        if (!yyout) yyout = stdout;
    }
    if (!yy_current_buffer) {
        if (!yyin) yyin = stdin;
        yy_current_buffer = yy_create_buffer(yyin, YY_BUF_SIZE);
        yy_load_buffer_state();
    }
}

// ---- refill -------------------------------------------------------------------------------------

// The capacity a full buffer grows to: doubled while that stays a positive 32-bit value, else by an
// eighth. Counters and lengths are ints, so the buffer never grows past INT_MAX - 2 data bytes; 0
// means it cannot grow any more.
static unsigned yy_grown_capacity(unsigned capacity) {
    const unsigned limit = static_cast<unsigned>(INT_MAX - 2);
    unsigned grown = capacity <= static_cast<unsigned>(INT_MAX) / 2 ? capacity * 2 : capacity + capacity / 8;
    if (grown > limit) grown = limit;
    return grown > capacity ? grown : 0;
}

// Reads at most max_size bytes from yyin into buf: one line from a terminal, else a block read
// retried when a signal interrupts it.
static int yy_read_input(char* buf, int max_size) {
    if (yy_current_buffer->interactive) {
        int c = '*';
        int n = 0;
        for (; n < max_size && (c = std::getc(yyin)) != EOF && c != '\n'; ++n) buf[n] = static_cast<char>(c);
        if (c == '\n') buf[n++] = static_cast<char>(c);
        if (c == EOF && std::ferror(yyin)) yy_fatal_error("input in flex scanner failed");
        return n;
    }
    std::size_t result;
    errno = 0;
    while ((result = std::fread(buf, 1, static_cast<std::size_t>(max_size), yyin)) == 0 && std::ferror(yyin)) {
        if (errno != EINTR) yy_fatal_error("input in flex scanner failed");
        errno = 0;
        std::clearerr(yyin);
    }
    return static_cast<int>(result);
}

static int yy_get_next_buffer() {
    YY_BUFFER_STATE b = yy_current_buffer;
    if (yy_c_buf_p > &b->data[yy_n_chars + 1])
        yy_fatal_error("fatal flex scanner internal error--end of buffer missed");

    if (b->may_refill == 0) {
        // A buffer over caller memory: its data is all there is.
        return yy_c_buf_p - yytext == 1 ? EOB_ACT_END_OF_FILE : EOB_ACT_LAST_MATCH;
    }

    // Move the pending text of the match to the start of the buffer.
    const int number_to_move = static_cast<int>(yy_c_buf_p - yytext) - 1;
    if (yytext != b->data) std::memmove(b->data, yytext, static_cast<std::size_t>(number_to_move));

    if (b->status == YY_BUFFER_EOF_PENDING) {
        b->n_chars = yy_n_chars = 0;
    } else {
        int num_to_read = static_cast<int>(b->capacity) - number_to_move - 1;
        const std::ptrdiff_t offset = yy_c_buf_p - b->data;
        while (num_to_read <= 0) {
            // The match fills the whole buffer: grow it. Only an array of the engine's own can grow.
            const unsigned capacity = b->owns_data ? yy_grown_capacity(b->capacity) : 0;
            char* grown =
                capacity ? static_cast<char*>(yy_flex_realloc(b->data, static_cast<std::size_t>(capacity) + 2)) : nullptr;
            if (!grown) yy_fatal_error("fatal error - scanner input buffer overflow");
            b->data = grown;
            b->capacity = capacity;
            num_to_read = static_cast<int>(b->capacity) - number_to_move - 1;
        }
        yy_c_buf_p = b->data + offset;
        if (num_to_read > YY_READ_SIZE) num_to_read = YY_READ_SIZE;
        yy_n_chars = yy_read_input(&b->data[number_to_move], num_to_read);
        b->n_chars = yy_n_chars;
    }

    int ret_val;
    if (yy_n_chars == 0) {
        if (number_to_move == 0) {
            ret_val = EOB_ACT_END_OF_FILE;
            yyrestart(yyin);
        } else {
            ret_val = EOB_ACT_LAST_MATCH;
            b->status = YY_BUFFER_EOF_PENDING;
        }
    } else {
        ret_val = EOB_ACT_CONTINUE_SCAN;
    }

    yy_n_chars += number_to_move;
    b->data[yy_n_chars] = '\0';
    b->data[yy_n_chars + 1] = '\0';
    yytext = b->data;
    return ret_val;
}

// ---- matching -----------------------------------------------------------------------------------

// The state reached from the start state over the text from yytext to the scan position; a NUL
// byte of the input is taken as the byte 0x01. The walk resumes where the last one for this match
// stopped: the bytes before that point are the same, and their last accepting state is already
// recorded.
static int yy_get_previous_state() {
    const yy_rule_tables& t = *yy_rules;
    int state = yy_resume_state;
    char* cp = yytext + yy_resume_bytes;
    for (; cp < yy_c_buf_p; ++cp) {
        const unsigned c = *cp ? t.ec[static_cast<unsigned char>(*cp)] : 1u;
        if (t.accept[state]) {
            yy_last_accepting_state = state;
            yy_last_accepting_cpos = cp;
        }
        state = t.nxt[state * t.nclasses + static_cast<int>(c)];
    }
    yy_resume_state = state;
    yy_resume_bytes = static_cast<int>(cp - yytext);
    return state;
}

// The transition on a NUL byte of the input (class 1); 0 when the match cannot take it.
static int yy_try_NUL_trans(int state) {
    const yy_rule_tables& t = *yy_rules;
    if (t.accept[state]) {
        yy_last_accepting_state = state;
        yy_last_accepting_cpos = yy_c_buf_p;
    }
    const int next = t.nxt[state * t.nclasses + 1];
    return next == t.jam_state ? 0 : next;
}

// What a scan finds at a NUL byte that it has just stepped over, and where it goes on.
enum class EndOfBuffer {
    NulByte,     // a NUL byte of the data: yy_c_buf_p is back on it
    MoreInput,   // refilled: the pending bytes now start at yytext, and yy_c_buf_p is just after them
    LastMatch,   // nothing more to read while bytes are pending: yy_c_buf_p is just after them
    EndOfInput,  // nothing more to read, nothing pending, and yywrap has no more input: yy_c_buf_p
                 // is back on the end mark, so that a further call finds the end again
    NewInput,    // yywrap has provided more input: scanning starts over at yy_c_buf_p
};

// What becomes of the pending bytes when nothing more can be read: a match takes them as its last
// text, while a byte read gives them up and reports the end of the input.
enum class PendingAtEnd { Match, Drop };

// The end-of-buffer handling of yylex and yyinput. yy_c_buf_p lies just after a NUL byte, with the
// held byte already put back; the bytes from yytext up to the NUL are pending. Tells a NUL byte of
// the data from the end mark after the data, refills at the end mark and, once the input is
// exhausted, asks yywrap whether there is more.
static EndOfBuffer yy_end_of_buffer(PendingAtEnd pending_at_end) {
    if (yy_c_buf_p <= &yy_current_buffer->data[yy_n_chars]) {
        --yy_c_buf_p;
        return EndOfBuffer::NulByte;
    }
    const int pending = static_cast<int>(yy_c_buf_p - yytext) - 1;
    switch (yy_get_next_buffer()) {
    case EOB_ACT_CONTINUE_SCAN:
        yy_c_buf_p = yytext + pending;
        return EndOfBuffer::MoreInput;
    case EOB_ACT_LAST_MATCH:
        if (pending_at_end == PendingAtEnd::Match) {
            yy_c_buf_p = &yy_current_buffer->data[yy_n_chars];  // as if the input ended there
            return EndOfBuffer::LastMatch;
        }
        yyrestart(yyin);
        break;
    default:  // EOB_ACT_END_OF_FILE: nothing is pending; a buffer that can refill has been restarted
        break;
    }
    yy_did_buffer_switch_on_eof = 0;
    if (yywrap()) {
        yy_c_buf_p = yytext;
        return EndOfBuffer::EndOfInput;
    }
    if (!yy_did_buffer_switch_on_eof) yyrestart(yyin);
    return EndOfBuffer::NewInput;
}

int yylex() {
    yy_ensure_buffer();
    const yy_rule_tables& t = *yy_rules;
    const std::uint8_t* const ec = t.ec;
    const std::uint16_t* const accept = t.accept;
    const std::uint16_t* const nxt = t.nxt;
    const int nclasses = t.nclasses;
    const int last_nonfinal = t.last_nonfinal_state;

    char* yy_cp;
    char* yy_bp;
    int yy_current_state;
    int yy_act;

    for (;;) {
        yy_cp = yy_c_buf_p;
        *yy_cp = yy_hold_char;  // put back the byte displaced by the previous match's NUL
        yy_bp = yy_cp;
        yy_current_state = yy_start;
        yy_resume_state = yy_start;
        yy_resume_bytes = 0;

    yy_match:
        do {
            const unsigned c = ec[static_cast<unsigned char>(*yy_cp)];
            if (accept[yy_current_state]) {
                yy_last_accepting_state = yy_current_state;
                yy_last_accepting_cpos = yy_cp;
            }
            yy_current_state = nxt[yy_current_state * nclasses + static_cast<int>(c)];
            ++yy_cp;
        } while (yy_current_state <= last_nonfinal);

    yy_find_action:
        yy_act = accept[yy_current_state];
        if (yy_act == 0) {  // jammed: back up to the last accepting state
            yy_cp = yy_last_accepting_cpos;
            yy_current_state = yy_last_accepting_state;
            yy_act = accept[yy_current_state];
        }
        yytext = yy_bp;
        yyleng = static_cast<int>(yy_cp - yy_bp);
        yy_hold_char = *yy_cp;
        *yy_cp = '\0';
        yy_c_buf_p = yy_cp;

    do_action:
        if (yy_act >= 1 && yy_act <= t.rule_count) {
            const int result = yy_rule_action(yy_act);
            if (result != YY_NO_RETURN) return result;
            continue;
        }
        if (yy_act == t.default_rule) {
            // A byte that could not be copied ends the program, as any failed write does.
            if (std::fwrite(yytext, static_cast<std::size_t>(yyleng), 1, yyout) != 1) endOnWriteError(errno);
            continue;
        }
        if (yy_act == t.eof_action) return 0;
        if (yy_act != t.eob_action) yy_fatal_error("fatal flex scanner internal error--no action found");

        // End of buffer: the match reached a NUL byte and stopped just after it.
        {
            const int matched_before_nul = static_cast<int>(yy_cp - yytext) - 1;
            *yy_cp = yy_hold_char;
            if (yy_current_buffer->status == YY_BUFFER_NEW) {
                yy_n_chars = yy_current_buffer->n_chars;
                yy_current_buffer->stream = yyin;
                yy_current_buffer->status = YY_BUFFER_NORMAL;
            }

            // A refill moves the pending bytes, and growing the buffer moves the whole array: keep
            // the last accepting position as an offset. Once a byte of this match has been walked,
            // it lies within the match; before that it may be left from an earlier match. A NUL
            // byte of the data leaves yytext in place, and the end of the input comes only with
            // nothing pending, so with bytes pending the restored position is right whatever the
            // outcome.
            const std::ptrdiff_t accepting_offset = matched_before_nul > 0 ? yy_last_accepting_cpos - yytext : 0;
            const EndOfBuffer outcome = yy_end_of_buffer(PendingAtEnd::Match);
            if (matched_before_nul > 0) yy_last_accepting_cpos = yytext + accepting_offset;
            switch (outcome) {
            case EndOfBuffer::NulByte: {
                // Match the NUL byte as the byte 0x01 would be.
                yy_current_state = yy_get_previous_state();
                const int next_state = yy_try_NUL_trans(yy_current_state);
                yy_bp = yytext;
                if (next_state) {
                    yy_cp = ++yy_c_buf_p;
                    yy_current_state = next_state;
                    goto yy_match;
                }
                yy_cp = yy_c_buf_p;
                goto yy_find_action;
            }
            case EndOfBuffer::MoreInput:
                yy_current_state = yy_get_previous_state();
                yy_cp = yy_c_buf_p;
                yy_bp = yytext;
                goto yy_match;
            case EndOfBuffer::LastMatch:  // match the pending bytes as if the input ended there
                yy_current_state = yy_get_previous_state();
                yy_cp = yy_c_buf_p;
                yy_bp = yytext;
                goto yy_find_action;
            case EndOfBuffer::EndOfInput:
                yy_act = t.eof_action;
                goto do_action;
            case EndOfBuffer::NewInput:
                continue;
            }
        }
    }
}

// ---- further operations -------------------------------------------------------------------------

void yyunput(int c, char* text_start) {
    yy_ensure_buffer();
    char* yy_cp = yy_c_buf_p;
    char* yy_bp = text_start;
    *yy_cp = yy_hold_char;
    YY_BUFFER_STATE b = yy_current_buffer;
    if (yy_cp < b->data + 2) {
        // Shift the data and its end marks to the top of the array to make room before the position.
        const int number_to_move = yy_n_chars + 2;
        char* dest = &b->data[b->capacity + 2];
        char* source = &b->data[number_to_move];
        const std::ptrdiff_t shift = dest - source;
        std::memmove(b->data + shift, b->data, static_cast<std::size_t>(number_to_move));
        yy_cp += shift;
        yy_bp += shift;
        b->n_chars = yy_n_chars = static_cast<int>(b->capacity);
        if (yy_cp < b->data + 2) yy_fatal_error("flex scanner push-back overflow");
    }
    *--yy_cp = static_cast<char>(c);
    yytext = yy_bp;
    yy_hold_char = *yy_cp;
    yy_c_buf_p = yy_cp;
}

int yyinput() {
    yy_ensure_buffer();
    *yy_c_buf_p = yy_hold_char;
    if (*yy_c_buf_p == '\0') {
        // Step over the NUL as a match does: a NUL byte of the data is returned as 0, the end mark
        // refills.
        ++yy_c_buf_p;
        switch (yy_end_of_buffer(PendingAtEnd::Drop)) {
        case EndOfBuffer::EndOfInput:
            return EOF;
        case EndOfBuffer::NewInput:
            return yyinput();
        default:  // NulByte or MoreInput: yy_c_buf_p is on the byte to return
            break;
        }
    }
    const int c = static_cast<unsigned char>(*yy_c_buf_p);
    *yy_c_buf_p = '\0';
    yy_hold_char = *++yy_c_buf_p;
    return c;
}

void yy_reset_engine() {
    if (yy_current_buffer) yy_delete_buffer(yy_current_buffer);
    yyin = nullptr;
    yyout = nullptr;
    yytext = nullptr;
    yyleng = 0;
    yy_current_buffer = nullptr;
    yy_c_buf_p = nullptr;
    yy_hold_char = 0;
    yy_n_chars = 0;
    yy_init = 1;
    yy_start = 0;
    yy_did_buffer_switch_on_eof = 0;
    yy_last_accepting_state = 0;
    yy_last_accepting_cpos = nullptr;
    yy_resume_state = 0;
    yy_resume_bytes = 0;
    yy_alloc_countdown = 0;
}
