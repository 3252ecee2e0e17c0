// The parser driver: a table-driven LALR(1) loop with default reductions over three fixed stacks
// of 200 entries (states, values, locations), and its trace.
#include "parser.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "parser_tables.h"
#include "program_failure.h"

treeNode* yylval = nullptr;

namespace {

constexpr int kStackDepth = kParserStackDepth;
constexpr int kEmpty = -2;  // no lookahead token is held

int yychar = kEmpty;

// The grammar symbol of a token code.
int translate(int code) {
    if (code <= 0) return 0;
    if (code > YYMAXUTOK) return 2;  // $undefined
    return yytranslate[code];
}

void yysymprint(FILE* out, int symbol, treeNode**, YYLTYPE*) {
    std::fprintf(out, symbol < YYNTOKENS ? "token %s (" : "nterm %s (", yytname[symbol]);
    std::fprintf(out, ")");
}

void yy_stack_print(const short* bottom, const short* top) {
    std::fprintf(stderr, "Stack now");
    for (; bottom <= top; ++bottom) std::fprintf(stderr, " %d", *bottom);
    std::fprintf(stderr, "\n");
}

void yy_reduce_print(int rule) {
    std::fprintf(stderr, "Reducing stack by rule %d (line %u), ", rule - 1, static_cast<unsigned>(yyrline[rule]));
    for (int i = yyprhs[rule]; yyrhs[i] >= 0; ++i) std::fprintf(stderr, "%s ", yytname[yyrhs[i]]);
    std::fprintf(stderr, "-> %s\n", yytname[yyr1[rule]]);
}

// The successor of state `below` on nonterminal `lhs` once the chain rules that follow at once have
// been reduced: a state that reads no lookahead and whose only action is a chain rule (one
// symbol, value passed on) just replaces itself by the successor of `below` on that rule's left
// side, with the stack's value and location unchanged. The trace shows every step, so it uses the
// plain successors instead.
class ChainGotos {
public:
    ChainGotos() {
        for (int below = 0; below < YYNSTATES; ++below) {
            for (int lhs = 0; lhs < YYNNTS; ++lhs) {
                int state = yygoto[below][lhs];
                // A grammar without cycles of chain rules ends each run; the bound keeps any
                // table finite.
                for (int steps = 0; state >= 0 && steps < YYNSTATES && isChainState(state); ++steps)
                    state = yygoto[below][yyr1[yydefact[state]] - YYNTOKENS];
                table_[below][lhs] = static_cast<short>(state);
            }
        }
    }
    int operator()(int below, int lhs) const { return table_[below][lhs]; }

private:
    static bool isChainState(int state) {
        const int rule = yydefact[state];
        return !yy_needs_lookahead[state] && rule > 0 && yyr2[rule] == 1 && yy_rule_passes_value[rule] == 1;
    }
    short table_[YYNSTATES][YYNNTS];
};

// The state where the driver resumes after moving to the successor of `below` on a nonterminal
// while the lookahead token is known: the chain rules of the states on the way are applied, both
// of states that read no lookahead and of states whose action on that token is a chain rule. An
// operand passes through a dozen expression levels this way before an operator or the end of an
// item is seen. The answer depends only on the tables, so it is kept in a small cache.
class LookaheadChains {
public:
    int operator()(const ChainGotos& gotos, int below, int lhs, int token) {
        const std::uint32_t key =
            static_cast<std::uint32_t>((below * YYNNTS + lhs) * YYNTOKENS + token) + 1;  // 0 marks an empty slot
        Entry& entry = entries_[(key * 2654435761u) >> (32 - kSlotBits)];
        if (entry.key != key) entry = {key, static_cast<short>(resume(gotos, below, lhs, token))};
        return entry.state;
    }

private:
    static int resume(const ChainGotos& gotos, int below, int lhs, int token) {
        int state = gotos(below, lhs);
        for (int steps = 0; steps < YYNSTATES && state >= 0 && yy_needs_lookahead[state]; ++steps) {
            const int action = yyaction[state][token];
            if (action > 0) break;  // a shift
            const int rule = action < 0 ? -action : yydefact[state];
            if (rule == 0 || yyr2[rule] != 1 || yy_rule_passes_value[rule] != 1) break;
            state = gotos(below, yyr1[rule] - YYNTOKENS);
        }
        return state;
    }
    static constexpr int kSlotBits = 12;
    struct Entry {
        std::uint32_t key;
        short state;
    };
    Entry entries_[1 << kSlotBits] = {};
};

// Popped entries own nothing: the nodes stay allocated.
void yydestruct(int, treeNode**, YYLTYPE*) {}

}  // namespace

void yyerror(const char* msg) {
    if (std::printf("Syntax Error: %s At Line %lld\n", msg, static_cast<long long>(line_num)) < 0) endOnWriteError(errno);
}

int yyparse(FinishedSubtreeHook* finishedSubtrees) {
    short yyss[kStackDepth];
    treeNode* yyvs[kStackDepth];
    YYLTYPE yyls[kStackDepth];
    short* yyssp = yyss;
    treeNode** yyvsp = yyvs;
    YYLTYPE* yylsp = yyls;

    // The bottom entry stands for the place before the first token: line 1, position 1. An empty
    // rule reduced there (the empty contents that begin every file) gets that empty span.
    yyvs[0] = nullptr;
    yyls[0] = YYLTYPE{1, 1, 1, 1};

    const bool trace = yydebug != 0;
    const unsigned char* const passes = yy_rule_passes_value;
    static const ChainGotos chainGotos;
    static LookaheadChains lookaheadChains;
    int yytoken = 0;
    // The successor on a nonterminal, with chain rules applied unless every step is traced.
    auto successor = [trace, &yytoken](int below, int lhs) {
        if (trace) return static_cast<int>(yygoto[below][lhs - YYNTOKENS]);
        if (yychar == kEmpty) return chainGotos(below, lhs - YYNTOKENS);
        return lookaheadChains(chainGotos, below, lhs - YYNTOKENS, yytoken);
    };
    // The node count at which the hook is offered the stack next: at the first shift, or never.
    std::int64_t nextOffer = finishedSubtrees != nullptr ? 0 : std::numeric_limits<std::int64_t>::max();
    int yystate = 0;
    int yyn = 0;
    yychar = kEmpty;
    if (trace) std::fprintf(stderr, "Starting parse\n");
    goto yysetstate;

yynewstate:
    ++yyssp;

yysetstate:
    *yyssp = static_cast<short>(yystate);
    if (yyssp >= yyss + kStackDepth - 1) {
        yyerror("parser stack overflow");
        return 2;
    }
    if (trace) std::fprintf(stderr, "Entering state %d\n", yystate);

    if (!yy_needs_lookahead[yystate]) goto yydefault;

    if (yychar == kEmpty) {
        if (trace) std::fprintf(stderr, "Reading a token: ");
        yychar = yylex();
        if (yychar <= 0) yychar = 0;
        yytoken = translate(yychar);
    }
    if (yychar == 0) {
        if (trace) std::fprintf(stderr, "Now at end of input.\n");
    } else {
        if (trace) {
            std::fprintf(stderr, "Next token is ");
            yysymprint(stderr, yytoken, &yylval, &yylloc);
            std::fprintf(stderr, "\n");
        }
    }

    yyn = yyaction[yystate][yytoken];
    if (yyn == 0) goto yydefault;
    if (yyn < 0) {
        yyn = -yyn;
        goto yyreduce;
    }
    if (yyn == YYFINAL) return 0;
    if (trace) std::fprintf(stderr, "Shifting token %s, ", yytname[yytoken]);
    if (treeNodesMade >= nextOffer) nextOffer = finishedSubtrees->offer(yyvs + 1, static_cast<int>(yyvsp - yyvs));
    yychar = kEmpty;
    *++yyvsp = yylval;
    *++yylsp = yylloc;
    yystate = yyn;
    goto yynewstate;

yydefault:
    yyn = yydefact[yystate];
    if (yyn == 0) goto yyerrlab;

yyreduce: {
    const int yylen = yyr2[yyn];
    const int passed = passes[yyn];
    if (passed == 1 && yylen == 1 && !trace) {
        // A chain rule: its one value and its location stay on the stack as they are; only the
        // state changes. Most reductions are of this kind.
        --yyssp;
        yystate = successor(*yyssp, yyr1[yyn]);
        goto yynewstate;
    }
    YYLTYPE span;
    if (yylen > 0) {
        span.start_line = yylsp[1 - yylen].start_line;
        span.start_pos = yylsp[1 - yylen].start_pos;
        span.end_line = yylsp[0].end_line;
        span.end_pos = yylsp[0].end_pos;
    } else {
        // An empty rule: the empty span at the end of the entry below it.
        span.start_line = span.end_line = yylsp[0].end_line;
        span.start_pos = span.end_pos = yylsp[0].end_pos;
    }
    if (trace) yy_reduce_print(yyn);
    treeNode* yyval = passed ? yyvsp[passed - yylen] : yy_reduce_action(yyn, yyvsp + 1 - yylen, span);
    yyvsp -= yylen;
    yyssp -= yylen;
    yylsp -= yylen;
    if (trace) yy_stack_print(yyss, yyssp);
    *++yyvsp = yyval;
    *++yylsp = span;
    yystate = successor(*yyssp, yyr1[yyn]);
    goto yynewstate;
}

yyerrlab:
    yyerror("syntax error");
    // No state shifts the error token, so there is no recovery: pop everything and stop.
    while (yyssp != yyss) {
        if (trace) {
            std::fprintf(stderr, "Error: popping ");
            yysymprint(stderr, yystos[*yyssp], yyvsp, yylsp);
            std::fprintf(stderr, "\n");
        }
        yydestruct(yystos[*yyssp], yyvsp, yylsp);
        --yyvsp;
        --yyssp;
        --yylsp;
        if (trace) yy_stack_print(yyss, yyssp);
    }
    return 1;
}
