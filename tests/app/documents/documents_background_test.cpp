// Sheets rebuilt in the background: a build is waited for when cancelled and
// never delivered afterwards, a request while one runs makes one more, a
// worker that fails says so, workers of one kind never overlap; and on a
// bar list of 10,000 bars, editing while its sorted sheet is rebuilt and
// closing the document while a sheet of the chosen tab is rebuilt. These are the cases to run under
// ThreadSanitizer and AddressSanitizer (scripts/sanitize thread|address).

#include "app/documents/sheetbuild.h"
#include "app/documents/documentids.h"
#include "app/documents/setupmainview.h"
#include "platform/ui/commandids.h"
#include "tables/processing/liaopaitable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tests/app/support/documents_support.h"
#include "tests/support/freedblocks.h"
#include "tests/support/generatedbarlist.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Holds a worker until the test lets it go.
class Gate {
public:
    // Polls the flag every millisecond. Once open() has run, this call and every later one return
    // at once, since nothing sets the flag back to false.
    void wait() const
    {
        while (!m_open.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Called on the test thread while a worker may be inside wait(). The atomic store lets the
    // worker see the change without a lock.
    void open() { m_open.store(true); }

private:
    // Atomic because wait() runs on a worker thread and open() runs on the test thread.
    std::atomic<bool> m_open{false};
};

// Turns the Qt event loop for about ms milliseconds so that queued deliveries, such as a build's
// end, can arrive. Each turn blocks for at most 5 ms, so the loop can overrun by about that much.
// With ms of 0 the loop body never runs.
void processEventsFor(int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The worker blocks on the gate, so the build is certainly running when it is checked. The gate
// opens just before cancel, which then meets a worker needing about 20 ms more. ended being true
// right after cancel shows that cancel waited for it.
TEST(SheetBuildWork, ACancelledBuildIsWaitedForAndNeverDelivered)
{
    SheetBuild build(SheetBuild::Kind::BarList);
    QSignalSpy finished(&build, &SheetBuild::finished);
    Gate gate;
    std::atomic<bool> ended{false};
    int delivered = 0;
    // The callable given to request returns the Job. Its first part is the work; its second is the
    // end handler, which is told whether the work succeeded.
    build.request([&] {
        return SheetBuild::Job{[&] {
                                   gate.wait();
                                   std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                   ended.store(true);
                               },
                               [&](bool) { ++delivered; }};
    });
    EXPECT_TRUE(build.isRunning());
    // running(kind) is static, a count shared by every SheetBuild of that kind.
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 1);
    gate.open();
    build.cancel();
    EXPECT_TRUE(ended.load()) << "cancel returns once the worker ended";
    EXPECT_FALSE(build.isRunning());
    // Gives any queued end 50 ms to arrive. None may arrive, because the build was cancelled.
    processEventsFor(50);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 0);
}

// The work does nothing, so the build ends quickly. The end handler records its thread so it can
// be compared with the test's own thread.
TEST(SheetBuildWork, TheEndIsDeliveredOnceOnThisThread)
{
    SheetBuild build(SheetBuild::Kind::Quantity);
    QSignalSpy finished(&build, &SheetBuild::finished);
    std::thread::id deliveredOn;
    int delivered = 0;
    build.request([&] {
        return SheetBuild::Job{[] {}, [&](bool ok) {
                                   EXPECT_TRUE(ok);
                                   deliveredOn = std::this_thread::get_id();
                                   ++delivered;
                               }};
    });
    // QSignalSpy::wait turns the event loop for up to 5 s, until finished is emitted.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // finish() after the end was already delivered must not deliver it again, so both counts stay
    // at 1.
    build.finish();
    processEventsFor(20);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(finished.size(), 1);
}

// Requests 2 and 3 come while build 1 is held at the gate. The pending request is replaced, so the
// callable for 2 is never called and prepared reads {1, 3}.
TEST(SheetBuildWork, ARequestWhileOneRunsMakesOneMoreFromANewStart)
{
    SheetBuild build(SheetBuild::Kind::BarList);
    QSignalSpy finished(&build, &SheetBuild::finished);
    Gate gate;
    std::vector<int> prepared;
    const auto request = [&](int n) {
        build.request([&, n] {
            prepared.push_back(n);
            // Only build 1 waits on the gate; the later builds end at once. The end handler is
            // left empty.
            return SheetBuild::Job{[&gate, n] {
                                       if (n == 1)
                                           gate.wait();
                                   },
                                   {}};
        });
    };
    request(1);
    request(2);
    request(3); // takes the place of 2
    gate.open();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(prepared, (std::vector<int>{1, 3}));
    EXPECT_EQ(finished.size(), 1) << "one end for the last build asked for";
}

TEST(SheetBuildWork, FinishingTakesTheBuildAskedForWhileOneRanToo)
{
    // A command that reads the sheet must get the newest one.
    SheetBuild build(SheetBuild::Kind::BarList);
    // Unlike the test above, the end handlers of both builds run, in order. finished is still
    // emitted only once.
    QSignalSpy finished(&build, &SheetBuild::finished);
    Gate gate;
    std::vector<int> delivered;
    const auto request = [&](int n) {
        build.request([&, n] {
            return SheetBuild::Job{[&gate, n] {
                                       if (n == 1)
                                           gate.wait();
                                   },
                                   [&delivered, n](bool) { delivered.push_back(n); }};
        });
    };
    request(1);
    request(2);
    gate.open();
    // finish() is called while build 2 is still pending. It has to wait for build 1, run build 2
    // and deliver both ends before it returns, without the test turning the event loop.
    build.finish();
    EXPECT_FALSE(build.isRunning());
    EXPECT_EQ(delivered, (std::vector<int>{1, 2}));
    EXPECT_EQ(finished.size(), 1);
}

TEST(SheetBuildWork, AWorkThatFailsEndsNotOk)
{
    SheetBuild build(SheetBuild::Kind::BarList);
    bool result = true;
    build.request([&] {
        // The throw escapes the work. The test expects the build to pass false to the end handler,
        // and finish() to deliver that before it returns.
        return SheetBuild::Job{[] { throw std::runtime_error("failed"); },
                               [&](bool ok) { result = ok; }};
    });
    build.finish();
    EXPECT_FALSE(result);
}

// Two separate SheetBuild objects of one kind each run a 30 ms work.
TEST(SheetBuildWork, WorkersOfOneKindRunOneAtATime)
{
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    const auto work = [&] {
        const int now = ++inside;
        // most keeps the largest count of works seen inside at once. If the two works overlapped,
        // one of them would see 2.
        most.store(std::max(most.load(), now));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        --inside;
    };
    SheetBuild first(SheetBuild::Kind::BarList);
    SheetBuild second(SheetBuild::Kind::BarList);
    first.request([&] { return SheetBuild::Job{work, {}}; });
    second.request([&] { return SheetBuild::Job{work, {}}; });
    // The second object's build waits for the first's, so finishing them in this order ends both.
    first.finish();
    second.finish();
    EXPECT_EQ(most.load(), 1);
}

// Builds of two sheets of one kind, the second asked for while the first
// runs: what each does, in order.
struct TwoSheets {
    // Both builds are of one kind, so second's build can only take and work after first's has
    // ended.
    SheetBuild first{SheetBuild::Kind::BarList};
    SheetBuild second{SheetBuild::Kind::BarList};
    Gate gate;
    std::vector<std::string> events;

    // Records "take name" when the callable given to request is called and "end name" when the end
    // is delivered. events therefore gives the order across both builds. Only the build named
    // "first" blocks on the gate.
    void request(SheetBuild& build, const std::string& name)
    {
        build.request([this, name] {
            events.push_back("take " + name);
            return SheetBuild::Job{[this, name] {
                                       if (name == "first")
                                           gate.wait();
                                   },
                                   [this, name](bool) { events.push_back("end " + name); }};
        });
    }
};

// Each build takes a copy of what it reads: two taken at once hold two
// copies of a list.
TEST(SheetBuildWork, ABuildOfAnotherSheetTakesNothingUntilTheRunningOneEnded)
{
    TwoSheets two;
    QSignalSpy secondStarted(&two.second, &SheetBuild::started);
    QSignalSpy secondFinished(&two.second, &SheetBuild::finished);
    two.request(two.first, "first");
    two.request(two.second, "second");
    // second counts as running and has emitted started, though it only waits. running(BarList)
    // stays at 1 because only first's worker runs.
    EXPECT_TRUE(two.second.isRunning()) << "the second sheet is being built: no view shows it";
    EXPECT_EQ(secondStarted.size(), 1);
    // 30 ms of event loop with the gate shut. second's callable must still not have been called.
    processEventsFor(30);
    EXPECT_EQ(two.events, (std::vector<std::string>{"take first"}));
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 1);
    two.gate.open();
    ASSERT_TRUE(secondFinished.wait(5000));
    EXPECT_EQ(two.events,
              (std::vector<std::string>{"take first", "end first", "take second", "end second"}));
    EXPECT_EQ(secondStarted.size(), 1);
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 0);
}

TEST(SheetBuildWork, FinishingAWaitingBuildEndsTheOneBeforeItFirst)
{
    TwoSheets two;
    two.request(two.first, "first");
    two.request(two.second, "second");
    two.gate.open();
    // Finishing second, which waits on first, has to end first as well. events shows first's end
    // before second's take.
    two.second.finish();
    EXPECT_FALSE(two.first.isRunning());
    EXPECT_FALSE(two.second.isRunning());
    EXPECT_EQ(two.events,
              (std::vector<std::string>{"take first", "end first", "take second", "end second"}));
}

TEST(SheetBuildWork, AWaitingBuildCancelledNeverStarts)
{
    TwoSheets two;
    QSignalSpy secondFinished(&two.second, &SheetBuild::finished);
    two.request(two.first, "first");
    two.request(two.second, "second");
    // Cancelling second before first ends drops it: its callable is never called and finished
    // never fires. first still ends normally.
    two.second.cancel();
    EXPECT_FALSE(two.second.isRunning());
    two.gate.open();
    two.first.finish();
    processEventsFor(30);
    EXPECT_EQ(two.events, (std::vector<std::string>{"take first", "end first"}));
    EXPECT_EQ(secondFinished.size(), 0);
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 0);
}

// What the work reads taken a part at a time

// A job whose take needs `parts` calls; it records what happens around it.
struct PartsTaken {
    // How many take calls the job needs before take returns true.
    int parts = 0;
    int taken = 0;
    int turnsSeen = 0;       // events posted by a part that ran before the next part
    // One single-shot timer is posted per take call; turnsSeen can reach this count at most.
    int turnsPosted = 0;
    // The budget each take call received, in milliseconds.
    std::vector<long long> budgets;
    // When set, the second take call throws std::bad_alloc.
    bool failAt2 = false;
    std::atomic<bool> worked{false};
    std::vector<bool> delivered;
    // Context of the single-shot timers, so their functors are dropped if this struct is destroyed
    // first.
    QObject context;

    // The Job's third part is the take. It is called with a time budget and returns true once all
    // that the work reads is taken. A negative budget takes every remaining part in one call;
    // otherwise one part is taken per call. For parts = 4 and a positive budget, the calls return
    // false, false, false, true.
    SheetBuild::Job job()
    {
        return {[this] { worked.store(true); },
                [this](bool ok) { delivered.push_back(ok); },
                [this](std::chrono::milliseconds budget) {
                    EXPECT_FALSE(worked.load()) << "the work starts once all is taken";
                    budgets.push_back(budget.count());
                    // taken == 1 means this is the second call: the first part succeeded and the
                    // second throws.
                    if (failAt2 && taken == 1)
                        throw std::bad_alloc();
                    if (budget.count() < 0)
                        taken = parts;
                    else
                        ++taken;
                    ++turnsPosted;
                    // A zero-delay timer runs only when the event loop turns. When it has run
                    // before the next take, a turn happened between the parts.
                    QTimer::singleShot(0, &context, [this] { ++turnsSeen; });
                    return taken == parts;
                }};
    }
};

TEST(SheetBuildWork, WhatTheWorkReadsIsTakenAPartPerTurnOfTheEventLoop)
{
    SheetBuild build(SheetBuild::Kind::BarList);
    QSignalSpy started(&build, &SheetBuild::started);
    QSignalSpy finished(&build, &SheetBuild::finished);
    PartsTaken job;
    job.parts = 4;
    build.request([&] { return job.job(); });
    // The first part is taken at once, the others on later turns.
    EXPECT_EQ(job.taken, 1);
    EXPECT_EQ(started.size(), 1) << "views let go of the sheet from the start";
    EXPECT_TRUE(build.isRunning());
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 1);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(job.taken, 4);
    EXPECT_GE(job.turnsSeen, 3) << "the event loop turned between the parts";
    // Every take received takeBudget(). None received a negative "all at once" budget, because
    // nothing called finish.
    EXPECT_EQ(job.budgets, std::vector<long long>(4, SheetBuild::takeBudget().count()));
    EXPECT_TRUE(job.worked.load());
    EXPECT_EQ(job.delivered, std::vector<bool>{true});
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 0);
}

// A build still taking what its work reads is finished, cancelled, or fails.
struct EndWhileTaken {
    // Used as the instantiated test's name.
    const char* name;
    bool failAt2;
    bool cancel;  // else finish
    // Whether the work itself is expected to run.
    bool works;
    // The results the end handler is expected to receive. Empty means no end and no finished
    // signal.
    std::vector<bool> delivered;
};

class TakenInParts : public ::testing::TestWithParam<EndWhileTaken> {};

// With five parts the build is still taking when request returns. The three ways to end it are:
// letting the second take throw, cancel, or finish. The throw needs the event loop to reach the
// second take. finish takes the rest in one call with budget -1.
TEST_P(TakenInParts, TheBuildEndsOnceAndNoPartIsTakenAfter)
{
    const EndWhileTaken& c = GetParam();
    SheetBuild build(SheetBuild::Kind::Quantity);
    QSignalSpy finished(&build, &SheetBuild::finished);
    PartsTaken job;
    job.parts = 5;
    job.failAt2 = c.failAt2;
    build.request([&] { return job.job(); });
    ASSERT_TRUE(build.isRunning());
    if (c.failAt2) {
        processEventsFor(50);
    } else if (c.cancel) {
        build.cancel();
    } else {
        build.finish();
        EXPECT_EQ(job.budgets.back(), -1) << "the rest is taken at once";
    }
    EXPECT_FALSE(build.isRunning());
    // Snapshot of taken, so the further 50 ms of event loop can show that no part is taken after
    // the build ended.
    const int taken = job.taken;
    processEventsFor(50);
    EXPECT_EQ(job.taken, taken);
    EXPECT_EQ(job.worked.load(), c.works);
    EXPECT_EQ(job.delivered, c.delivered);
    // finished fires exactly when an end was delivered, whether it succeeded or not.
    EXPECT_EQ(finished.size(), c.delivered.empty() ? 0 : 1);
    EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::Quantity), 0);
}

// Finished takes the rest, works and delivers true. Cancelled does no work and delivers nothing.
// APartFails ends the build with false after the bad_alloc from the second take, without working.
const EndWhileTaken kEndsWhileTaken[] = {
    {"Finished", false, false, true, {true}},
    {"Cancelled", false, true, false, {}},
    {"APartFails", true, false, false, {false}},
};

INSTANTIATE_TEST_SUITE_P(Ends, TakenInParts, ::testing::ValuesIn(kEndsWhileTaken),
                         [](const auto& info) { return std::string(info.param.name); });

// A build's worker frees blocks between blocks it keeps as it converts the
// list's copy: they are sorted while it runs, without a request of the
// window's, which would otherwise sort them all in its next repaint (the
// busy window's, a page of another sheet).
TEST(SheetBuildMemory, BlocksTheWorkerFreesAreSortedWhileItRuns)
{
    // Hands over to the SheetBuildMemoryInChild test named here. That test skips itself when run
    // on its own.
    test::runInAChildWithTheProgramsAllocator(
        "SheetBuildMemoryInChild.BlocksTheWorkerFreesAreSortedWhileItRuns");
}

TEST(SheetBuildMemoryInChild, BlocksTheWorkerFreesAreSortedWhileItRuns)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    // Skips unless started through the SheetBuildMemory test above.
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by SheetBuildMemory.BlocksTheWorkerFreesAreSortedWhileItRuns";
    test::UnsortedBlocks unsorted;
    std::unique_ptr<test::Scattered> scattered;
    std::atomic<bool> freed{false};
    Gate gate;
    SheetBuild build(SheetBuild::Kind::BarList);
    build.request([&] {
        return SheetBuild::Job{[&] {
                                   // Scattered is made inside the work. The work then sets freed
                                   // and holds at the gate, so the measurement below happens while
                                   // the worker still runs.
                                   scattered = std::make_unique<test::Scattered>();
                                   freed.store(true);
                                   gate.wait();
                               },
                               [](bool) {}};
    });
    while (!freed.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Measured while the worker is held. left must stay under kOneRequestSorts.
    const long long left = test::unsortedAfterAWhile(unsorted);
    gate.open();
    build.finish();
    // scattered is released only after finish(), when the worker no longer touches it.
    scattered.reset();
    EXPECT_LT(left, test::kOneRequestSorts);
#endif
}

// a bar list of 10,000 bars

TEST(LargeBarList, EditingWhileTheSortedSheetIsRebuiltLeavesTheRebuildAsItStarted)
{
    CRODOSetUpDoc doc;
    CVes_SetupTable& list = *doc.setupTable();
    test::fillGeneratedList(list, 200, 50);
    // Sorted synchronously from the list before any edit: the result the background sort must
    // match.
    CVes_SortBarSheet expected;
    list.workingCopy()->SortSteel(&expected, 0);

    // The list copied in one part, however slow the machine: every edit
    // below comes while the worker sorts the copy.
    struct OnePart {
        // A negative budget makes the take copy the whole list in one call. The destructor
        // restores kTakeMs even when an ASSERT returns from the test early.
        OnePart() { SheetBuild::setTakeBudget(std::chrono::milliseconds(-1)); }
        ~OnePart() { SheetBuild::setTakeBudget(SheetBuild::kTakeMs); }
    } onePart;
    QSignalSpy built(&doc, &SheetDocument::sheetBuilt);
    doc.StartSortBuild();
    ASSERT_TRUE(doc.isBuilding(doc.sortTable()));
    // The user goes on: grades and sizes, a new page, undo and redo.
    for (int round = 0; round < 5 && doc.isBuilding(doc.sortTable()); ++round) {
        list.setPageTo(1 + round, 1);
        list.clearSelect();
        list.AddSelect(2, 0);
        list.AddSelect(3, 0);
        doc.OnCmdMsg(ID_GRADE_2, nullptr);
        // ID_SIZE_FIRST + round picks a different size command in each round.
        doc.OnCmdMsg(ID_SIZE_FIRST + round, nullptr);
        list.Undo();
        list.Redo();
        list.addPage();
    }
    ASSERT_TRUE(built.wait(120000));
    // The edits made the document modified, yet the sorted sheet must equal expected, sorted from
    // the list as it was when the build started.
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.sortTable()->bars().size(), expected.bars().size());
    for (std::size_t i = 0; i < expected.bars().size(); ++i) {
        EXPECT_EQ(doc.sortTable()->bars()[i]->count, expected.bars()[i]->count) << i;
        EXPECT_EQ(doc.sortTable()->bars()[i]->number, expected.bars()[i]->number) << i;
    }
}

// The tab chosen: its sheet is built on a worker.
class LargeDocument : public test::DocumentsFixture, public ::testing::WithParamInterface<int> {
public:
    // Maps a tab to the sheet it shows. Any tab other than sort and tags gets the summary.
    static CVes_TableBase* sheetOf(const CRODOSetUpDoc& doc, int tab)
    {
        switch (tab) {
        case CRODO_SetUpMainView::kSort: return doc.sortTable();
        case CRODO_SetUpMainView::kTags: return doc.liaoPaiTable();
        default: return doc.summaryTable();
        }
    }
};

TEST_P(LargeDocument, ClosingDuringARebuildCancelsItAndWaits)
{
    const QString file = saveBarList("大.pld", [](CVes_SetupTable& list) {
        test::fillGeneratedList(list, 200, 50);
    });
    // Three attempts close after 0, 20 and 40 ms of event loop, so the close meets the build at
    // different stages.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto* doc = open<CRODOSetUpDoc>(file);
        ASSERT_TRUE(doc);
        auto* view = dynamic_cast<CRODO_SetUpMainView*>(containerOf(doc));
        ASSERT_TRUE(view);
        view->selectTab(GetParam());
        EXPECT_TRUE(doc->isBuilding(sheetOf(*doc, GetParam())));
        // Closed from the main window's menu, without a question (unchanged).
        processEventsFor(attempt * 20);
        doc->OnCmdMsg(ID_FILE_CLOSE, nullptr);
        // Runs pending deferred deletions at once, so the closed document and its view are gone
        // before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        processEventsFor(20);
        // No open document may still have this file's path.
        for (platform::Document* open : app->docManager().documents())
            EXPECT_NE(open->GetPathName(), file);
        // Closing must have cancelled the build and waited for it, leaving no BarList worker.
        EXPECT_EQ(SheetBuild::running(SheetBuild::Kind::BarList), 0);
    }
}

// A tab chosen while the sheet of another is built waits for that build:
// never two copies of the list at once; both sheets are built in the end.
using LargeDocumentTabs = test::DocumentsFixture;

TEST_F(LargeDocumentTabs, ATabChosenWhileASheetIsBuiltWaitsForIt)
{
    const QString file = saveBarList("两表.pld", [](CVes_SetupTable& list) {
        test::fillGeneratedList(list, 200, 50);
    });
    auto* doc = open<CRODOSetUpDoc>(file);
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CRODO_SetUpMainView*>(containerOf(doc));
    ASSERT_TRUE(view);
    // Tags and then summary are chosen at once: the summary's build has to wait for the tags
    // sheet's build.
    view->selectTab(CRODO_SetUpMainView::kTags);
    view->selectTab(CRODO_SetUpMainView::kSummary);
    CVes_TableBase* tags = LargeDocument::sheetOf(*doc, CRODO_SetUpMainView::kTags);
    CVes_TableBase* summary = LargeDocument::sheetOf(*doc, CRODO_SetUpMainView::kSummary);
    EXPECT_TRUE(doc->isBuilding(tags));
    EXPECT_TRUE(doc->isBuilding(summary));
    EXPECT_EQ(view->getActiveSheetView(), nullptr) << "the summary is not shown half-built";
    // most tracks the highest running count while both builds end. The 120 s deadline stops the
    // loop if they never do.
    int most = 0;
    const auto end = Clock::now() + std::chrono::seconds(120);
    while ((doc->isBuilding(tags) || doc->isBuilding(summary)) && Clock::now() < end) {
        most = std::max(most, SheetBuild::running(SheetBuild::Kind::BarList));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // At every sample, only one BarList worker was running.
    EXPECT_EQ(most, 1);
    ASSERT_FALSE(doc->isBuilding(summary));
    EXPECT_NE(view->getActiveSheetView(), nullptr);
    EXPECT_FALSE(summary->lines().isEmpty());
    view->selectTab(CRODO_SetUpMainView::kTags);
    EXPECT_FALSE(doc->isBuilding(tags)) << "built already: kept";
    EXPECT_NE(view->getActiveSheetView(), nullptr);
    EXPECT_FALSE(tags->lines().isEmpty());
    // Closes the document so the fixture tears down without it.
    doc->OnCmdMsg(ID_FILE_CLOSE, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(Tabs, LargeDocument,
                         ::testing::Values(int(CRODO_SetUpMainView::kSort),
                                           int(CRODO_SetUpMainView::kTags),
                                           int(CRODO_SetUpMainView::kSummary)),
                         [](const auto& info) {
                             // Gives each instantiated tab a readable test name.
                             switch (info.param) {
                             case CRODO_SetUpMainView::kSort: return std::string("Sorted");
                             case CRODO_SetUpMainView::kTags: return std::string("Tags");
                             default: return std::string("Summary");
                             }
                         });

} // namespace
