// The tree-building actions of the grammar rules, as tables grouped by what the actions do.
//
// Each row names its rule by the rule's text ("left: right side"), which is looked up in the
// generated parser tables at compile time: a row that names no rule, or a rule without exactly one
// row, does not compile.
//
// After an allocation failure (reported by the constructors) a node can be missing: the actions
// then yield null where that node would have stood and never write through it, and the parse goes
// on; the writers skip null links.
//
// Each write of a node's kind, token or syntax is followed by a row tag (row_tags.h): the test copy
// of the parser records which rule wrote them, and in the programs the tags compile to nothing.
#include <array>
#include <string_view>

#include "parser.h"
#include "parser_tables.h"
#include "row_tags.h"
#include "token_codes.h"

namespace {

// Selects the branch of yy_reduce_action that runs for a rule. Values are numbered from 1, like
// the symbols on the rule's right side, while the array that carries them starts at 0, so value 2
// is values[1].
enum class Act : unsigned char {
    // Stays first so that a default Action counts as unclaimed: addRows uses it to detect a second
    // row for a rule, and buildActions to detect a rule without a row.
    Unset,
    Pass,         // yields value `from` (1 unless stated) unchanged
    Null,         // an empty rule that yields null
    Make,         // a new node of kind/subKind with children from the values; stamped unless `unstamped`
    MakeText,     // a new node holding a copy of the last token's text
    Relabel,      // stamps value 1 and sets its syntax
    TakeOver,     // value 2 (an operator node) becomes the parent of values 1 and 3, stamped
    Prefix,       // value 1 (an operator node) takes value 2 as child 0
    Postfix,      // value 2 (an operator node) takes value 1 as child 0
    DeclPart,     // value 2 is written into child 0 of value 1
    Name,         // a name node around a copy of the last token's text
    DocList,      // a documentation line: the name node's text, linked to the following lines
    // Differs from Fold in what it tests: only an empty value 1 avoids the group here, while Fold
    // returns the other value when either one is null.
    Contents,     // the last item of curly contents: grouped with the items before it, if any
    Fold,         // items ended by ";" folded from the left
    Item,         // an item with its pre- and post-documentation
    Start,        // the root, stored in savedTree
};

// One rule's action as plain data. The helpers below and some rows fill it with positional brace
// lists, so the order of the fields is part of its interface: a field inserted in the middle
// shifts the meaning of each later initialiser.
struct Action {
    Act act = Act::Unset;
    int kind = 0;
    int subKind = 0;
    const char* syntax = nullptr;
    // For "anyStatement: IF commaItem THEN binding_AS" the list {2, 4} puts the condition,
    // values[1], into child 0 and the branch, values[3], into child 1. The third entry stays 0, so
    // child 2 stays null.
    std::array<signed char, 3> children{};  // value numbers (1-based) for children 0..2; 0 = none
    int token = 0;                          // OpExp nodes: the token code
    // When set, makeNode leaves the positions at zero and the syntax null, and a Relabel row of a
    // rule further up has to supply them.
    bool unstamped = false;
    // Read for Pass only. The curly_Labelled row is the one that passes value 2, to step over its
    // opening brace.
    int from = 1;
};

// Ties an action to its rule by text, so rules can be renumbered in the grammar without touching
// the rows. The text has to equal the yyrule_text entry character for character; an empty rule
// ends right after its colon, as in "sigOp:".
struct Row {
    std::string_view rule;
    Action action;
};

using C = std::array<signed char, 3>;

// Leaves unstamped and from at their defaults, so a row built here gets its span and syntax at
// once. The token matters only for ExpNode with OpExp, since makeNode ignores it for other kinds.
constexpr Action make(int kind, int subKind, const char* syntax, C children, int token = 0) {
    return {Act::Make, kind, subKind, syntax, children, token};
}
// The pair ExpNode and OpExp is what makes makeNode store the token code. Without children the
// result is a leaf, which a later TakeOver, Prefix or Postfix action can give its operands.
constexpr Action op(int token, const char* syntax, C children = {}) {
    return make(ExpNode, OpExp, syntax, children, token);
}
// A statement is identified by its sub-kind alone: makeNode writes no token for it, so the token
// word keeps the null that newNode put there.
constexpr Action stmt(int subKind, const char* syntax, C children = {}) {
    return make(StmtNode, subKind, syntax, children);
}
// For rules that group unconditionally. Where the need for a group depends on which values are
// null, the Contents, Fold and Item actions call newGroup instead.
constexpr Action group(const char* syntax, C children) { return make(TempNode, GroupTemp, syntax, children); }
// The source value is the last field of Action, so the fields before it are spelled out with their
// neutral values just to reach it.
constexpr Action pass(int from = 1) { return {Act::Pass, 0, 0, nullptr, {}, 0, false, from}; }
// For actions whose use of the values is fixed in yy_reduce_action and needs no child list. The
// syntax stays null for those that neither relabel a node nor make one with a syntax of its own.
constexpr Action simple(Act act, const char* syntax = nullptr) { return {act, 0, 0, syntax}; }

// ---- start, sequences, labels, declarations ----------------------------------------------------

constexpr Row kPassRows[] = {
    {"expression: labelled", pass()},
    {"expression: expression SEMI", pass()},  // a trailing ";" adds nothing
    {"labelled: comma", pass()},
    {"labelled: declaration", pass()},
    {"fromPartOpt: fromPart", pass()},
    {"infixedCL: infixed", pass()},
    {"sigOp: sig", pass()},
    {"sig: declBinding", pass()},
    {"sig: block", pass()},
    {"comma: commaItem", pass()},
    {"commaItem: binding_AS", pass()},
    {"declBinding: bindingR_IED_AS", pass()},
    {"infixedExprsDecl: infixedExprs", pass()},
    {"infixedExprs: infixedExpr", pass()},
    {"bindingR_IED_AS: infixedExprsDecl", pass()},
    {"binding_AS: bindingL_Infixed_AS", pass()},
    {"binding_BS: bindingL_Infixed_BS", pass()},
    {"binding_Collection: bindingL_Infixed_Collection", pass()},
    {"bindingL_Infixed_AS: anyStatement", pass()},
    {"bindingL_Infixed_Collection: collection", pass()},
    {"bindingL_Infixed_BS: balStatement", pass()},
    {"anyStatement: flow_as", pass()},
    {"balStatement: flow_bs", pass()},
    {"flow_as: collection", pass()},
    {"flow_bs: collection", pass()},
    {"cases: binding_Collection", pass()},
    {"casesOpt: binding_Collection", pass()},
    // iterators and expression levels
    {"collection: infixed", pass()},
    {"iterators: iterators1", pass()},
    {"iterators1: iterator", pass()},
    {"infixed: infixedExpr", pass()},
    {"infixedExpr: e11_OP", pass()},
    {"infixedExpr: e3", pass()},
    {"e3: e4", pass()},
    {"e4: e5", pass()},
    {"e5: e6", pass()},
    {"e6: e7", pass()},
    {"e7: e8", pass()},
    {"e8: e9", pass()},
    {"e9: e11_e12", pass()},
    {"e11_OP: op", pass()},
    {"e11_e12: e12", pass()},
    {"type: e11_e12", pass()},
    {"e12: e13", pass()},
    {"e13: e14", pass()},
    {"qualTail: leftJuxtaposed", pass()},
    {"opQualTail: molecule", pass()},
    {"e14: e15", pass()},
    {"e15: application", pass()},
    {"op: arrowOp", pass()},
    {"op: latticeOp", pass()},
    {"op: relationOp", pass()},
    {"op: seqOp", pass()},
    {"op: plusOp", pass()},
    {"op: quotientOp", pass()},
    {"op: timesOp", pass()},
    {"op: powerOp", pass()},
    {"nakedOp: arrowTok", pass()},
    {"nakedOp: latticeTok", pass()},
    {"nakedOp: relationTok", pass()},
    {"nakedOp: seqTok", pass()},
    {"nakedOp: plusTok", pass()},
    {"nakedOp: quotientTok", pass()},
    {"nakedOp: timesTok", pass()},
    {"nakedOp: powerTok", pass()},
    {"arrowOp: arrowTok", pass()},
    {"latticeOp: latticeTok", pass()},
    {"relationOp: relationTok", pass()},
    {"seqOp: seqTok", pass()},
    {"plusOp: plusTok", pass()},
    {"quotientOp: quotientTok", pass()},
    {"timesOp: timesTok", pass()},
    {"powerOp: powerTok", pass()},
    // juxtapositions, molecules, blocks, documentation
    {"application: rightJuxtaposed", pass()},
    {"rightJuxtaposed: jRight_Mol", pass()},
    {"leftJuxtaposed: jLeft_Mol", pass()},
    {"jRight_Mol: jLeft_Mol", pass()},
    {"jRight_Atom: jLeft_Atom", pass()},
    {"jLeft_Mol: molecule", pass()},
    {"jLeft_Atom: atom", pass()},
    {"molecule: atom", pass()},
    {"molecule: enclosure", pass()},
    {"declMolecule: application", pass()},
    {"declMolecule: block", pass()},
    {"blockMolecule: atom", pass()},
    {"blockMolecule: enclosure", pass()},
    {"blockMolecule: block", pass()},
    {"blockEnclosure: enclosure", pass()},
    {"blockEnclosure: block", pass()},
    {"block: piled_Expression", pass()},
    {"block: curly_Labelled", pass()},
    {"names: name", pass()},
    {"atom: id", pass()},
    {"atom: literal", pass()},
    {"name: nakedOp", pass()},
    {"preDocument: preDocumentList", pass()},
    {"postDocument: postDocumentList", pass()},
    {"pileContents_Expression: doc_Expression", pass()},
    {"curlyContentsList_Labelled: curlyContent1_Labelled", pass()},
    // the braces are not part of the block's span
    {"curly_Labelled: LBRACE curlyContents_Labelled RBRACE", pass(2)},
};

// The null becomes an ordinary value of the enclosing rule. In "declaration: EXPORT sigOp" with
// nothing after the keyword, child 0 is simply null. The actions cannot tell this null from one
// left by a failed allocation and treat both alike.
constexpr Row kEmptyRows[] = {
    {"fromPartOpt:", simple(Act::Null)},
    {"sigOp:", simple(Act::Null)},
    {"genBound:", simple(Act::Null)},
    {"casesOpt:", simple(Act::Null)},
    {"finalPart_BS:", simple(Act::Null)},
    {"finalPart_AS:", simple(Act::Null)},
    {"declMolecule:", simple(Act::Null)},
    {"preDocumentList:", simple(Act::Null)},
    {"postDocumentList:", simple(Act::Null)},
    {"curlyContent1_Labelled:", simple(Act::Null)},
};

// Value 1 is the keyword, so the children start at value 2. Slots are fixed: an IMPORT without a
// sig but with a from part has a null child 0 and the from part in child 1. The three EXPORT rules
// share one sub-kind, and child 1 tells them apart: null, a ToStmt node, or an operator node with
// the FROM code. LocalDecl and FluidDecl occur under two syntax texts, "declaration" and "forLHS".
constexpr Row kDeclarationRows[] = {
    {"declaration: MACRO sig", make(DeclNode, MacroDecl, "declaration", {2})},
    {"declaration: EXTEND sig", make(DeclNode, ExtendDecl, "declaration", {2})},
    {"declaration: LOCAL sig", make(DeclNode, LocalDecl, "declaration", {2})},
    {"declaration: FLUID sig", make(DeclNode, FluidDecl, "declaration", {2})},
    {"declaration: DEFAULT sig", make(DeclNode, DefaultDecl, "declaration", {2})},
    {"declaration: DEFINE sig", make(DeclNode, DefineDecl, "declaration", {2})},
    {"declaration: FIX sig", make(DeclNode, FixDecl, "declaration", {2})},
    {"declaration: INLINE sigOp fromPartOpt", make(DeclNode, InlineDecl, "declaration", {2, 3})},
    {"declaration: IMPORT sigOp fromPartOpt", make(DeclNode, ImportDecl, "declaration", {2, 3})},
    {"declaration: EXPORT sigOp", make(DeclNode, ExportDecl, "declaration", {2})},
    {"declaration: EXPORT sigOp toPart", make(DeclNode, ExportDecl, "declaration", {2, 3})},
    {"declaration: EXPORT sigOp fromPart", make(DeclNode, ExportDecl, "declaration", {2, 3})},
    {"forLHS: FREE infixed", make(DeclNode, FreeDecl, "forLHS", {2})},
    {"forLHS: LOCAL infixed", make(DeclNode, LocalDecl, "forLHS", {2})},
    {"forLHS: FLUID infixed", make(DeclNode, FluidDecl, "forLHS", {2})},
};

// ---- operator leaves and operator nodes with operands -------------------------------------------

constexpr Row kOperatorRows[] = {
    {"labelled: ATSIGN atom labelled", op(ATSIGN, "label", {2, 3})},
    {"labelled: ATSIGN atom", op(ATSIGN, "label", {2})},
    {"fromPart: FROM infixedCL", op(FROM, "fromPart", {2})},
    {"declPart: COLON type", op(COLON, "declPart", {2})},
    {"declPart: COLON_STAR type", op(COLON_STAR, "declPart", {2})},
    {"zem_Binding_Symbol: IS_ASSIGNED", op(IS_ASSIGNED, "zem_Binding_Symbol")},
    {"zem_Binding_Symbol: VERY_EQUAL", op(VERY_EQUAL, "zem_Binding_Symbol")},
    {"zem_Binding_Symbol: MACRO_IS", op(MACRO_IS, "zem_Binding_Symbol")},
    {"zem_Binding_Symbol: FUN_ARROW", op(FUN_ARROW, "zem_Binding_Symbol")},
    {"suchThatPart: BAR infixed", op(BAR, "suchThatPart", {2})},
    {"e11_OP: e11_OP DCOLON e12", op(DCOLON, "e11_OP", {1, 3})},
    {"e11_OP: e11_OP ATSIGN e12", op(ATSIGN, "e11_OP", {1, 3})},
    {"e11_e12: e11_e12 DCOLON e12", op(DCOLON, "e11_e12", {1, 3})},
    {"e11_e12: e11_e12 ATSIGN e12", op(ATSIGN, "e11_e12", {1, 3})},
    {"e13: e14 DOLLAR qualTail", op(DOLLAR, "e13", {1, 3})},
    {"qualTail: leftJuxtaposed DOLLAR qualTail", op(DOLLAR, "qualTail", {1, 3})},
    {"opQualTail: molecule DOLLAR opQualTail", op(DOLLAR, "opQualTail", {1, 3})},
    // an operator qualified by "$": child 0 the operator's own node, child 1 the qualifier
    {"arrowOp: arrowTok DOLLAR opQualTail", op(DOLLAR, "arrowOp", {1, 3})},
    {"latticeOp: latticeTok DOLLAR opQualTail", op(DOLLAR, "latticeOp", {1, 3})},
    {"relationOp: relationTok DOLLAR opQualTail", op(DOLLAR, "relationOp", {1, 3})},
    {"seqOp: seqTok DOLLAR opQualTail", op(DOLLAR, "seqOp", {1, 3})},
    {"plusOp: plusTok DOLLAR opQualTail", op(DOLLAR, "plusOp", {1, 3})},
    {"quotientOp: quotientTok DOLLAR opQualTail", op(DOLLAR, "quotientOp", {1, 3})},
    {"timesOp: timesTok DOLLAR opQualTail", op(DOLLAR, "timesOp", {1, 3})},
    {"powerOp: powerTok DOLLAR opQualTail", op(DOLLAR, "powerOp", {1, 3})},
    {"jLeft_Mol: jLeft_Mol DOT blockMolecule", op(DOT, "jLeft_Mol", {1, 3})},
    {"jLeft_Atom: jLeft_Atom DOT blockMolecule", op(DOT, "jLeft_Atom", {1, 3})},
    {"id: POUND", op(POUND, "id")},
    {"id: TILDE", op(TILDE, "id")},
};

// One node per operator token; operators written as words get statement nodes of their own.
constexpr Row kOperatorTokenRows[] = {
    {"arrowTok: GETS", op(GETS, "arrowTok")},
    {"arrowTok: TO_SYMBOL", op(TO_SYMBOL, "arrowTok")},
    {"latticeTok: JOIN", op(JOIN, "latticeTok")},
    {"latticeTok: MEET", op(MEET, "latticeTok")},
    {"relationTok: ISNT", stmt(IsntStmt, "relationTok")},
    {"relationTok: IS", stmt(IsStmt, "relationTok")},
    {"relationTok: CASE", stmt(CaseStmt, "relationTok")},
    {"relationTok: VERY_LESS", op(VERY_LESS, "relationTok")},
    {"relationTok: VERY_GREATER", op(VERY_GREATER, "relationTok")},
    {"relationTok: LESSTHAN", op(LESSTHAN, "relationTok")},
    {"relationTok: LESSEQ", op(LESSEQ, "relationTok")},
    {"relationTok: EQUALS", op(EQUALS, "relationTok")},
    {"relationTok: GREATEREQ", op(GREATEREQ, "relationTok")},
    {"relationTok: GREATERTHAN", op(GREATERTHAN, "relationTok")},
    {"relationTok: UNEQUALS", op(UNEQUALS, "relationTok")},
    {"relationTok: CARETEQUALS", op(CARETEQUALS, "relationTok")},
    {"seqTok: BY", stmt(ByStmt, "seqTok")},
    {"seqTok: DOTDOT", op(DOTDOT, "seqTok")},
    {"plusTok: PLUS", op(PLUS, "plusTok")},
    {"plusTok: MINUS", op(MINUS, "plusTok")},
    {"plusTok: PLUSMINUS", op(PLUSMINUS, "plusTok")},
    {"quotientTok: MOD", stmt(ModStmt, "quotientTok")},
    {"quotientTok: QUO", stmt(QuoStmt, "quotientTok")},
    {"quotientTok: REM", stmt(RemStmt, "quotientTok")},
    {"timesTok: TIMES", op(TIMES, "timesTok")},
    {"timesTok: DIVIDE", op(DIVIDE, "timesTok")},
    {"timesTok: SETMINUS", op(SETMINUS, "timesTok")},
    {"powerTok: CARET", op(CARET, "powerTok")},
    {"powerTok: STARSTAR", op(STARSTAR, "powerTok")},
};

// An operator between two operands becomes their parent, widened to the whole expression; the
// binding rules do the same with the binding symbol's leaf.
constexpr Row kTakeOverRows[] = {
    {"bindingR_IED_AS: infixedExprsDecl zem_Binding_Symbol binding_AS", simple(Act::TakeOver, "bindingR_IED_AS")},
    {"bindingL_Infixed_AS: infixed zem_Binding_Symbol binding_AS", simple(Act::TakeOver, "bindingL_Infixed_AS")},
    {"bindingL_Infixed_Collection: infixed zem_Binding_Symbol binding_Collection",
     simple(Act::TakeOver, "bindingL_Infixed_Collection")},
    {"bindingL_Infixed_BS: infixed zem_Binding_Symbol binding_BS", simple(Act::TakeOver, "bindingL_Infixed_BS")},
    {"e3: e3 latticeOp e4", simple(Act::TakeOver, "e3")},
    {"e4: e4 relationOp e5", simple(Act::TakeOver, "e4")},
    {"e5: e5 seqOp e6", simple(Act::TakeOver, "e5")},
    {"e6: e6 plusOp e7", simple(Act::TakeOver, "e6")},
    {"e7: e7 quotientOp e8", simple(Act::TakeOver, "e7")},
    {"e8: e8 timesOp e9", simple(Act::TakeOver, "e8")},
    {"e9: e11_e12 powerOp e9", simple(Act::TakeOver, "e9")},
    {"e12: e13 arrowOp e12", simple(Act::TakeOver, "e12")},
};

// An operator before or after one operand takes it as child 0 and keeps its own span and syntax.
constexpr Row kOneOperandRows[] = {
    {"e4: relationOp e5", simple(Act::Prefix)},
    {"e6: plusOp e7", simple(Act::Prefix)},
    {"e5: e5 seqOp", simple(Act::Postfix)},
    {"infixedExprsDecl: infixedExprs declPart", simple(Act::DeclPart)},
};

// ---- statements ---------------------------------------------------------------------------------

constexpr Row kStatementRows[] = {
    {"toPart: TO infixed", stmt(ToStmt, "toPart", {2})},
    {"commaItem: binding_AS WHERE commaItem", stmt(WhereStmt, "commaItem", {1, 3})},
    {"anyStatement: IF commaItem THEN binding_AS", stmt(IfStmt, "anyStatement", {2, 4})},
    {"genBound: TO commaItem OF", stmt(ToStmt, "genBound", {2})},
    {"alwaysPart_AS: ALWAYS binding_AS", stmt(AlwaysStmt, "alwaysPart_AS", {2})},
    {"alwaysPart_BS: ALWAYS binding_BS", stmt(AlwaysStmt, "alwaysPart_BS", {2})},
    {"finalPart_BS: FINALLY binding_BS", stmt(FinallyStmt, "finalPart_BS", {2})},
    {"finalPart_AS: FINALLY binding_AS", stmt(FinallyStmt, "finalPart_AS", {2})},
    {"iterator: FOR forLHS IN infixed", stmt(ForStmt, "iterator", {2, 4})},
    {"iterator: FOR forLHS IN infixed suchThatPart", stmt(ForStmt, "iterator", {2, 4, 5})},
    {"iterator: WHILE infixed", stmt(WhileStmt, "iterator", {2})},
    {"e3: e3 AND e4", stmt(AndStmt, "e3", {1, 3})},
    {"e3: e3 OR e4", stmt(OrStmt, "e3", {1, 3})},
    {"e4: e4 HAS e5", stmt(HasStmt, "e4", {1, 3})},
    {"e11_OP: e11_OP PRETEND e12", stmt(PretendStmt, "e11_OP", {1, 3})},
    {"e11_e12: e11_e12 PRETEND e12", stmt(PretendStmt, "e11_e12", {1, 3})},
    {"e14: e14 EXCEPT e15", stmt(ExceptStmt, "e14", {1, 3})},
    {"e14: WITH declMolecule", stmt(WithStmt, "e14", {2})},
    {"e14: e14 WITH declMolecule", stmt(WithStmt, "e14", {1, 3})},
    {"e14: ADD declMolecule", stmt(AddStmt, "e14", {2})},
    {"e14: e14 ADD declMolecule", stmt(AddStmt, "e14", {1, 3})},
    {"jRight_Mol: NOT jRight_Atom", stmt(NotStmt, "jRight_Mol", {2})},
    {"jRight_Atom: NOT jRight_Atom", stmt(NotStmt, "jRight_Atom", {2})},
    {"jLeft_Mol: NOT blockEnclosure", stmt(NotStmt, "jLeft_Mol", {2})},
    {"jLeft_Atom: NOT blockEnclosure", stmt(NotStmt, "jLeft_Atom", {2})},
};

// The keyword statements; each flow_as rule has a flow_bs twin with the same children.
#define FLOW(rhs_as, rhs_bs, subKind, ...)                           \
    {"flow_as: " rhs_as, stmt(subKind, "flow_as", {__VA_ARGS__})},   \
    {                                                                \
        "flow_bs: " rhs_bs, stmt(subKind, "flow_bs", {__VA_ARGS__})  \
    }
// Each FLOW line yields two rows, and the numbers after the sub-kind are value numbers, so both
// right sides must have their operands at the same places. A lone 0 means no children. "IF
// commaItem THEN binding_BS ELSE binding_AS" with 2, 4, 6 stores condition, first branch and
// second branch; the IF without ELSE is in kStatementRows and leaves child 2 null. Child 2 of a
// TryStmt is a FinallyStmt node, an AlwaysStmt node, or null when the final part is empty.
constexpr Row kFlowRows[] = {
    FLOW("IF commaItem THEN binding_BS ELSE binding_AS", "IF commaItem THEN binding_BS ELSE binding_BS", IfStmt, 2, 4, 6),
    FLOW("collection EXIT binding_AS", "collection EXIT binding_BS", ExitStmt, 1, 3),
    FLOW("iterators REPEAT binding_AS", "iterators REPEAT binding_BS", RepeatStmt, 1, 3),
    FLOW("TRY binding_AS CATCH casesOpt finalPart_AS", "TRY binding_AS CATCH casesOpt finalPart_BS", TryStmt, 2, 4, 5),
    FLOW("TRY binding_AS CATCH casesOpt alwaysPart_AS", "TRY binding_AS CATCH casesOpt alwaysPart_BS", TryStmt, 2, 4, 5),
    FLOW("SELECT binding_AS IN cases", "SELECT binding_AS IN cases", SelectStmt, 2, 4),
    FLOW("DO binding_AS", "DO binding_BS", DoStmt, 2),
    FLOW("DELAY binding_AS", "DELAY binding_BS", DelayStmt, 2),
    FLOW("GENERATE genBound binding_AS", "GENERATE genBound binding_BS", GenerateStmt, 2, 3),
    FLOW("ASSERT binding_AS", "ASSERT binding_BS", AssertStmt, 2),
    FLOW("ITERATE", "ITERATE", IterateStmt, 0),
    FLOW("ITERATE name", "ITERATE name", IterateStmt, 2),
    FLOW("BREAK", "BREAK", BreakStmt, 0),
    FLOW("BREAK name", "BREAK name", BreakStmt, 2),
    FLOW("RETURN", "RETURN", ReturnStmt, 0),
    FLOW("RETURN collection", "RETURN collection", ReturnStmt, 2),
    FLOW("YIELD binding_AS", "YIELD binding_BS", YieldStmt, 2),
    FLOW("EXCEPT binding_AS", "EXCEPT binding_BS", ExceptStmt, 2),
    FLOW("GOTO id", "GOTO id", GotoStmt, 2),
    FLOW("NEVER", "NEVER", NeverStmt, 0),
};
#undef FLOW

// ---- groupings, relabelling, enclosures, blocks, texts ------------------------------------------

// Grouping nodes, which neither writer prints; their children stand in their place.
constexpr Row kGroupRows[] = {
    {"expression: expression SEMI labelled", group("exp", {1, 3})},
    {"infixedCL: infixedCL COMMA infixed", group("infixedCL", {1, 3})},
    {"comma: commaItem COMMA comma", group("comma", {1, 3})},
    {"infixedExprs: infixedExpr COMMA infixedExprs", group("infixedExprs", {1, 3})},
    {"collection: infixed iterators", group("collection", {1, 2})},
    {"iterators1: iterators1 iterator", group("iterators1", {1, 2})},
    {"infixed: infixedExpr declPart", group("infixed", {1, 2})},
    {"jRight_Mol: jLeft_Mol jRight_Atom", group("jRight_Mol", {1, 2})},
    {"jRight_Atom: jLeft_Atom jRight_Atom", group("jRight_Atom", {1, 2})},
    {"jLeft_Mol: jLeft_Mol blockEnclosure", group("jLeft_Mol", {1, 2})},
    {"jLeft_Atom: jLeft_Atom blockEnclosure", group("jLeft_Atom", {1, 2})},
    {"names: name COMMA names", group("names", {1, 3})},
    {"pileContents_Expression: pileContents_Expression BACKSET doc_Expression", group("pileContents_Expression", {1, 3})},
    {"curlyContentA_Labelled: curlyContentB_Labelled SEMI postDocument", group("curlyContentA_Labelled", {1, 3})},
};

// These rows change an existing node in place and create none: span and syntax are overwritten,
// while kind, token and children stay. A piled block first labelled "piled_Expression" therefore
// ends up as "infixed" once "infixed: block" is reduced, so a node's syntax names the last rule
// that stamped it, not the one that made it.
constexpr Row kRelabelRows[] = {
    {"forLHS: infixed", simple(Act::Relabel, "forLHS")},
    {"infixed: block", simple(Act::Relabel, "infixed")},
    // enclosures get their span and syntax one level up
    {"enclosure: parened", simple(Act::Relabel, "enclosure")},
    {"enclosure: bracketed", simple(Act::Relabel, "enclosure")},
    {"enclosure: quotedIds", simple(Act::Relabel, "enclosure")},
};

// Builds the row for a bracketing pair with a null syntax, because the "enclosure:" rows of
// kRelabelRows write both the syntax and the span when the next rule up is reduced.
constexpr Action enclosure(int subKind, C children) {
    Action a = make(EncNode, subKind, nullptr, children);
    // Set afterwards because make has no parameter for it. Without it, makeNode would stamp the
    // node with the inner rule's span and a null syntax.
    a.unstamped = true;
    return a;
}

// The delimiters are the first and last values, so the content, if there is any, is value 2. An
// empty pair still produces a node, with no children, which keeps "()" visible in the tree.
constexpr Row kEnclosureRows[] = {
    {"parened: LPAREN RPAREN", enclosure(ParenEnc, {})},
    {"parened: LPAREN expression RPAREN", enclosure(ParenEnc, {2})},
    {"bracketed: LBRACK RBRACK", enclosure(BracketEnc, {})},
    {"bracketed: LBRACK expression RBRACK", enclosure(BracketEnc, {2})},
    {"quotedIds: SQUOTE SQUOTE", enclosure(QuotedIdsEnc, {})},
    {"quotedIds: SQUOTE names SQUOTE", enclosure(QuotedIdsEnc, {2})},
};

// The rule curlyContents_Labelled serves both the braces and the start rule, so the root
// StartBlock has a CurlyBlock as child 0, even for empty input, where that block's own child 0 is
// null. A DocumentBlock is made whether or not there is documentation, with the expression in
// child 1. Its syntax text "literal" is also that of constants, so a reader has to look at the
// kind to tell them apart.
constexpr Row kBlockRows[] = {
    {"start: curlyContents_Labelled", {Act::Start, BlockNode, StartBlock, "start", {1}}},
    {"doc_Expression: preDocument expression postDocument", make(BlockNode, DocumentBlock, "literal", {1, 2, 3})},
    {"piled_Expression: SETTAB pileContents_Expression BACKTAB", make(BlockNode, PiledBlock, "piled_Expression", {2})},
    {"curlyContents_Labelled: curlyContentsList_Labelled", make(BlockNode, CurlyBlock, "curlyContents_Labelled", {1})},
    {"curlyContentsList_Labelled: curlyContent1_Labelled curlyContentB_Labelled",
     simple(Act::Contents, "curlyContentsList")},
    {"curlyContent1_Labelled: curlyContent1_Labelled curlyContentA_Labelled", simple(Act::Fold, "curlyContent1_Labelled")},
    {"curlyContentB_Labelled: preDocument labelled postDocument", simple(Act::Item, "curlyContentB_Labelled")},
};

// The rules "@1:" and "@2:" are actions in the middle of the documentation rules and run right
// after the PREDOC or POSTDOC token. The text has to be copied there: the lists are
// right-recursive, so a list rule is reduced only after its later lines were read, when
// tokenString no longer holds the text of this line.
constexpr Row kTextRows[] = {
    {"id: ID", {Act::MakeText, ExpNode, IdExp, "id"}},
    {"name: ID", {Act::MakeText, ExpNode, IdExp, "name"}},
    {"literal: INT", {Act::MakeText, ExpNode, ConstExp, "literal"}},
    {"literal: FLOAT", {Act::MakeText, ExpNode, ConstExp, "literal"}},
    {"literal: STRING", {Act::MakeText, ExpNode, ConstExp, "literal"}},
    {"@1:", simple(Act::Name)},
    {"@2:", simple(Act::Name)},
    {"preDocumentList: PREDOC @1 preDocumentList", simple(Act::DocList, "preDocumentList")},
    {"postDocumentList: POSTDOC @2 postDocumentList", simple(Act::DocList, "postDocumentList")},
};

// ---- the dispatch table -------------------------------------------------------------------------

constexpr int ruleNumber(std::string_view text) {
    // Rules are numbered from 1, so entry 0 of the tables indexed by rule belongs to no rule. The
    // linear search runs while compiling and costs the program nothing.
    for (int r = 1; r <= YYNRULES; ++r)
        if (yyrule_text[r] == text) return r;
    // Reaching a throw during constant evaluation is a compile error, so the message shows up in
    // the diagnostics and is never thrown at run time.
    throw "an action row names a rule that the grammar does not have";
}

// N is deduced from the row table, so a table can grow or shrink without a count to maintain.
template <std::size_t N>
constexpr void addRows(std::array<Action, YYNRULES + 1>& table, const Row (&rows)[N]) {
    for (const Row& row : rows) {
        const int r = ruleNumber(row.rule);
        // Rejecting a claimed slot means no row can silently replace another, and it makes the
        // order in which the tables are added irrelevant.
        if (table[r].act != Act::Unset) throw "a rule has two action rows";
        table[r] = row.action;
    }
}

// Turns the grouped rows into one table indexed directly by rule number, hence the size of
// YYNRULES + 1. Being consteval, it can run only in the compiler, which is what makes its throws
// and those of its helpers compile errors.
consteval std::array<Action, YYNRULES + 1> buildActions() {
    std::array<Action, YYNRULES + 1> table{};
    // A new row table takes effect only when it is added here. If it is forgotten, its rules stay
    // Unset and the loop below stops the build.
    addRows(table, kPassRows);
    addRows(table, kEmptyRows);
    addRows(table, kDeclarationRows);
    addRows(table, kOperatorRows);
    addRows(table, kOperatorTokenRows);
    addRows(table, kTakeOverRows);
    addRows(table, kOneOperandRows);
    addRows(table, kStatementRows);
    addRows(table, kFlowRows);
    addRows(table, kGroupRows);
    addRows(table, kRelabelRows);
    addRows(table, kEnclosureRows);
    addRows(table, kBlockRows);
    addRows(table, kTextRows);
    // Starts at 2, so rule 1 is allowed to have no row; its entry then stays Unset and
    // yy_reduce_action would yield null for it.
    for (int r = 2; r <= YYNRULES; ++r)
        if (table[r].act == Act::Unset) throw "a grammar rule has no action row";
    return table;
}

// Indexed by yy_reduce_action without a range check, so a rule number must lie between 0 and
// YYNRULES.
constexpr std::array<Action, YYNRULES + 1> kActions = buildActions();

// Replaces the old span instead of merging with it, so the caller has to pass the full span
// wanted. The node must not be null; callers test it first.
void stamp(treeNode* node, const YYLTYPE& span) {
    node->startPos = span.start_pos;
    node->endPos = span.end_pos;
}

// Maps the kind stored in a row to the matching constructor. TempNode has no case of its own and
// shares the default, so a new node kind needs a case here or its rows would produce TempNode
// records.
treeNode* newKindNode(int kind, int subKind) {
    switch (kind) {
    case DeclNode: return newDeclNode(subKind);
    case ExpNode: return newExpNode(subKind);
    case StmtNode: return newStmtNode(subKind);
    case InfixNode: return newInfixNode(subKind);
    case EncNode: return newEncNode(subKind);
    case BlockNode: return newBlockNode(subKind);
    default: return newTempNode(subKind);
    }
}

// A grouping node over up to three values, stamped with the span.
treeNode* newGroup(int rule, const char* syntax, const YYLTYPE& span, treeNode* a, treeNode* b,
                   treeNode* c = nullptr) {
    // The node is taken first, and if that fails the group yields null and its parts are not
    // linked anywhere.
    treeNode* node = newTempNode(GroupTemp);
    if (!node) return nullptr;
    rowTagMade(node, rule);
    stamp(node, span);
    node->syntax = syntax;
    rowTagSet(node, TaggedField::Syntax, rule);
    // Null parts are stored as they come, so the position keeps its meaning: in a group made by
    // Item, child 0 is the documentation before, child 1 the item and child 2 the documentation
    // after, whichever of them is null.
    node->children[0] = a;
    node->children[1] = b;
    node->children[2] = c;
    return node;
}

// Carries out a Make or Start row. The values are the rule's right side in order, keywords and
// punctuation included, and the node links to the chosen ones without copying them.
treeNode* makeNode(int rule, const Action& a, treeNode* const* values, const YYLTYPE& span) {
    treeNode* node = newKindNode(a.kind, a.subKind);
    if (!node) return nullptr;
    rowTagMade(node, rule);
    // An enclosure node skips this and keeps the zero positions and null syntax from newNode until
    // it is relabelled.
    if (!a.unstamped) {
        stamp(node, span);
        node->syntax = a.syntax;
        rowTagSet(node, TaggedField::Syntax, rule);
    }
    // The token word is a union of a code and a text pointer. The code is written for operator
    // nodes only, so that in any other node the word stays a null text and not a number read as a
    // pointer.
    if (a.kind == ExpNode && a.subKind == OpExp) {
        node->token.code = a.token;
        rowTagSet(node, TaggedField::Token, rule);
    }
    // An entry of 0 leaves the null that newNode stored. For "e3: e3 AND e4" the list {1, 3} gives
    // children[0] = values[0] and children[1] = values[2], stepping over the keyword. A chosen
    // value may itself be null and is linked as such.
    for (int i = 0; i < 3; ++i)
        if (a.children[i]) node->children[i] = values[a.children[i] - 1];
    return node;
}

// Derives a compact summary from kActions, so the two cannot disagree: a Pass rule gets its value
// number and any other rule gets 0. "expression: labelled" gives 1, the curly_Labelled rule 2 and
// "declaration: MACRO sig" 0. Since 0 means not a Pass rule, value numbers have to start at 1.
consteval std::array<unsigned char, YYNRULES + 1> buildPassedValues() {
    std::array<unsigned char, YYNRULES + 1> passed{};
    for (int r = 1; r <= YYNRULES; ++r)
        if (kActions[r].act == Act::Pass) passed[r] = static_cast<unsigned char>(kActions[r].from);
    return passed;
}

// A separate constant, so that the pointer below refers to storage that lasts for the whole run.
constexpr std::array<unsigned char, YYNRULES + 1> kPassedValues = buildPassedValues();

}  // namespace

// For a rule whose entry n is not 0, values[n - 1] is exactly what yy_reduce_action would return,
// so whoever reads the table can take that value without the call. A const variable at namespace
// scope has internal linkage unless it was declared extern before, so its declaration has to come
// first.
const unsigned char* const yy_rule_passes_value = kPassedValues.data();

// Yields the tree value of the rule's left side. Nodes among the values are linked or changed in
// place, never duplicated, so each value should be used up by a single reduction. The span is what
// a stamped node receives; Pass, Null, Prefix, Postfix and Name ignore it.
treeNode* yy_reduce_action(int rule, treeNode* const* values, const YYLTYPE& span) {
    const Action& a = kActions[rule];
    switch (a.act) {
    case Act::Pass:
        return values[a.from - 1];
    // Null and Unset read no values, which matters for an empty rule that has none.
    case Act::Null:
    case Act::Unset:
        return nullptr;
    case Act::Make:
        return makeNode(rule, a, values, span);
    // The root is published through savedTree as well as returned. If its node cannot be
    // allocated, savedTree becomes null, even if an earlier parse had set it.
    case Act::Start:
        savedTree = makeNode(rule, a, values, span);
        return savedTree;
    // The node is made before the text, so a failed node copies nothing. If only the copy fails,
    // the node stays in the tree with a null text.
    case Act::MakeText: {
        treeNode* node = newKindNode(a.kind, a.subKind);
        if (!node) return nullptr;
        rowTagMade(node, rule);
        stamp(node, span);
        node->syntax = a.syntax;
        rowTagSet(node, TaggedField::Syntax, rule);
        node->token.text = copyString(tokenString);
        rowTagSet(node, TaggedField::Token, rule);
        return node;
    }
    // Returns the same node, so whoever already links to it sees the new span and syntax too.
    case Act::Relabel:
        if (values[0]) {
            stamp(values[0], span);
            values[0]->syntax = a.syntax;
            rowTagSet(values[0], TaggedField::Syntax, rule);
        }
        return values[0];
    // For a + b the values are a, the PLUS leaf and b. The leaf becomes the parent with a in child
    // 0 and b in child 1, its span grows to the whole sum and its syntax changes from "plusTok" to
    // "e6", while its token code stays. No new node is needed. If the operator node is null, both
    // operands are dropped with it.
    case Act::TakeOver: {
        treeNode* node = values[1];
        if (!node) return nullptr;
        stamp(node, span);
        node->syntax = a.syntax;
        rowTagSet(node, TaggedField::Syntax, rule);
        node->children[0] = values[0];
        node->children[1] = values[2];
        return node;
    }
    // For -x the MINUS leaf gets x as child 0 and child 1 stays null, which is how a reader tells
    // it from the form with two operands. The span still covers the operator alone.
    case Act::Prefix:
        if (values[0]) values[0]->children[0] = values[1];
        return values[0];
    // Gives the same shape as Prefix, with the operand in child 0 even though it stands before the
    // operator. The rows use it for seqOp and use Prefix for relationOp and plusOp, so the
    // operator shows which side the operand was on.
    case Act::Postfix:
        if (values[1]) values[1]->children[0] = values[0];
        return values[1];
    case Act::DeclPart:
        if (values[0]) values[0]->children[0] = values[1];
        return values[0];
    // The node only carries the text from the middle of a documentation rule to its end, where
    // DocList takes the text over and releases the record. A failed copy still yields a node, with
    // a null text.
    case Act::Name: {
        treeNode* name = newName(copyString(tokenString));
        if (name) rowTagSet(name, TaggedField::Token, rule);
        return name;
    }
    case Act::DocList: {
        treeNode* name = values[1];
        treeNode* node = newExpNode(DocExp);
        if (!node) return nullptr;  // the name node stays allocated, unreachable
        rowTagMade(node, rule);
        stamp(node, span);
        node->syntax = a.syntax;
        rowTagSet(node, TaggedField::Syntax, rule);
        node->token.text = name ? name->token.text : nullptr;
        // the text is the one that the name's rule copied
        if (name) rowTagSet(node, TaggedField::Token, rowTagOf(name, TaggedField::Token));
        node->next = values[2];
        // Released last, because freeName puts the record on the free list, where the next
        // constructor call may take and clear it. The text pointer and the row tag have to be read
        // before that. The text itself is separate memory and now belongs to the new node.
        if (name) freeName(name);
        return node;
    }
    // Value 1 is null when no item ended by ";" came before, and then the last item stands alone
    // without a group. Value 2 is not tested, so a null there simply becomes a null child 1.
    case Act::Contents:
        if (!values[0]) return values[1];
        return newGroup(rule, a.syntax, span, values[0], values[1]);
    // The list starts from an empty rule, so the first step sees a null value 1 and returns the
    // item itself. With items A, B and C the results are A, then group(A, B), then group(group(A,
    // B), C). The nesting grows on the child 0 side by one level per item, so a recursive walk of
    // long contents goes equally deep.
    case Act::Fold:
        if (!values[0]) return values[1];
        if (!values[1]) return values[0];
        return newGroup(rule, a.syntax, span, values[0], values[1]);
    // A part that stands alone is returned without a group, and if all three are null the first
    // test returns null. Two or more parts get a group with fixed slots: an item with
    // documentation only before it has that in child 0, itself in child 1 and null in child 2.
    case Act::Item:
        if (!values[0] && !values[1]) return values[2];
        if (!values[0] && !values[2]) return values[1];
        if (!values[1] && !values[2]) return values[0];
        return newGroup(rule, a.syntax, span, values[0], values[1], values[2]);
    }
    // Each enumerator of Act returns inside the switch, so this line only satisfies the compiler.
    // Leaving out a default case lets compilers that check enum switches warn when a new Act has
    // no branch.
    return nullptr;
}
