// The runs of finished subtrees: recording them as the parser goes, and reading them back.
//
// Runs are byte strings in a list of 1 MiB chunks, addressed by offsets counted over all chunks.
// A record is a tag followed by its numbers, each an unsigned LEB128 varint:
//   tag 0: a run recorded earlier, given by its start offset and its length;
//   tag 1: the run goes on at the start of the next chunk;
//   tag 2 + n: a node with syntax text n, the difference of its start from the previous node's
//              start in the same run, and its end minus its start (both zigzag-coded, so that any
//              64-bit positions round-trip exactly).
#include "frozen_runs.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "tree_walk.h"

FrozenRunRecorder frozenRunRecorder;

namespace {

constexpr std::int64_t kDefaultInterval = 4096;
std::int64_t interval = kDefaultInterval;

// The syntax text of run nodes: its address tells them from the grouping nodes of the actions.
constexpr char kRunSyntax[] = "recorded run";

enum Tag : std::uint64_t { kEarlierRun = 0, kNextChunk = 1, kFirstSyntax = 2 };

constexpr int kChunkShift = 20;
constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkShift;
// Room for the longest record (a tag and two numbers of ten bytes each) and a tag 1 after it.
constexpr std::size_t kRecordRoom = 3 * 10 + 1;

std::vector<std::unique_ptr<unsigned char[]>> chunks;
std::size_t used = 0;  // bytes written into the last chunk
// Chunks allocated ahead: an offer is only taken up when the room for all it can record is there,
// so that a failed allocation never leaves a subtree half recorded.
std::vector<std::unique_ptr<unsigned char[]>> spare;
long chunksUntilFailure = 0;  // test switch: the chunk allocation that fails; 0 means none

std::int64_t nodesAtLastOffer = 0;

std::uint64_t offsetOfNext() {
    return chunks.empty() ? 0 : (static_cast<std::uint64_t>(chunks.size() - 1) << kChunkShift) | used;
}

unsigned char* byteAt(std::uint64_t offset) {
    return chunks[static_cast<std::size_t>(offset >> kChunkShift)].get() + (offset & (kChunkBytes - 1));
}

// Makes sure that `records` more records fit into the last chunk and the spare ones, and that the
// chunk list can take up every spare chunk without growing. Throws when memory runs out.
bool reserveRecords(std::uint64_t records) {
    const std::uint64_t perChunk = kChunkBytes / kRecordRoom;
    std::uint64_t room = (chunks.empty() ? 0 : (kChunkBytes - used) / kRecordRoom) + spare.size() * perChunk;
    while (room < records) {
        if (chunksUntilFailure != 0 && --chunksUntilFailure == 0) return false;
        std::unique_ptr<unsigned char[]> chunk(new (std::nothrow) unsigned char[kChunkBytes]);
        if (chunk == nullptr) return false;
        spare.push_back(std::move(chunk));
        room += perChunk;
    }
    chunks.reserve(chunks.size() + spare.size());
    return true;
}

// Where the next record goes, with room for it; moves on to a spare chunk when the last one is
// full (reserveRecords has provided it).
unsigned char* recordSpace() {
    if (chunks.empty() || kChunkBytes - used < kRecordRoom) {
        if (!chunks.empty()) chunks.back()[used] = kNextChunk;
        // Not reached while the reservation holds; still, never read past the spare list.
        if (spare.empty()) spare.push_back(std::make_unique_for_overwrite<unsigned char[]>(kChunkBytes));
        chunks.push_back(std::move(spare.back()));
        spare.pop_back();
        used = 0;
    }
    return chunks.back().get() + used;
}

unsigned char* putVarint(unsigned char* out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<unsigned char>(value);
    return out;
}

const unsigned char* getVarint(const unsigned char* in, std::uint64_t& value) {
    value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *in++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80 || shift >= 63) return in;
    }
}

// Differences are taken modulo 2^64, so no subtraction can overflow; zigzag keeps small negative
// differences short.
std::uint64_t zigzag(std::uint64_t difference) {
    return (difference << 1) ^ (0 - (difference >> 63));
}
std::uint64_t unzigzag(std::uint64_t coded) { return (coded >> 1) ^ (0 - (coded & 1)); }

// The syntax texts seen so far, numbered in order of appearance, and a hash table from their
// addresses to their numbers. The texts are the actions' constants, so there are a few dozen.
class SyntaxTable {
public:
    std::uint64_t number(const char* syntax) {
        if (slots_.empty()) slots_.assign(256, 0);
        for (std::size_t slot = hash(syntax);; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::uint32_t entry = slots_[slot];
            if (entry == 0) break;
            if (texts_[entry - 1].syntax == syntax) return entry - 1;
        }
        texts_.push_back({syntax == nullptr ? "" : syntax, syntax == nullptr ? 0 : std::strlen(syntax)});
        if (2 * texts_.size() > slots_.size()) rebuild(2 * slots_.size());
        else insert(syntax, static_cast<std::uint32_t>(texts_.size()));
        return texts_.size() - 1;
    }
    const FrozenNode& text(std::uint64_t number) const { return texts_[static_cast<std::size_t>(number)].node; }
    // Room for `count` more texts, so that numbering them allocates nothing.
    void makeRoom(std::size_t count) {
        texts_.reserve(texts_.size() + count);
        std::size_t size = slots_.empty() ? 256 : slots_.size();
        while (2 * (texts_.size() + count) > size) size *= 2;
        if (size != slots_.size()) rebuild(size);
    }
    void clear() {
        texts_.clear();
        slots_.clear();
    }

private:
    struct Text {
        Text(const char* text, std::size_t length) : syntax(text), node{text, length, 0, 0} {}
        const char* syntax;  // the address as the nodes hold it (null included)
        FrozenNode node;     // the text to print and its length
    };
    std::size_t hash(const char* syntax) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(syntax) * 0x9E3779B97F4A7C15u) >> 40) &
               (slots_.size() - 1);
    }
    void insert(const char* syntax, std::uint32_t entry) {
        std::size_t slot = hash(syntax);
        while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = entry;
    }
    void rebuild(std::size_t size) {
        slots_.assign(size, 0);
        for (std::size_t i = 0; i < texts_.size(); ++i) insert(texts_[i].syntax, static_cast<std::uint32_t>(i + 1));
    }
    std::vector<Text> texts_;
    std::vector<std::uint32_t> slots_;
};

SyntaxTable syntaxes;

// The nodes that freeze() has still to record, kept between calls so that it never allocates.
std::vector<treeNode*> pending;

// The new syntax texts that one offer can meet without allocating. The actions use fewer than
// twenty texts in all, so after the first offer none is new; one more than this would allocate
// while recording, and a failure there would end the program (see program_failure.h).
constexpr std::size_t kSyntaxRoom = 64;

// Records the subtree under `root` (its children and its `next` chain, in the writer's order),
// recycles its nodes, and turns `root` itself into the run node.
void freeze(treeNode* root) {
    const std::uint64_t begin = offsetOfNext();
    std::uint64_t previousStart = 0;
    pending.push_back(root);
    while (!pending.empty()) {
        treeNode* node = pending.back();
        pending.pop_back();
        unsigned char* out = recordSpace();
        if (isFrozenRun(*node)) {
            out = putVarint(out, kEarlierRun);
            out = putVarint(out, static_cast<std::uint64_t>(node->startPos));
            out = putVarint(out, static_cast<std::uint64_t>(node->endPos - node->startPos));
        } else if (node->kind != TempNode) {
            const auto start = static_cast<std::uint64_t>(node->startPos);
            out = putVarint(out, kFirstSyntax + syntaxes.number(node->syntax));
            out = putVarint(out, zigzag(start - previousStart));
            out = putVarint(out, zigzag(static_cast<std::uint64_t>(node->endPos) - start));
            previousStart = start;
        }
        used = static_cast<std::size_t>(out - chunks.back().get());
        // The writer's order, so that the run replays as the walk would have visited the nodes.
        pushFollowers(*node, [](treeNode* follower, int) { pending.push_back(follower); });
        if (node != root) recycleNode(node);
    }
    const std::uint64_t end = offsetOfNext();
    *root = treeNode{};
    root->kind = TempNode;
    root->subKind = GroupTemp;
    root->syntax = kRunSyntax;
    root->startPos = static_cast<std::int64_t>(begin);
    root->endPos = static_cast<std::int64_t>(end);
}

std::int64_t nextOffer() { return treeNodesMade + (interval - 1); }

// Takes everything that recording up to `records` records can need, so that a subtree is never
// left half recorded: the chunks, the pending stack (each entry makes at most one record) and room
// in the syntax table. False when memory runs out.
bool reserveForRecording(std::uint64_t records) {
    try {
        if (!reserveRecords(records)) return false;
        pending.reserve(static_cast<std::size_t>(records));
        syntaxes.makeRoom(kSyntaxRoom);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

bool isFrozenRun(const treeNode& node) { return node.kind == TempNode && node.syntax == kRunSyntax; }

std::int64_t FrozenRunRecorder::offer(treeNode* const* values, int count) {
    if (interval == 0) return std::numeric_limits<std::int64_t>::max();
    // What this offer can record: the nodes made since the last one, the values of then that may
    // have become children since, and the runs below both.
    // (After the tree was reset the count starts again from 0.)
    const std::int64_t fresh = treeNodesMade >= nodesAtLastOffer ? treeNodesMade - nodesAtLastOffer : treeNodesMade;
    nodesAtLastOffer = treeNodesMade;
    const std::uint64_t most = 4 * (static_cast<std::uint64_t>(fresh) + kParserStackDepth);
    if (!reserveForRecording(most)) {
        // Out of memory for runs: the tree stays whole from here on, as the writer can print it.
        return std::numeric_limits<std::int64_t>::max();
    }
    for (int v = 0; v < count; ++v) {
        treeNode* value = values[v];
        if (value == nullptr) continue;
        for (treeNode* child : value->children)
            if (child != nullptr && !isFrozenRun(*child)) freeze(child);
    }
    return nextOffer();
}

FrozenNode syntaxText(const char* syntax) { return syntaxes.text(syntaxes.number(syntax)); }

FrozenRunReader::FrozenRunReader(const treeNode& run) {
    cursors_.push_back({static_cast<std::uint64_t>(run.startPos), static_cast<std::uint64_t>(run.endPos), 0});
}

bool FrozenRunReader::next(FrozenNode& node) {
    while (!cursors_.empty()) {
        Cursor& cursor = cursors_.back();
        if (cursor.at == cursor.end) {
            cursors_.pop_back();
            continue;
        }
        const unsigned char* in = byteAt(cursor.at);
        std::uint64_t tag = 0;
        in = getVarint(in, tag);
        if (tag == kNextChunk) {
            cursor.at = ((cursor.at >> kChunkShift) + 1) << kChunkShift;
            continue;
        }
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        in = getVarint(getVarint(in, first), second);
        cursor.at += static_cast<std::uint64_t>(in - byteAt(cursor.at));
        if (tag == kEarlierRun) {
            cursors_.push_back({first, first + second, 0});
            continue;
        }
        node = syntaxes.text(tag - kFirstSyntax);
        const std::uint64_t start = static_cast<std::uint64_t>(cursor.previousStart) + unzigzag(first);
        node.startPos = static_cast<std::int64_t>(start);
        node.endPos = static_cast<std::int64_t>(start + unzigzag(second));
        cursor.previousStart = node.startPos;
        return true;
    }
    return false;
}

void frozenRunsSetIntervalForTests(std::int64_t newInterval) { interval = newInterval < 0 ? 0 : newInterval; }

void frozenRunsFailChunkAllocationAfter(long count) { chunksUntilFailure = count < 0 ? 0 : count; }

void frozenRunsResetForTests() {
    chunks.clear();
    spare.clear();
    pending.clear();
    used = 0;
    chunksUntilFailure = 0;
    nodesAtLastOffer = 0;
    syntaxes.clear();
    interval = kDefaultInterval;
}
