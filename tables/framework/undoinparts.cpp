#include "tables/framework/undoinparts.h"

#include "tables/framework/tablebase.h"

#include "platform/hostservices.h"

#include <atomic>
#include <chrono>

namespace {

// The time a part of the step takes, about.
constexpr std::chrono::milliseconds kPart{15};

} // namespace

void runPartsBehindProgress(const QString& text, const std::function<bool()>& part)
{
    bool done = false;
    platform::ProgressJob job;
    job.work = [](const std::atomic<bool>&, const platform::WorkProgress&) { return true; };
    job.give = [&] { return done = part(); };
    platform::runWithProgress(text, false, job);
    while (!done)
        done = part();
}

void addUndoBehindProgress(CVes_TableBase& sheet, const QString& text)
{
    if (sheet.lines().size() < kRowsAtOnce) {
        sheet.AddUndo();
        return;
    }
    bool marked = false;
    runPartsBehindProgress(text, [&sheet, &marked] {
        // The marks are cleared in a part of their own: at 200,000 rows
        // that alone takes tens of milliseconds.
        if (!marked) {
            marked = true;
            sheet.keepEditMarkOnCurrentCell();
            return false;
        }
        if (!sheet.takeUndoStepSome(kPart))
            return false;
        sheet.AddUndo();
        return true;
    });
}
