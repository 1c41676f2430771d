/*
 * Maps sheet column unit codes to units and turns numbers into the integer micrometres a Length
 * holds. Doubles enter through fromMm, which scales to micrometres and rounds to the nearest whole
 * one, with NaN read as zero and anything out of range held to the limit. Numbers a file stores
 * move to millimetres and back through shifted, which edits the exponent in the number's shortest
 * decimal text rather than multiplying. Display text rounds to whole millimetres first.
 */
#include "platform/length.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

LengthUnit lengthUnitOfColumn(int code)
{
    switch (code) {
    case 1: return LengthUnit::Centimetre;
    case 2: return LengthUnit::Metre;
    default: return LengthUnit::Millimetre;
    }
}

int columnCodeOf(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Centimetre: return 1;
    case LengthUnit::Metre: return 2;
    case LengthUnit::Millimetre: break;
    }
    return 0;
}

std::int64_t micrometresPer(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Centimetre: return 10'000;
    case LengthUnit::Metre: return 1'000'000;
    case LengthUnit::Millimetre: break;
    }
    return 1'000;
}

int millimetreDecimals(LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Centimetre: return 1;
    case LengthUnit::Metre: return 3;
    case LengthUnit::Millimetre: break;
    }
    return 0;
}

namespace {

// The powers of ten between millimetres and the unit.
int decimalShift(LengthUnit unit) { return millimetreDecimals(unit); }

std::int64_t nearestMicrometres(double micrometres)
{
    if (std::isnan(micrometres))
        return 0;
    // As a double the limit becomes exactly 2^62, so anything at or beyond it is held before
    // llround, which could not represent it.
    constexpr double limit = double(Length::kMaxMicrometres);
    if (micrometres >= limit)
        return Length::kMaxMicrometres;
    if (micrometres <= -limit)
        return -Length::kMaxMicrometres;
    return std::llround(micrometres);
}

// The number with its decimal point moved `shift` places to the right (left
// when negative), through its shortest decimal form: the number a reader
// would get by typing the moved digits.
template <typename To, typename From>
To shifted(From value, int shift)
{
    if (shift == 0 || value == From(0) || !std::isfinite(value))
        return To(value);
    char text[64];
    // Eight characters are kept free so a longer exponent can be written over the old one. For
    // example, 6.646 gives "6.646e+00".
    const auto written = std::to_chars(text, text + sizeof text - 8, value,
                                       std::chars_format::scientific);
    if (written.ec != std::errc())
        return To(value);
    char* e = text;
    while (e < written.ptr && *e != 'e')
        ++e;
    const char* digits = e + 1;
    if (digits < written.ptr && *digits == '+')
        ++digits;
    int exponent = 0;
    if (e == written.ptr || std::from_chars(digits, written.ptr, exponent).ec != std::errc())
        return To(value);
    // The new exponent is written straight after the 'e'. Shifting "6.646e+00" by 3 gives
    // "6.646e3", which parses back as exactly 6646.
    const auto end = std::to_chars(e + 1, text + sizeof text, exponent + shift);
    To result{};
    // If the shifted number does not fit in To, parsing fails and the value comes back unshifted.
    if (end.ec != std::errc() || std::from_chars(text, end.ptr, result).ec != std::errc())
        return To(value);
    return result;
}

} // namespace

Length Length::fromMm(double millimetres)
{
    return Length(nearestMicrometres(millimetres * 1000.0));
}

Length Length::fromUnit(double value, LengthUnit unit)
{
    return fromMm(storedToMm(value, unit));
}

double Length::toUnit(LengthUnit unit) const
{
    return double(m_um) / double(micrometresPer(unit));
}

Length Length::roundedToMm() const
{
    // Division truncates toward zero, so adding 500 away from zero first rounds halves outward.
    // For example, 6000500 µm becomes 6001 mm and −1500 µm becomes −2 mm.
    const std::int64_t whole = (m_um < 0 ? m_um - 500 : m_um + 500) / 1000;
    return Length(held(whole * 1000));
}

Length Length::truncatedToMm() const
{
    return Length(m_um / 1000 * 1000);
}

int Length::wholeMm() const
{
    const std::int64_t mm = roundedToMm().m_um / 1000;
    constexpr std::int64_t most = std::numeric_limits<int>::max();
    // Held to ±INT_MAX, the same bound on both sides.
    return int(mm > most ? most : mm < -most ? -most : mm);
}

QString Length::text(LengthUnit unit) const
{
    // Worked example: 6500400 µm in metres rounds to 6500 mm, and with 3 decimals splits into 6
    // and 500. The 500 loses its trailing zeros and the text is "6.5".
    const std::int64_t mm = roundedToMm().m_um / 1000;
    const int decimals = millimetreDecimals(unit);
    if (decimals == 0)
        return QString::number(mm);
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const std::int64_t magnitude = mm < 0 ? -mm : mm;
    QString number = QString::number(magnitude / scale);
    // Padding restores the leading zeros of the fraction: 5 mm in metres gives "005", so the text
    // is "0.005".
    QString fraction = QString::number(magnitude % scale).rightJustified(decimals, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    return mm < 0 ? u'-' + number : number;
}

Length Length::operator*(std::int64_t count) const
{
    std::int64_t product = 0;
    // This GCC/Clang builtin reports overflow; the result then takes the sign the true product
    // would have.
    if (__builtin_mul_overflow(m_um, count, &product))
        return Length((m_um < 0) != (count < 0) ? -kMaxMicrometres : kMaxMicrometres);
    return Length(held(product));
}

double storedToMm(double stored, LengthUnit unit)
{
    return shifted<double>(stored, decimalShift(unit));
}

double storedToMm(float stored, LengthUnit unit)
{
    // A float is printed in its own shortest form, so 6.646f moves to exactly 6646 and not to the
    // double nearest the float's binary value.
    return shifted<double>(stored, decimalShift(unit));
}

double mmToStored(double millimetres, LengthUnit unit)
{
    return shifted<double>(millimetres, -decimalShift(unit));
}

float mmToStoredFloat(double millimetres, LengthUnit unit)
{
    // The shifted digits are parsed directly as a float, so they are rounded only once.
    return shifted<float>(millimetres, -decimalShift(unit));
}

} // namespace platform
