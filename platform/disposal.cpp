#include "platform/disposal.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

// Whether the blocks come from the C library's pool; not with jemalloc
// linked in, nor under a sanitizer, whose allocator is its own.
#if defined(__GLIBC__) && !defined(RODO_JEMALLOC) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
#define RODO_LIBC_POOL 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#undef RODO_LIBC_POOL
#endif
#endif
#endif

#if defined(RODO_JEMALLOC)
// jemalloc reads its settings from this before the first block is given.
// One pool (arena) for every thread, as with the C library's below: a
// block one thread frees is reused by any other, so that a sheet built on
// a worker from the window's copy of the list, or freed on the disposal
// thread, does not leave its memory to a thread that never asks for it
// again. Each size has its own lock within the pool and each thread keeps
// a few small blocks of its own, so the window seldom waits for a worker's
// frees, and a freed block is put back in place at once: no thread sorts
// what another freed, so the sorting below is left out. Pages freed stay
// with the pool for a few hundred milliseconds and are then given back to
// the system by the pool's own thread, not by a thread the user waits
// for; kept a second, the sheets of a 200,000-row list built one after
// another held 1.9-2.0 GB at their peak, against 1.85 GB.
extern "C" {
__attribute__((visibility("default"))) const char* malloc_conf =
    "narenas:1,background_thread:true,dirty_decay_ms:300,muzzy_decay_ms:0";
}
#endif

namespace platform {

namespace {

// The thread starts with the first object handed over and finishes what it
// holds before the program ends. The blocks an object frees are sorted
// while it is freed (FreedMemorySorting): the window, turning a page of
// another sheet meanwhile, would otherwise sort them at its next request,
// seconds of its processor time while a 200,000-row sheet goes.
class Disposer {
public:
    ~Disposer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(std::function<void()> drop)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(drop));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::function<void()> drop = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            giveWayToTheWindow();
            {
                const FreedMemorySorting sorting;
                drop();
                drop = nullptr;
            }
            sortFreedMemory();
            lock.lock();
            m_busy = false;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_queue;
    bool m_busy = false;
    bool m_ending = false;
    std::thread m_thread;
};

Disposer& disposer()
{
    static Disposer instance;
    return instance;
}

// Whether the window is at work, and until when a freeing thread waits
// for it. Never destroyed: the disposal thread may still ask as the
// program ends.
struct WindowWork {
    std::mutex mutex;
    std::condition_variable ended;
    int held = 0;
    std::chrono::steady_clock::time_point until;
    // Slices being freed (FreeingSlice), and their end.
    std::condition_variable sliceEnded;
    int slicing = 0;
};

// How deep the calling thread is in slices it frees: only the outermost
// counts.
thread_local int t_sliceDepth = 0;

WindowWork& windowWork()
{
    static WindowWork* const instance = new WindowWork;
    return *instance;
}

} // namespace

WindowAtWork::WindowAtWork()
{
    constexpr auto kLongestWait = std::chrono::milliseconds(200);
    // A slice and the sorting of what it freed take a few milliseconds,
    // longer on a busy machine.
    constexpr auto kLongestSliceWait = std::chrono::milliseconds(50);
    WindowWork& work = windowWork();
    std::unique_lock lock(work.mutex);
    if (work.held++ > 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    work.until = now + kLongestWait;
    // No slice begins now; those under way end first, unless this thread
    // frees one itself.
    if (t_sliceDepth == 0)
        work.sliceEnded.wait_until(lock, now + kLongestSliceWait, [&work] { return work.slicing == 0; });
}

WindowAtWork::~WindowAtWork()
{
    WindowWork& work = windowWork();
    {
        const std::lock_guard lock(work.mutex);
        --work.held;
    }
    work.ended.notify_all();
}

void giveWayToTheWindow()
{
    WindowWork& work = windowWork();
    std::unique_lock lock(work.mutex);
    work.ended.wait_until(lock, work.until, [&work] { return work.held == 0; });
}

void disposeInBackground(std::function<void()> drop)
{
    disposer().add(std::move(drop));
}

void waitForDisposals()
{
    disposer().wait();
}

void setUpAllocator()
{
#if defined(__GLIBC__) && !defined(RODO_JEMALLOC)
    // A derived sheet is built on a worker from a copy of the list taken on
    // the window's thread, its rows freed on the worker as they are
    // converted, and the sheets a document leaves are freed on the disposal
    // thread. With an allocator pool a thread, memory freed in one pool is
    // never reused by a thread allocating from another: a 200,000-row list
    // opened sheet after sheet then climbed past 2 GB, or needed the freed
    // memory given back to the system after every sheet (malloc_trim), which
    // holds the allocator for up to 2 s while the window's thread waits for
    // it. With one pool every thread reuses what any other freed, the peak
    // stays that of the largest sheet's build and nothing need be trimmed.
    // Small allocations still come from each thread's own cache, unlocked.
    mallopt(M_ARENA_MAX, 1);
    // Nor does the pool keep lists of small freed blocks to be merged later
    // (fast bins): each is merged with its free neighbours as it is freed,
    // by the thread that frees it. With those lists, the disposal thread
    // freeing a closed 200,000-row list left millions of blocks for the next
    // thread that asked for a larger block to merge first, most often the
    // window's: 330-480 ms of its processor time in one stretch.
    mallopt(M_MXFAST, 0);
#endif
}

namespace {

#if defined(RODO_LIBC_POOL)
// This thread's processor time, in nanoseconds.
long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A thread that asks the pool for one block after another takes the pool's
// lock again before a thread it woke, waiting for the lock, runs: that
// thread waited for all of them in turn. A short sleep lets it have the
// pool between two (the window asking for a block while a big workbook
// goes, or while the sorting thread sorts what a worker freed).
void giveThePoolAWhile()
{
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}
#endif

} // namespace

void sortFreedMemory()
{
#if defined(RODO_LIBC_POOL)
    // The pool keeps a block that is freed on a list of its own until a
    // request finds no free block of its exact size; that request first
    // puts up to 10,000 of the listed blocks in their places by size. A
    // request of 64 KiB (below the size the pool maps apart, so that its
    // limits stay as they are) hardly ever finds a block of its exact size:
    // it sorts its 10,000 and is given back at once. Asked again until a
    // request sorts (next to) nothing: each holds the pool for a few
    // milliseconds at most, with a pause between two (giveThePoolAWhile),
    // so other threads get their blocks between.
    constexpr std::size_t kSortingRequest = std::size_t(64) << 10;
    // A request that sorts nothing takes a few microseconds of processor;
    // 10,000 blocks at least 80, several milliseconds when they lie apart.
    constexpr long long kSortedNothingNs = 25000;
    // Enough for every block of the largest sheets.
    constexpr int kMostRequests = 5000;
    for (int i = 0; i < kMostRequests; ++i) {
        const long long before = threadCpuNs();
        void* volatile block = std::malloc(kSortingRequest);
        std::free(block);
        if (threadCpuNs() - before < kSortedNothingNs)
            break;
        giveThePoolAWhile();
    }
#endif
}

FreeingSlice::FreeingSlice()
{
    if (t_sliceDepth++ > 0)
        return;
    WindowWork& work = windowWork();
    std::unique_lock lock(work.mutex);
    work.ended.wait_until(lock, work.until, [&work] { return work.held == 0; });
    ++work.slicing;
}

FreeingSlice::~FreeingSlice()
{
    if (--t_sliceDepth > 0)
        return;
#if defined(RODO_LIBC_POOL)
    sortFreedMemory();
#endif
    WindowWork& work = windowWork();
    {
        const std::lock_guard lock(work.mutex);
        --work.slicing;
    }
    work.sliceEnded.notify_all();
#if defined(RODO_LIBC_POOL)
    giveThePoolAWhile();
#endif
}

#if defined(RODO_LIBC_POOL)
namespace {

// The program's one sorting thread. Started by the first hold and never
// ended: a worker may still hold it while the program ends (the disposal
// thread finishing what it was handed), so it is never destroyed either.
class Sorter {
public:
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        if (m_holds++ > 0)
            return;
        if (!m_started) {
            m_started = true;
            std::thread([this] { run(); }).detach();
        }
        m_wake.notify_all();
    }

    void release()
    {
        const std::lock_guard lock(m_mutex);
        --m_holds;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_holds > 0; });
            lock.unlock();
            sortFreedMemory();
            lock.lock();
            // The last hold's end is seen at the next look, with no wake.
            m_wake.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_holds == 0; });
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_holds = 0;
    bool m_started = false;
};

Sorter& sorter()
{
    static Sorter* const instance = new Sorter;
    return *instance;
}

} // namespace
#endif

FreedMemorySorting::FreedMemorySorting()
{
#if defined(RODO_LIBC_POOL)
    sorter().hold();
#endif
}

FreedMemorySorting::~FreedMemorySorting()
{
#if defined(RODO_LIBC_POOL)
    sorter().release();
#endif
}

} // namespace platform
