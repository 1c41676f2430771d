/*
 * Records a sheet's undo step at once, or for long sheets in timed parts behind a progress window:
 * edit marks cleared, then the step taken, then recorded.
 */
#include "tables/framework/undoinparts.h"

#include "tables/framework/tablebase.h"

#include "platform/hostservices.h"

void runPartsBehindProgress(const QString& text, const std::function<bool()>& part)
{
    bool done = false;
    platform::ProgressJob job;
    // `done` is captured by reference, so the loop below finishes any parts left if the window
    // returns early.
    job.give = [&] { return done = part(); };
    platform::runWithProgress(text, false, job);
    while (!done)
        done = part();
}

bool UndoStepParts::operator()()
{
    // The marks are cleared in parts of their own: at 200,000 rows that
    // alone takes tens of milliseconds.
    if (!m_marked) {
        m_marked = m_sheet.keepEditMarkSome(kPartTime);
        // Returns false even when clearing has just finished, so clearing and taking the step
        // never share one part.
        return false;
    }
    if (!m_sheet.takeUndoStepSome(kPartTime))
        return false;
    m_sheet.AddUndo();
    return true;
}

void addUndoBehindProgress(CVes_TableBase& sheet, const QString& text)
{
    if (sheet.lines().size() < kRowsAtOnce) {
        sheet.AddUndo();
        return;
    }
    UndoStepParts parts(sheet);
    runPartsBehindProgress(text, std::ref(parts));
}
