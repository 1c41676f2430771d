/*
 * Builds the texts and quantities a bar-list row shows. Spacings are read from the bar's three
 * spacing texts, and unit-row labels are built from the list's unit names and locations. Total
 * length and weight are scaled by factors that ColumnFactors::of takes once from the list's column
 * units and that every barQuantity call then reuses. barLengths computes a bar's lengths once for
 * all of its row's texts. refreshAnchorage writes the list's design values into the bar's
 * variables, so it has to run before those lengths are read for shapes that use them to reflect
 * the values.
 */
#include "tables/barlist/bartexts.h"

#include "platform/saturate.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/lengthtext.h"
#include "tables/shared/sumhelpers.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The whole number a text begins with, as C's atoi reads it ("150mm" is 150,
// "abc" 0); out of range values are held at the ends of int.
int leadingInt(const QString& text)
{
    // Non-Latin-1 characters turn into '?' here, so parsing stops at them. strtoll skips leading
    // blanks and gives its own ends on overflow, which the clamp then brings to INT_MIN or
    // INT_MAX.
    const long long value = std::strtoll(text.toLatin1().constData(), nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

namespace barlist {

QString spacingText(const CVes_Steel& bar)
{
    const int s1 = leadingInt(bar.spacing1);
    // Each part is tested only against the parts before it. Spacings "100", "200", "100" give
    // "100\n200\n(搭100)", because the third differs from the second. "150", "150", "150" give
    // "150" alone.
    const int s2 = leadingInt(bar.spacing2);
    const int s3 = leadingInt(bar.spacing3);
    QString text;
    if (s1 > 0)
        text = QString::number(s1);
    if (s2 > 0 && s2 != s1)
        text += u'\n' + QString::number(s2);
    if (s3 > 0 && !(s3 == s1 && s3 == s2))
        text += QStringLiteral("\n(搭%1)").arg(s3);
    return text;
}

QString unitLabelText(const QStringList& names, const QStringList& locations,
                      const UnitLabel& label)
{
    const QString& start = label.start;
    const QString& end = label.end;
    // An index past the list gives an empty location. A run ending at the last name therefore has
    // no end location when the locations are not one longer than the names.
    const auto locationAt = [&locations](qsizetype i) {
        return i >= 0 && i < locations.size() ? locations[i] : QString();
    };
    // The location before the first unit named S and the one after the
    // first unit named E.
    const qsizetype first = names.indexOf(start);
    const qsizetype last = names.indexOf(end);
    // With names {A,B,C} and locations {L0,L1,L2,L3}, a run from B to C gives first 1 and last 2,
    // so the range is "L1～L3". When both locations are empty the range is empty, not a lone "～".
    const QString startLoc = first >= 0 ? locationAt(first) : QString();
    const QString endLoc = last >= 0 ? locationAt(last + 1) : QString();
    const bool located = !startLoc.isEmpty() || !endLoc.isEmpty();
    const QString range = located ? QStringLiteral("%1～%2").arg(startLoc, endLoc) : QString();

    // A single unit never gets the same-bars tail. The default branch also serves unknown forms
    // and writes the brackets even when the range is empty.
    if (end.isEmpty() || end == start) {
        switch (label.form) {
        case UnitLabel::kNames: return start;
        case UnitLabel::kLocations: return range;
        default: return QStringLiteral("%1（%2）").arg(start, range);
        }
    }

    QString run;
    // The run of names is built only when names are shown.
    if (label.form != UnitLabel::kLocations) {
        if (label.merged) {
            run = QStringLiteral("%1～%2").arg(start, end);
        } else {
            // From the first unit named S up to the first unit named E after
            // it (to the end when none is); nothing when E comes first.
            QStringList between;
            // The break test comes after the append, so E itself is included. Names {A,B,C,D} from
            // B to C give "B,C". If E comes before S, the loop stops before starting, and the run
            // is empty. An S that is absent also leaves the run empty.
            bool started = false;
            for (const QString& name : names) {
                if (!started && name == start)
                    started = true;
                if (started)
                    between.append(name);
                if (name == end)
                    break;
            }
            run = between.join(u',');
        }
    }
    const QString tail = label.same ? QStringLiteral(";  各单元之间钢筋相同")
                                    : QStringLiteral(";  各单元之间钢筋不同");
    // Forms below kNames get no range and fall to the default branch as names only. For kBoth, an
    // empty range drops the brackets.
    const QString shownRange = label.form > UnitLabel::kNames ? range : QString();
    switch (label.form) {
    case UnitLabel::kNames: return run + tail;
    case UnitLabel::kLocations: return range + tail;
    default:
        if (shownRange.isEmpty())
            return run + tail;
        return QStringLiteral("%1（%2）%3").arg(run, shownRange, tail);
    }
}

QString unitLineText(const CVes_SetupTable& table, const CVes_SetupTableLine& line)
{
    const int form = line.m_unitForm;
    // Only the three known forms are passed on, so an out-of-range stored form shows nothing
    // rather than the default names-only text.
    if (form < UnitLabel::kNames || form > UnitLabel::kBoth)
        return {};
    return unitLabelText(table.m_unitNames, table.m_unitLocs,
                         {line.getUnitStart(), line.getUnitEnd(), line.m_unitMerged,
                          line.m_unitSame, form});
}

ColumnFactors ColumnFactors::of(const CVes_SetupTable& table)
{
    // A column with no stored unit falls back to millimetres for the cut length, metres for the
    // total length and kilograms for the weight.
    const auto unit = [&table](int column, int fallback) {
        return table.m_units.value(column, fallback);
    };
    constexpr int mm = CVes_Template::kMillimetre;
    ColumnFactors f;
    f.shapeUnit = table.shapeLengthUnit();
    f.cutUnit = unit(CVes_SetupTable::kColCutLength, mm);
    f.cutFactor = CVes_Template::transUnit(mm, f.cutUnit);
    f.lenFactor = CVes_Template::transUnit(
        mm, unit(CVes_SetupTable::kColTotalLength, CVes_Template::kMetre));
    f.toMetre = CVes_Template::transUnit(mm, CVes_Template::kMetre);
    f.toWeight = CVes_Template::transUnit(
        CVes_Template::kKilogram, unit(CVes_SetupTable::kColTotalWeight, CVes_Template::kKilogram));
    return f;
}

void refreshAnchorage(const CVes_SetupTable& table, CVes_Steel& bar)
{
    const int d = platform::saturatedInt(bar.DN);
    bar.setVarValue(QStringLiteral("lae"), double(table.getMaoguBeishu(bar.grade, d, bar.steelType)));
    bar.setVarValue(QStringLiteral("la"), double(table.getLa(bar.grade, d, bar.steelType)));
    bar.setVarValue(QStringLiteral("lle"), double(table.getLle(bar.grade, d, bar.steelType)));
    const double cover = table.getExVarVal(CVes_TableBase::kVarCover);
    // Only a cover above 0 is written, so a list without a cover leaves the bar's own "bhc" value
    // as it was.
    if (cover > 0)
        bar.setVarValue(QStringLiteral("bhc"), cover);
}

BarLengths barLengths(CVes_Steel& bar)
{
    if (bar.isMultiVal())
        return {bar.getLength(0), bar.getLength(1)};
    return {float(barsum::singleLength(bar)), 0.0f};
}

BarQuantity barQuantity(CVes_Steel& bar, int pieces, const ColumnFactors& f)
{
    return barQuantity(bar, barLengths(bar), pieces, f);
}

BarQuantity barQuantity(const CVes_Steel& bar, const BarLengths& lengths, int pieces,
                        const ColumnFactors& f)
{
    BarQuantity q;
    // For a multi-value bar the base is the graded mean times the members per group, the bar count
    // and the pieces. If gradedMean gives 1500 for lengths 1000 and 2000 with 3 per group, a count
    // of 2 and 1 piece give a base of 9000 mm. With a metre length unit (factor 0.001), the shown
    // length is 9.
    if (bar.isMultiVal()) {
        const int perGroup = bar.getMultiGroup();
        q.base = lengthtext::gradedMean(lengths.first, lengths.last, perGroup) * perGroup
            * bar.count * pieces;
        q.shownLength = q.base * f.lenFactor;
    } else {
        const double length = lengths.first;
        // The shown length and the base are computed separately from the same product. The weight
        // always comes from the millimetre base, converted through toMetre and toWeight.
        q.shownLength = double(bar.count) * length * pieces * f.lenFactor;
        q.base = length * bar.count * pieces;
    }
    q.weight = barsum::barWeight(bar.grade, bar.DN, q.base, f.toMetre, f.toWeight);
    return q;
}

} // namespace barlist
