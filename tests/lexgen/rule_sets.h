// The two compiled rule sets under test, with their rules files parsed again for the oracle.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "lex_tables.h"
#include "rules_file.h"

extern const yy_rule_tables parsing_lex_tables;
extern const yy_rule_tables highlighter_lex_tables;
extern const yy_lex_action parsing_lex_tables_actions[];
extern const yy_lex_action highlighter_lex_tables_actions[];

struct RuleSet {
    const char* name;
    const yy_rule_tables& tables;
    const yy_lex_action* actions;
    const char* rulesPath;  // set by CMake
};

inline const RuleSet kParsing{"parsing", parsing_lex_tables, parsing_lex_tables_actions, PARSING_RULES_FILE};
inline const RuleSet kHighlighter{"highlighter", highlighter_lex_tables, highlighter_lex_tables_actions,
                                  HIGHLIGHTER_RULES_FILE};

// Names the instances of tests that run over both rule sets.
inline std::string ruleSetName(const testing::TestParamInfo<const RuleSet*>& param) { return param.param->name; }

// The parsed rules of a set, read once.
inline const lexgen::RulesFile& parsedRules(const RuleSet& set) {
    static const lexgen::RulesFile parsing = lexgen::readRulesFile(kParsing.rulesPath);
    static const lexgen::RulesFile highlighter = lexgen::readRulesFile(kHighlighter.rulesPath);
    return &set == &kHighlighter ? highlighter : parsing;
}
