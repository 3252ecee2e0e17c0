// The syntax tree record, its node kinds and sub-kinds, and the constructors the parser's actions use.
#pragma once

#include <cstdint>

#include "source_positions.h"

enum TreeNodeKind : int { DeclNode = 0, ExpNode = 1, StmtNode = 2, InfixNode = 3, EncNode = 4, BlockNode = 5, TempNode = 6 };

enum DeclKind : int {
    MacroDecl = 0, ExtendDecl, LocalDecl, FluidDecl, DefaultDecl, DefineDecl, FixDecl, InlineDecl, ImportDecl,
    ExportDecl, FreeDecl
};

enum ExpKind : int { OpExp = 0, ConstExp = 1, IdExp = 2, DocExp = 3 };

enum StmtKind : int {
    IfStmt = 0, TryStmt, ExitStmt, RepeatStmt, SelectStmt, DoStmt, DelayStmt, GenerateStmt, AssertStmt,
    IterateStmt, BreakStmt, ReturnStmt, YieldStmt, ExceptStmt, GotoStmt, NeverStmt, ForStmt, WhileStmt,
    WhereStmt, ToStmt, AlwaysStmt, FinallyStmt, AndStmt, OrStmt, HasStmt, PretendStmt, WithStmt, AddStmt,
    NotStmt, IsntStmt, IsStmt, CaseStmt, ByStmt, ModStmt, QuoStmt, RemStmt
};

enum InfixKind : int { PlainInfix = 0 };

enum EncKind : int { ParenEnc = 0, BracketEnc = 1, QuotedIdsEnc = 2 };

// Sub-kind 2 belongs to no block kind.
enum BlockKind : int { PiledBlock = 0, CurlyBlock = 1, StartBlock = 3, DocumentBlock = 4 };

enum TempKind : int { GroupTemp = 0 };

struct treeNode {
    treeNode* children[3];
    treeNode* next;     // the following line of a documentation list, else null
    yypos_t startPos;   // first byte of the node
    yypos_t endPos;     // just past its last byte
    const char* syntax; // syntax category, a constant text
    int kind;           // a TreeNodeKind
    int subKind;        // a value of the kind's sub-kind enumeration
    union {
        int code;       // OpExp nodes: the token code
        char* text;     // ConstExp, IdExp, DocExp and name nodes: an owned heap copy of the token text
    } token;
};

// The root that the start rule stores; null until then.
extern treeNode* savedTree;

treeNode* newNode();
treeNode* newDeclNode(int subKind);
treeNode* newExpNode(int subKind);
treeNode* newStmtNode(int subKind);
treeNode* newInfixNode(int subKind);
treeNode* newEncNode(int subKind);
treeNode* newBlockNode(int subKind);
treeNode* newTempNode(int subKind);
// A name node that takes over `text` (normally a copyString result); kind and sub-kind stay unset.
treeNode* newName(char* text);
// Releases a name node's record once its text has been moved elsewhere.
void freeName(treeNode* name);
// Gives a node's record back for reuse by the constructors: for a writer that has already taken
// what it needs from a finished subtree (see tree_writer.h). Nothing may point to it any more.
void recycleNode(treeNode* node);
// The number of nodes the constructors have made so far (reused records included).
extern std::int64_t treeNodesMade;
// A heap copy of a NUL-terminated text, or null for null.
char* copyString(const char* text);
// True once a node or a text could not be allocated: the tree the parse leaves is missing parts.
bool treeAllocationFailed();

// Test support: make the next `count`-th allocation of a node or text fail (0 switches it off).
void treeFailAllocationAfter(long count);
// Test and fuzzing support: release every node and text, clear savedTree, any pending injected
// failure and the mark of a failed allocation, as at process start. Every pointer into the old
// tree is dangling afterwards.
void treeResetForTests();
