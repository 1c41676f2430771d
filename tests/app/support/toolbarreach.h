#pragma once
// What a user reaches on a window's toolbars: whether every command is
// within reach at the window's size now, and a button clicked as a user
// clicks it.

#include "widgara/commandbar.h"
#include "widgara/commandbars.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace test {

// How long a toolbar may take to show a button lit or greyed as the
// selection allows (it is brought up to date four times a second).
constexpr int kToolbarUpdateMs = 1500;

// The button `id` on the toolbars of `bars`, or none.
inline CXTPControl* toolbarControl(CXTPCommandBars& bars, int id)
{
    for (int i = 0; i < bars.GetCount(); ++i)
        if (CXTPControl* control = bars.GetAt(i)->FindControl(id))
            return control;
    return nullptr;
}

// Whether the button `id` shows lit (or greyed, `lit` false): the toolbar
// shows what the selection allows a moment after it changed, and a user
// waits that moment to see it.
inline bool toolbarShows(CXTPCommandBars& bars, int id, bool lit)
{
    CXTPControl* control = toolbarControl(bars, id);
    return control
           && QTest::qWaitFor([control, lit] { return control->GetEnabled() == lit; },
                              kToolbarUpdateMs);
}

// Clicks the button `id` on the toolbars of `bars` once it shows lit:
// false when it stays greyed or is missing.
inline bool clickToolbar(CXTPCommandBars* bars, int id)
{
    if (!toolbarShows(*bars, id, true))
        return false;
    QWidget* button = toolbarControl(*bars, id)->widget();
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// Whether every control of `bars` can be reached within `window`: shown
// whole inside it, or folded behind its bar's overflow button, which is.
inline ::testing::AssertionResult everyCommandReachable(CXTPCommandBars& bars, QWidget& window)
{
    const QRect inside(QPoint(0, 0), window.size());
    const auto within = [&](QWidget* w) {
        return w && w->isVisible() && inside.contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
    };
    for (int b = 0; b < bars.GetCount(); ++b) {
        CXTPToolBar* bar = bars.GetAt(b);
        if (!bars.IsCommandBarVisible(bar))
            continue;
        const std::vector<CXTPControl*> folded = bar->foldedControls();
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            CXTPControl* control = bar->GetControl(i);
            if (!control->IsVisible())
                continue;
            const bool isFolded = std::find(folded.begin(), folded.end(), control) != folded.end();
            if (isFolded ? !within(bar->overflowButton()) : !within(control->widget()))
                return ::testing::AssertionFailure()
                       << bar->GetTitle().toStdString() << ": command " << control->GetID()
                       << (isFolded ? " folded without a reachable overflow button" : " outside the window");
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace test
