#pragma once
// What the tests of shape texts share: the range value they draw and the
// setting that shows a range's step.

#include "core/geometry/text.h"
#include "envora/usercustom.h"

// Sets whether ranges show their step for the lifetime of the object.
class ShowStep {
public:
    explicit ShowStep(bool show) : m_old(Info_UserCustomShowDingChi()) { Info_UserCustomSetShowDingChi(show); }
    ~ShowStep() { Info_UserCustomSetShowDingChi(m_old); }

private:
    int m_old;
};

// "1000～1500 △100" (with its step shown), 20 high at (100, 50).
inline CVes_Variable rangeVariable()
{
    CVes_Variable v;
    v.m_text = QStringLiteral("L1");
    v.m_position.set(100, 50);
    v.m_height = 20;
    v.m_value = 1000;
    v.m_value2 = 1500;
    v.m_step = 100;
    return v;
}

