#include "tables/framework/lengthtext.h"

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

QString rangeText(double first, double last, double step, int unit)
{
    return number(first, unit) + QStringLiteral("～") + number(last, unit)
        + QStringLiteral("\n等差:") + number(step, unit);
}

} // namespace lengthtext
