#include "platform/disposal.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// The thread starts with the first object handed over and finishes what it
// holds before the program ends.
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
            drop();
            drop = nullptr;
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

} // namespace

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
#if defined(__GLIBC__)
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

} // namespace platform
