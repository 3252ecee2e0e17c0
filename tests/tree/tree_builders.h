// Test support: build syntax trees by hand with the tree's own constructors.
#pragma once

#include <initializer_list>

#include "tree.h"

// A node of `kind` and `subKind` whose children are the given nodes, in order (null allowed, at
// most three).
inline treeNode* makeNode(int kind, int subKind, std::initializer_list<treeNode*> children = {}) {
    treeNode* node = newNode();
    node->kind = kind;
    node->subKind = subKind;
    int i = 0;
    for (treeNode* child : children) node->children[i++] = child;
    return node;
}

// An expression leaf holding a copy of `text` (ConstExp, IdExp or DocExp).
inline treeNode* makeTextLeaf(int expKind, const char* text) {
    treeNode* node = makeNode(ExpNode, expKind);
    node->token.text = copyString(text);
    return node;
}

// An OpExp node holding `code`, with the given operands.
inline treeNode* makeOp(int code, std::initializer_list<treeNode*> children = {}) {
    treeNode* node = makeNode(ExpNode, OpExp, children);
    node->token.code = code;
    return node;
}

// Links the nodes into a `next` chain and returns the first.
inline treeNode* chain(std::initializer_list<treeNode*> nodes) {
    treeNode* previous = nullptr;
    for (treeNode* node : nodes) {
        if (previous != nullptr) previous->next = node;
        previous = node;
    }
    return *nodes.begin();
}
