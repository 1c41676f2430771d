#include "tables/framework/undoinparts.h"

#include "tables/framework/tablebase.h"

#include "platform/hostservices.h"

#include <atomic>
#include <chrono>

namespace {

// Below this many rows the whole step takes less than the window may stand
// still, and a progress window would only flash.
constexpr qsizetype kRowsAtOnce = 20000;
// The time a part of the step takes, about.
constexpr std::chrono::milliseconds kPart{15};

} // namespace

void addUndoBehindProgress(CVes_TableBase& sheet, const QString& text)
{
    if (sheet.lines().size() < kRowsAtOnce) {
        sheet.AddUndo();
        return;
    }
    bool marked = false;
    bool recorded = false;
    platform::ProgressJob job;
    job.work = [](const std::atomic<bool>&, const platform::WorkProgress&) { return true; };
    job.give = [&sheet, &marked, &recorded] {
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
        recorded = true;
        return true;
    };
    platform::runWithProgress(text, false, job);
    // A window that closed before the last part (or a host without one
    // that never gives) leaves the step to be taken at once: once, never
    // a second time.
    if (!recorded)
        sheet.AddUndo();
}
