// Which grammar rule's action last wrote a node's kind, its token and its syntax, the fields whose
// lines and categories the tree writers print. Only the test copy of the parser (built with
// ALDOR_ROW_TAGS) records it, for the check that every rule's work reaches some expected output;
// in the programs the calls compile to nothing.
#pragma once

#include "tree.h"

// The printed fields, by the writes that set them.
enum class TaggedField : unsigned char {
    Shape,   // kind and sub-kind: the dump's label
    Token,   // the token code or text: the dump's operator, identifier, literal and documentation lines
    Syntax,  // the syntax category: the overlay's aldor-syntax
};

#ifdef ALDOR_ROW_TAGS
// The rule's action made `node`: it wrote the kind and sub-kind, and the record's earlier tags, if
// it is a reused one, no longer hold.
void rowTagMade(const treeNode* node, int rule);
void rowTagSet(const treeNode* node, TaggedField field, int rule);
// The rule that last wrote `field` of `node`, or 0 when no action did.
int rowTagOf(const treeNode* node, TaggedField field);
// Forgets every tag: for use with treeResetForTests, after which node records are reused.
void rowTagsReset();
#else
inline void rowTagMade(const treeNode*, int) {}
inline void rowTagSet(const treeNode*, TaggedField, int) {}
inline int rowTagOf(const treeNode*, TaggedField) { return 0; }
#endif
