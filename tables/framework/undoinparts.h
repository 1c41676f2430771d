#pragma once
// The undo step of a change that reached a long sheet's rows, recorded
// without holding the window: taken a part at a time behind the progress
// window.

#include <QString>

class CVes_TableBase;

// Records the undo step of a change made to `sheet`: a long sheet's behind
// the progress window, `text` in it, the edit marks cleared and the step
// taken a part at a time (the window keeps the user from the sheet
// meanwhile); a short sheet's at once. The change is made: the window has
// no cancel.
void addUndoBehindProgress(CVes_TableBase& sheet, const QString& text);
