#include "tables/framework/lengthtext.h"

#include "core/model/barcore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lengthtext {

namespace {

constexpr int kCentimetre = 1;
constexpr int kMetre = 2;

} // namespace

long long roundHalfUp(double x)
{
    constexpr double kLimit = 9.0e18;
    const double shifted = x + 0.5;
    return std::isfinite(shifted) && std::fabs(shifted) < kLimit ? (long long)std::floor(shifted) : 0;
}

QString number(double millimetres, int unit)
{
    const long long mm = roundHalfUp(millimetres);
    if (unit != kCentimetre && unit != kMetre)
        return QString::number(mm);
    const long long perUnit = unit == kMetre ? 1000 : 10;
    const long long whole = std::llabs(mm) / perUnit;
    const long long part = std::llabs(mm) % perUnit;
    QString text = QString::number(whole);
    if (unit == kMetre)
        text += part % 10 == 0 ? QString::asprintf(".%02lld", part / 10)
                               : QString::asprintf(".%03lld", part);
    else if (part != 0)
        text += QString::asprintf(".%lld", part);
    return mm < 0 ? QLatin1Char('-') + text : text;
}

double gradedStep(double first, double last, int perGroup)
{
    return std::fabs(last - first) / std::max(perGroup - 1, 1);
}

double gradedMember(double first, double last, int perGroup, int i)
{
    const double a = CVes_BarCore::wholeMillimetres(first);
    if (perGroup <= 1 || i <= 0)
        return a;
    // Whole ends: the bar's distance from the first is one division of
    // whole numbers, so a bar on a half millimetre is exactly on it, and
    // goes up.
    const double z = CVes_BarCore::wholeMillimetres(last);
    return std::floor(a + (z - a) * i / (perGroup - 1) + 0.5);
}

double gradedMean(double first, double last, int perGroup)
{
    if (perGroup <= 1)
        return CVes_BarCore::wholeMillimetres(first);
    // Each bar and its mirror from the other end add up to the ends: only
    // a bar that falls on a half millimetre is cut longer than the mean.
    double sum = 0.0;
    for (int i = 0; i < perGroup; ++i)
        sum += gradedMember(first, last, perGroup, i);
    return sum / perGroup;
}

QString rangeText(double first, double last, double step, int unit)
{
    return number(first, unit) + QStringLiteral("～") + number(last, unit)
        + QStringLiteral("\n等差:") + number(step, unit);
}

} // namespace lengthtext
