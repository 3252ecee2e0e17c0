// The record of the test copy of the parser: the writing rule of each tagged field, by node.
#include "row_tags.h"

#include <array>
#include <cstddef>
#include <unordered_map>

namespace {

using FieldTags = std::array<int, 3>;  // by TaggedField

constexpr std::size_t slot(TaggedField field) { return static_cast<std::size_t>(field); }

// By node address; a reused record starts afresh when its new node is made (rowTagMade).
std::unordered_map<const treeNode*, FieldTags>& tags() {
    static std::unordered_map<const treeNode*, FieldTags> byNode;
    return byNode;
}

}  // namespace

void rowTagMade(const treeNode* node, int rule) {
    FieldTags& fields = tags()[node];
    fields = {};
    fields[slot(TaggedField::Shape)] = rule;
}

void rowTagSet(const treeNode* node, TaggedField field, int rule) { tags()[node][slot(field)] = rule; }

int rowTagOf(const treeNode* node, TaggedField field) {
    const auto found = tags().find(node);
    return found == tags().end() ? 0 : found->second[slot(field)];
}

void rowTagsReset() { tags().clear(); }
