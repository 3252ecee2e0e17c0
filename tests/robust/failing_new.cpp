// Linked into test builds of the programs: replaces operator new so that one chosen allocation
// fails, to show how a program ends when memory runs out outside the syntax tree.
//   ALDOR_FAIL_NEW_AT=N      the N-th allocation through operator new fails (bad_alloc, or null
//                            for the nothrow forms); the ones before and after succeed;
//   ALDOR_NEW_COUNT_FILE=P   at a normal end, the number of allocations made is written to P.
// The tree's nodes and texts and the scanner's buffers come from malloc and are not counted.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

long allocations = 0;
long failAt = -1;  // -1: not read yet; 0: none fails

bool thisOneFails() {
    if (failAt < 0) {
        const char* text = std::getenv("ALDOR_FAIL_NEW_AT");
        failAt = text == nullptr ? 0 : std::strtol(text, nullptr, 10);
    }
    return ++allocations == failAt;
}

void* allocate(std::size_t size) {
    if (thisOneFails()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size) {
    void* memory = allocate(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

// Writes the count when the program ends normally (by returning from main or by exit).
struct CountAtExit {
    ~CountAtExit() {
        const char* path = std::getenv("ALDOR_NEW_COUNT_FILE");
        if (path == nullptr) return;
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        char digits[32];
        const int length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, allocations).ptr - digits);
        static_cast<void>(write(fd, digits, static_cast<std::size_t>(length)));
        close(fd);
    }
} countAtExit;

}  // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
