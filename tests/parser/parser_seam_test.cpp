// The parser's side of the seam to the tree writers, with no writer linked: when it offers its
// value stack to a hook, what it offers, and that what lies below an offered value stays as it was
// until the end of the parse.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "grammar_sentences.h"
#include "parse_run.h"
#include "tree_walk.h"

namespace fs = std::filesystem;

namespace {

bool sameRecord(const treeNode& a, const treeNode& b) {
    return std::memcmp(a.children, b.children, sizeof a.children) == 0 && a.next == b.next &&
           a.startPos == b.startPos && a.endPos == b.endPos && a.syntax == b.syntax && a.kind == b.kind &&
           a.subKind == b.subKind && std::memcmp(&a.token, &b.token, sizeof a.token) == 0;
}

// Watches every offer: when it comes (the node count), what it holds, and a copy of every node
// below the offered values, to compare with the tree at the end. Changes nothing.
class WatchingHook final : public FinishedSubtreeHook {
public:
    explicit WatchingHook(std::int64_t interval) : interval_(interval) {}

    std::int64_t offer(treeNode* const* values, int count) override {
        offeredAt.push_back(treeNodesMade);
        if (count < 0 || count >= kParserStackDepth) ++badCounts;
        if (savedTree != nullptr) ++offersAfterTheRoot;
        yypos_t lastStart = std::numeric_limits<yypos_t>::min();
        for (int v = 0; v < count; ++v) {
            const treeNode* value = values[v];
            if (value == nullptr) continue;
            // Bottom first: the values stand in the order of their text (the name nodes of
            // documentation lines carry no positions).
            const bool stamped = value->startPos != 0 || value->endPos != 0;
            if (stamped && value->startPos < lastStart) ++outOfOrder;
            if (stamped) lastStart = value->startPos;
            for (const treeNode* child : value->children) remember(child);
            remember(value->next);
        }
        return treeNodesMade + interval_;
    }

    std::vector<std::int64_t> offeredAt;
    int badCounts = 0;
    int offersAfterTheRoot = 0;
    int outOfOrder = 0;
    std::unordered_map<const treeNode*, treeNode> below;  // every node below a value, as first seen

private:
    void remember(const treeNode* top) {
        std::vector<const treeNode*> pending;
        if (top != nullptr) pending.push_back(top);
        while (!pending.empty()) {
            const treeNode* node = pending.back();
            pending.pop_back();
            // A node seen at an earlier offer was final then: its copy stays the first one.
            if (!below.emplace(node, *node).second) continue;
            pushFollowers(*node, [&](treeNode* follower, int) { pending.push_back(follower); });
        }
    }

    std::int64_t interval_;
};

struct WatchedParse {
    std::string out;
    treeNode* root = nullptr;
};

WatchedParse parseWatched(const std::string& input, FinishedSubtreeHook* hook) {
    resetParsingScanner();
    savedTree = nullptr;
    YY_BUFFER_STATE buffer = yy_scan_bytes(input.data(), static_cast<int>(input.size()));
    WatchedParse parse;
    parse.out = captureOutput([&] { yyparse(hook); }).out;
    parse.root = savedTree;
    yy_delete_buffer(buffer);
    return parse;
}

// The nodes of the final tree with the number of links to each.
std::unordered_map<const treeNode*, int> linksInto(const treeNode* root) {
    std::unordered_map<const treeNode*, int> links;
    std::vector<const treeNode*> pending;
    if (root != nullptr) pending.push_back(root);
    std::unordered_set<const treeNode*> walked;
    while (!pending.empty()) {
        const treeNode* node = pending.back();
        pending.pop_back();
        if (!walked.insert(node).second) continue;
        pushFollowers(*node, [&](treeNode* follower, int) {
            ++links[follower];
            pending.push_back(follower);
        });
    }
    return links;
}

std::vector<std::string> fixtureInputs() {
    std::vector<std::string> inputs;
    for (const fs::path& input : filesNamed(fs::path(ALDOR_E2E_DIR), "input.as")) inputs.push_back(readFile(input));
    for (std::string& sentence : fixedSentences(ALDOR_GRAMMAR_FILE)) inputs.push_back(std::move(sentence));
    std::string items;
    for (int i = 0; i < 3000; ++i) items += "f(a) == { a := b + c; }; ++ doc\n";
    inputs.push_back(items);
    return inputs;
}

}  // namespace

// Every fixture and the sentences of the grammar (which with the fixtures reduce every rule a file
// can reach), offered at every shift: what lies below an offered value is never written again
// and never linked twice, and the offers come bottom first, before the root is stored.
TEST(ParserSeam, WhatLiesBelowAnOfferedValueIsFinal) {
    const std::vector<std::string> inputs = fixtureInputs();
    ASSERT_GT(inputs.size(), 2000u);
    std::size_t offers = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i) + ":\n" + inputs[i].substr(0, 200));
        WatchingHook hook(0);
        const WatchedParse parse = parseWatched(inputs[i], &hook);
        offers += hook.offeredAt.size();
        EXPECT_EQ(hook.badCounts, 0);
        EXPECT_EQ(hook.offersAfterTheRoot, 0);
        EXPECT_EQ(hook.outOfOrder, 0);
        int changed = 0;
        for (const auto& [node, copy] : hook.below) changed += sameRecord(*node, copy) ? 0 : 1;
        EXPECT_EQ(changed, 0) << "nodes below an offered value were written later";
        for (const auto& [node, count] : linksInto(parse.root)) {
            ASSERT_EQ(count, 1) << "a node is linked " << count << " times";
        }
        treeResetForTests();
    }
    EXPECT_GT(offers, inputs.size());
}

// The hook's answer is the node count for the next offer: the parser offers at the first shift
// where the count has reached it, and the tree and messages are those of a parse without a hook.
TEST(ParserSeam, OffersFollowTheCountTheHookAsksFor) {
    const std::string input = fixtureInputs().back();
    WatchingHook everyShift(0);
    const WatchedParse whole = parseWatched(input, &everyShift);
    const std::vector<std::int64_t> atShifts = everyShift.offeredAt;
    treeResetForTests();
    ASSERT_GT(atShifts.size(), 1000u);
    for (const std::int64_t interval : {1, 7, 4096}) {
        SCOPED_TRACE("interval " + std::to_string(interval));
        std::vector<std::int64_t> expected;
        std::int64_t next = 0;
        for (const std::int64_t made : atShifts) {
            if (made < next) continue;
            expected.push_back(made);
            next = made + interval;
        }
        WatchingHook hook(interval);
        const WatchedParse parse = parseWatched(input, &hook);
        EXPECT_EQ(hook.offeredAt, expected);
        EXPECT_EQ(parse.out, whole.out);
        treeResetForTests();
    }
    const WatchedParse noHook = parseWatched(input, nullptr);
    EXPECT_EQ(noHook.out, whole.out);
    EXPECT_NE(noHook.root, nullptr);
    treeResetForTests();
}
