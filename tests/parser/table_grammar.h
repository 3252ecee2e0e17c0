// The grammar file as the test support reads it, for tests that join its rules with the parser's
// generated tables by rule number: they rely on both numbering the rules alike.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "grammar_sentences.h"
#include "parse_run.h"
#include "parser_tables.h"

inline GrammarSentences tableGrammar() { return GrammarSentences(readFile(ALDOR_GRAMMAR_FILE), tokenLexemes()); }

// The grammar was read, and its rules have the numbers and texts that the tables give them.
inline ::testing::AssertionResult numbersRulesAsTheTables(const GrammarSentences& grammar) {
    if (!grammar.ready()) return ::testing::AssertionFailure() << grammar.failure();
    if (grammar.lastRule() != YYNRULES)
        return ::testing::AssertionFailure() << grammar.lastRule() << " rules read, the tables have " << YYNRULES;
    for (int rule = 2; rule <= YYNRULES; ++rule)
        if (grammar.ruleText(rule) != yyrule_text[rule])
            return ::testing::AssertionFailure() << "rule " << rule << " is \"" << grammar.ruleText(rule)
                                                 << "\" in the file, \"" << yyrule_text[rule] << "\" in the tables";
    return ::testing::AssertionSuccess();
}
