// The parsing programs' scanner counters and the last token's text and location.
#include "parsing_scanner.h"

yypos_t init_p = 1;
std::int64_t line_num = 1;
char tokenString[kTokenStringLimit + 1];
YYLTYPE yylloc;

yypos_t set_lisp(yypos_t& position, int length) {
    yylloc.start_line = line_num;
    yylloc.start_pos = position;
    yylloc.end_line = line_num;
    yylloc.end_pos = position + length;
    position += length;
    return position;
}
