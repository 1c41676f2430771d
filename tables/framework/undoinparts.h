#pragma once
// The undo step of a change that reached a long sheet's rows, recorded
// without holding the window: taken a part at a time behind the progress
// window.

#include <QString>

#include <chrono>
#include <functional>

class CVes_TableBase;

// Below this many rows a change, and its undo step, takes less than the
// window may stand still.
inline constexpr qsizetype kRowsAtOnce = 20000;

// The time a part of a long change takes, about.
inline constexpr std::chrono::milliseconds kPartTime{15};

// Runs `part` until it answers that all is done, behind a progress window
// saying `text` that has no cancel (the window keeps the user from the
// sheet meanwhile); what a window that gave back early left runs at once.
void runPartsBehindProgress(const QString& text, const std::function<bool()>& part);

// The parts of the undo step of a change made to `sheet`, for
// runPartsBehindProgress: the edit marks cleared in parts of their own,
// then the step taken a part at a time and recorded; answers true once
// the step is recorded.
class UndoStepParts {
public:
    explicit UndoStepParts(CVes_TableBase& sheet) : m_sheet(sheet) {}
    bool operator()();

private:
    CVes_TableBase& m_sheet;
    bool m_marked = false;
};

// Records the undo step of a change made to `sheet`: a long sheet's behind
// the progress window, `text` in it, the edit marks cleared and the step
// taken a part at a time (the window keeps the user from the sheet
// meanwhile); a short sheet's at once. The change is made: the window has
// no cancel.
void addUndoBehindProgress(CVes_TableBase& sheet, const QString& text);
