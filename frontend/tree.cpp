// Tree node and token text allocation: the constructors, copyString, name nodes and savedTree.
#include "tree.h"

#include <cerrno>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "program_failure.h"
#include "source_positions.h"

treeNode* savedTree = nullptr;
std::int64_t treeNodesMade = 0;

namespace {

// Nodes and texts live until the process ends, so they are carved out of large chunks instead of
// being allocated one by one: no per-allocation header, no freeing (records handed back are reused
// by the constructors instead). Nodes are taken from the low
// end of a chunk and texts from its high end, so neither wastes bytes aligning the other.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// Texts longer than this get an allocation of their own so they do not waste a chunk's tail.
constexpr std::size_t kLargeTextBytes = kChunkBytes / 16;

// Every chunk and every large text starts with a link to the previous one; the chain keeps all
// of them reachable from a global, which is what they are: memory in use until the end.
struct BlockHeader {
    BlockHeader* previous;
};

BlockHeader* chunks = nullptr;
BlockHeader* largeTexts = nullptr;
char* chunkLow = nullptr;   // next free byte for nodes
char* chunkHigh = nullptr;  // one past the last free byte for texts

// Released records (name nodes and recycled nodes), linked through children[0], reused before
// fresh chunk space.
treeNode* freeNodes = nullptr;

// Allocations left until the injected failure; 0 means none is pending.
long failCountdown = 0;

// Set by the first failed allocation and never cleared: the driver reads it after the tree was
// written, to end with a failure status.
bool allocationFailed = false;

void reportOutOfMemory() {
    allocationFailed = true;
    if (std::printf("Out of memory error at line %" PRId64 "\n", line_num) < 0) endOnWriteError(errno);
}

// True when the test switch says that this allocation must fail.
bool injectedFailure() {
    if (failCountdown == 0) return false;
    return --failCountdown == 0;
}

bool startChunk() {
    void* memory = std::malloc(kChunkBytes);
    if (memory == nullptr) return false;
    auto* header = static_cast<BlockHeader*>(memory);
    header->previous = chunks;
    chunks = header;
    chunkLow = static_cast<char*>(memory) + sizeof(BlockHeader);
    chunkHigh = static_cast<char*>(memory) + kChunkBytes;
    return true;
}

std::size_t freeChunkBytes() {
    return chunks == nullptr ? 0 : static_cast<std::size_t>(chunkHigh - chunkLow);
}

void* allocateNodeMemory() {
    static_assert(sizeof(BlockHeader) % alignof(treeNode) == 0 && sizeof(treeNode) % alignof(treeNode) == 0,
                  "node slots stay aligned from the start of a chunk");
    if (freeChunkBytes() < sizeof(treeNode) && !startChunk()) return nullptr;
    void* slot = chunkLow;
    chunkLow += sizeof(treeNode);
    return slot;
}

char* allocateTextMemory(std::size_t bytes) {
    if (bytes > kLargeTextBytes) {
        void* memory = std::malloc(sizeof(BlockHeader) + bytes);
        if (memory == nullptr) return nullptr;
        auto* header = static_cast<BlockHeader*>(memory);
        header->previous = largeTexts;
        largeTexts = header;
        return static_cast<char*>(memory) + sizeof(BlockHeader);
    }
    if (freeChunkBytes() < bytes && !startChunk()) return nullptr;
    chunkHigh -= bytes;
    return chunkHigh;
}

treeNode* newKindNode(int kind, int subKind) {
    treeNode* node = newNode();
    if (node != nullptr) {
        node->kind = kind;
        node->subKind = subKind;
    }
    return node;
}

}  // namespace

treeNode* newNode() {
    void* memory = nullptr;
    if (!injectedFailure()) {
        if (freeNodes != nullptr) {
            memory = freeNodes;
            freeNodes = freeNodes->children[0];
        } else {
            memory = allocateNodeMemory();
        }
    }
    if (memory == nullptr) {
        reportOutOfMemory();
        return nullptr;
    }
    // Every field starts at zero or null so that no reader ever sees an unset value; the token
    // word is cleared through its widest member.
    treeNode* node = new (memory) treeNode{};
    node->token.text = nullptr;
    ++treeNodesMade;
    return node;
}

treeNode* newDeclNode(int subKind) { return newKindNode(DeclNode, subKind); }
treeNode* newExpNode(int subKind) { return newKindNode(ExpNode, subKind); }
treeNode* newStmtNode(int subKind) { return newKindNode(StmtNode, subKind); }
treeNode* newInfixNode(int subKind) { return newKindNode(InfixNode, subKind); }
treeNode* newEncNode(int subKind) { return newKindNode(EncNode, subKind); }
treeNode* newBlockNode(int subKind) { return newKindNode(BlockNode, subKind); }
treeNode* newTempNode(int subKind) { return newKindNode(TempNode, subKind); }

treeNode* newName(char* text) {
    treeNode* node = newNode();
    if (node != nullptr) node->token.text = text;
    return node;
}

void freeName(treeNode* name) { recycleNode(name); }

void recycleNode(treeNode* node) {
    if (node == nullptr) return;
    node->children[0] = freeNodes;
    freeNodes = node;
}

char* copyString(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t bytes = std::strlen(text) + 1;
    char* copy = injectedFailure() ? nullptr : allocateTextMemory(bytes);
    if (copy == nullptr) {
        reportOutOfMemory();
        return nullptr;
    }
    std::memcpy(copy, text, bytes);
    return copy;
}

bool treeAllocationFailed() { return allocationFailed; }

void treeFailAllocationAfter(long count) { failCountdown = count < 0 ? 0 : count; }

void treeResetForTests() {
    for (BlockHeader* list : {chunks, largeTexts}) {
        while (list != nullptr) {
            BlockHeader* previous = list->previous;
            std::free(list);
            list = previous;
        }
    }
    chunks = nullptr;
    largeTexts = nullptr;
    chunkLow = nullptr;
    chunkHigh = nullptr;
    freeNodes = nullptr;
    treeNodesMade = 0;
    failCountdown = 0;
    allocationFailed = false;
    savedTree = nullptr;
}
