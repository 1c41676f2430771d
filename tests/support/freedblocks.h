#pragma once
// The program's one allocator pool as its tests read it: how many freed
// blocks wait in it unsorted, blocks freed between blocks still held, and a
// case run in a child of its test program whose allocator is set up as the
// program's (testmain does it when asked).

#include <QString>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

// Whether the program's blocks come from the C library's pool, which the
// cases that count its unsorted blocks read; with jemalloc linked in they
// come from there.
#if defined(__GLIBC__) && !defined(RODO_JEMALLOC)
#define RODO_TEST_LIBC_POOL 1
#endif

namespace test {

// The bytes of the blocks the calling thread holds as the allocator counts
// them; across a step of this thread alone, how much it took or gave back.
std::size_t bytesInUse();

// Whether a sanitizer's allocator takes the C library's place.
bool sanitizedAllocator();

// Whether this process is a child started by failureWithTheProgramsAllocator.
bool withTheProgramsAllocator();

// Runs the case `name` of this program in a child process whose allocator
// is set up as the program's; the child's output when it did not pass.
QString failureWithTheProgramsAllocator(const QString& name);

// A case that reads the pool as the program sets it up is two cases: one
// that runs the other, `name`, in a child of this program whose allocator
// is set up as the program's, and fails with the child's output when it
// does not pass; and `name`, which runs only there. Both are skipped under
// a sanitizer, whose allocator takes the program's place; a case that reads
// what only the C library's pool tells skips with jemalloc too.
void runInAChildWithTheProgramsAllocator(const char* name);
// Whether the calling case runs in such a child (else it skips).
bool inAChildWithTheProgramsAllocator();

#if defined(RODO_TEST_LIBC_POOL)
// How many freed blocks the pool of the program's first thread holds
// unsorted, as the C library reports it. Reading the report asks for no
// memory: any request could sort the blocks it counts.
class UnsortedBlocks {
public:
    UnsortedBlocks();
    ~UnsortedBlocks();
    UnsortedBlocks(const UnsortedBlocks&) = delete;
    UnsortedBlocks& operator=(const UnsortedBlocks&) = delete;
    long long count();

private:
    std::vector<char> m_text;
    std::FILE* m_report;
};

// Every other one of many blocks freed by the thread that makes it, the
// rest held until it goes: the freed ones cannot merge with their neighbours.
struct Scattered {
    static constexpr int kBlocks = 200000;
    std::vector<void*> blocks;
    Scattered();
    ~Scattered();
};

// Fewer than one request of any thread sorts at once: below it, what is
// left unsorted costs a request no more than its usual.
constexpr long long kOneRequestSorts = 10000;

// The blocks left unsorted once they fall below what one request sorts, or
// after a long while; asks for no memory meanwhile.
long long unsortedAfterAWhile(UnsortedBlocks& unsorted);
#endif

} // namespace test
