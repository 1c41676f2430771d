#pragma once
// A length, and the units a sheet types, shows and stores lengths in. Every
// length of the program is held as one integer count of micrometres; a
// sheet's millimetres, centimetres or metres exist only where a length is
// typed, shown or written to a file, and a length is read only into a named
// unit. Micrometres hold every millimetre a stored float or a typed figure
// can name in any of the units (six decimals of a metre), and a sum of
// 200,000 bars each as long as the longest bar (an int of millimetres) stays
// far below the 64-bit limit.

#include <QString>

#include <compare>
#include <cstdint>

namespace platform {

enum class LengthUnit { Millimetre, Centimetre, Metre };

// The unit of a sheet column's unit code (0 mm, 1 cm, 2 m); millimetres for
// any other code, a column without a unit among them.
LengthUnit lengthUnitOfColumn(int code);
// The column unit code of a unit.
int columnCodeOf(LengthUnit unit);
// How many micrometres one of the unit is.
std::int64_t micrometresPer(LengthUnit unit);
// The decimals a whole millimetre needs in the unit: 0, 1 or 3.
int millimetreDecimals(LengthUnit unit);

class Length {
public:
    // The most a length holds, either way (4.6 million kilometres): the sum
    // of two of them still fits in 64 bits.
    static constexpr std::int64_t kMaxMicrometres = (std::int64_t(1) << 62) - 1;

    constexpr Length() = default;
    static constexpr Length fromMicrometres(std::int64_t micrometres)
    {
        return Length(held(micrometres));
    }
    // The nearest micrometre of a number of millimetres (or of the unit);
    // NaN is nothing and what lies beyond the range is held to it.
    static Length fromMm(double millimetres);
    static Length fromUnit(double value, LengthUnit unit);

    constexpr std::int64_t toMicrometres() const { return m_um; }
    double toMm() const { return double(m_um) / 1000.0; }
    double toUnit(LengthUnit unit) const;

    // Whole millimetres: rounded with halves away from zero, or truncated
    // toward zero.
    Length roundedToMm() const;
    Length truncatedToMm() const;
    // Rounded whole millimetres as an int (held to the int range).
    int wholeMm() const;

    // The length in the unit, in whole millimetres of it with as many
    // decimals as a millimetre needs there and the zeros at the end left off:
    // 6500.4 mm is "6.5" m, "650" cm and "6500" mm; 6000.5 mm is "6001" mm.
    QString text(LengthUnit unit) const;

    constexpr Length operator-() const { return Length(-m_um); }
    constexpr Length operator+(Length other) const { return Length(held(m_um + other.m_um)); }
    constexpr Length operator-(Length other) const { return Length(held(m_um - other.m_um)); }
    Length& operator+=(Length other) { return *this = *this + other; }
    Length& operator-=(Length other) { return *this = *this - other; }
    // Times a count, held to the range.
    Length operator*(std::int64_t count) const;
    Length abs() const { return Length(m_um < 0 ? -m_um : m_um); }

    constexpr auto operator<=>(const Length&) const = default;

private:
    constexpr explicit Length(std::int64_t micrometres) : m_um(micrometres) {}
    static constexpr std::int64_t held(std::int64_t um)
    {
        return um > kMaxMicrometres ? kMaxMicrometres : um < -kMaxMicrometres ? -kMaxMicrometres : um;
    }

    std::int64_t m_um = 0;
};

// A file keeps a length as a float or double in the sheet's unit. These move
// a stored number to the millimetres the program holds and back by shifting
// its decimal point, so that 6.646 stored in metres is held as exactly what
// 6646 typed in millimetres is, and a list read and written unchanged gives
// the same bytes. A stored float is held as a double: millimetres of a float
// in metres need more digits than a float has.
double storedToMm(double stored, LengthUnit unit);
double storedToMm(float stored, LengthUnit unit);
double mmToStored(double millimetres, LengthUnit unit);
float mmToStoredFloat(double millimetres, LengthUnit unit);

} // namespace platform
