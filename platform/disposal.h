#pragma once
// Big model objects freed away from the user-interface thread. Freeing a
// closed 50,000-row list with its undo history and the sheets made from it
// takes longer than a window may stand still; nothing else refers to them
// once their document is gone, so a thread of the program's own frees them,
// one after the other, while the window goes on.

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>

namespace platform {

// Runs `drop`, which frees what it holds, on the disposal thread.
void disposeInBackground(std::function<void()> drop);

// Hands the objects over to be freed on the disposal thread in the order
// given; the pointers are empty when this returns.
template <typename... T>
void disposeInBackground(std::unique_ptr<T>&... objects)
{
    auto held = std::make_shared<std::tuple<std::unique_ptr<T>...>>(std::move(objects)...);
    disposeInBackground(std::function<void()>([held] {
        std::apply([](auto&... object) { (object.reset(), ...); }, *held);
    }));
}

// Waits until everything handed over so far is freed.
void waitForDisposals();

// While one lives, the window is at work the user waits for (a print
// preview drawing its page, a progress window's repaint): the disposal
// thread hands no next object or slice of rows to be freed. Each of the
// window's requests for memory would otherwise wait for the pool behind
// that thread's frees and sort what they freed: half the window's
// processor time in the preview of a 200,000-row list just after an undo
// step of every row was dropped. Freeing goes on when the last one goes,
// or 200 ms after the first began, whichever is sooner: work that takes
// longer is not held up by a longer wait. The first waits, 50 ms at most,
// for the slices being freed (FreeingSlice) to end and be sorted.
class WindowAtWork {
public:
    WindowAtWork();
    ~WindowAtWork();
    WindowAtWork(const WindowAtWork&) = delete;
    WindowAtWork& operator=(const WindowAtWork&) = delete;
};

// Called by a thread that frees much, before each object or slice it frees
// (the disposal thread; FreeingSlice): waits while the window is at work
// (WindowAtWork), within the time that allows.
void giveWayToTheWindow();

// Sets the C library's allocator up for a program whose workers free what
// another thread took: called first thing in main, before any thread
// starts. With jemalloc linked in (RODO_JEMALLOC) its settings are read as
// the program starts and this does nothing.
void setUpAllocator();

// Called by a thread that has just freed much (a worker's copy of a long
// sheet, a closed document): sorts the blocks it freed into the one
// allocator pool's lists by size now, on this thread. Otherwise the next
// thread to ask the pool for a block of a size it has no free block of
// sorts them all first, most often the window's: 500-700 ms of its
// processor time in one stretch after the export of a 200,000-row sheet.
// Sorts a request's worth at a time and pauses between two, so that a
// thread waiting for the pool meanwhile waits for one request at most.
void sortFreedMemory();

// While any one lives, the program's sorting thread sorts what every thread
// frees (sortFreedMemory) every 2 ms; it sleeps while none does. A worker
// that frees much as it goes holds one while it runs, so that the window's
// own requests (a repaint of its progress window, a page turned) find
// little to sort: the work behind a progress window, a derived sheet's
// build, a document's write, the disposal thread. Without it, one repaint
// of the progress window sorted an export's blocks for 177-200 ms of the
// window's processor time, exporting 200,000-row sheets late in a long
// session. Holds of several workers share the one thread; taking one costs
// a lock.
class FreedMemorySorting {
public:
    FreedMemorySorting();
    ~FreedMemorySorting();
    FreedMemorySorting(const FreedMemorySorting&) = delete;
    FreedMemorySorting& operator=(const FreedMemorySorting&) = delete;
};

// One slice of a large structure that a worker frees (freeInSlices), for
// as long as it lives: it begins once the window is not at work
// (giveWayToTheWindow); as it goes it sorts what the slice freed
// (sortFreedMemory) and lets a thread that waits for the pool meanwhile
// have it. A window that begins its work waits for the slices under way to
// end (WindowAtWork): a request of the window's would otherwise sort what
// they free, each freed picture's or row's block put in its place by size
// among thousands of free blocks of other sizes. Exporting a 200,000-row
// sheet on two processors, a repaint of the progress window sorted the
// blocks of the pictures being freed for 40-65 ms of its processor time.
// A slice within a slice of the same thread is part of it.
class FreeingSlice {
public:
    FreeingSlice();
    ~FreeingSlice();
    FreeingSlice(const FreeingSlice&) = delete;
    FreeingSlice& operator=(const FreeingSlice&) = delete;
};

// Frees the elements of a long container from a worker `slice` at a time
// (FreeingSlice), the last first, and leaves it empty: each is
// taken out and handed to `free`, for elements that go a way of their own
// (a sheet's rows, which the undo states sharing them may keep).
template <typename Container, typename Free>
void freeInSlices(Container& elements, std::size_t slice, Free free)
{
    while (!elements.empty()) {
        const FreeingSlice freeing;
        for (std::size_t left = slice; left > 0 && !elements.empty(); --left) {
            auto element = std::move(elements.back());
            elements.pop_back();
            free(std::move(element));
        }
    }
}

// Frees the elements of a long container from a worker `slice` at a time
// (FreeingSlice), the last first, and leaves it empty. Freed at
// once, a filled workbook's millions of cells waited in the pool unsorted
// until some request sorted them, most often one of the window's
// repainting its progress window: 196-272 ms of its processor time in one
// stretch, exporting a 200,000-row processing sheet on two busy cores;
// the sorting thread's pass every 2 ms does not keep up with a worker
// that frees block after block. A slice should free a few thousand blocks
// at most, well under what one request sorts.
template <typename Container>
void freeInSlices(Container& elements, std::size_t slice)
{
    if constexpr (requires { elements.pop_back(); }) {
        freeInSlices(elements, slice, [](auto&&) {});
    } else {
        while (!elements.empty()) {
            const FreeingSlice freeing;
            std::size_t left = slice;
            auto end = elements.end();
            while (left-- > 0 && end != elements.begin())
                --end;
            elements.erase(end, elements.end());
        }
    }
}

} // namespace platform
