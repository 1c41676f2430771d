#pragma once
// The rules by which the sheet views read what the user types into a cell:
// numbers and formulas, a grade letter before a diameter, and an entry in
// two parts around a separator ("3/4" groups and count, "100~300" a range).
// Plain functions, so that every sheet view reads its cells alike.

#include "core/model/barlimits.h"
#include "core/model/steelrecordid.h"
#include "platform/length.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CVes_BarCore;
class CVes_ReferenceBase;
class CVes_Variable;
class CVes_Steel;

namespace cellentry {

// A text cut at the first occurrence of the first separator of the list
// that it holds at all; `second` is empty when it holds none.
struct Parts {
    QString first;
    std::optional<QString> second;
};
Parts splitAtFirstOf(const QString& text, const QStringList& separators);

// Refusing what a cell cannot hold: the user is told the entry and what the
// cell takes ("[1e6] 根数必须是0到99999之间的整数"), or, for a formula that
// gives no value, only the formula's own words (`reason`: "[1e6] 不能计算：
// 变量e6没有定义！").
void refuse(const QString& entry, const barlimits::Field& field, const QString& reason = {});
// The words of that refusal, for a message that names several refusals.
QString refusal(const QString& entry, const barlimits::Field& field, const QString& reason = {});
// Whether `value`, what `entry` gave, fits the field; refused when not.
bool fits(const QString& entry, double value, const barlimits::Field& field);
// The value of a number or formula without variables typed into a cell of
// `field`, an empty entry being 0; refused (nullopt) when the text is none
// or a sign alone ("-"). Full-width digits and marks read as plain ones.
// The caller rounds it and then sees whether it `fits`.
std::optional<double> numberFor(const QString& entry, const barlimits::Field& field);
// A count typed into a cell of `field`: its value plus `addend`, truncated
// towards zero; refused (nullopt) when the text is none, the value typed is
// below the field's least, or the count does not fit. With `refusal` given
// the words go there and nothing is shown.
std::optional<int> countFor(const QString& entry, double addend, const barlimits::Field& field,
                            QString* refusal = nullptr);

// The one reading of what a sheet's count cell takes: how a sheet rounds a
// typed fraction of a count, and the field of its count.
struct CountRule {
    // Added before the fraction is cut off (see userCountAddend).
    double addend = 0.0;
    // The count's own field; the bars of a group are held to kGroups.
    const barlimits::Field* count = &barlimits::kCount;
    // Whether a graded bar's entry without a separator is its bars of a
    // group; else it is its count.
    bool loneIsPerGroup = false;
    // Whether a "/" in a plain bar's count divides ("12/2" is 6), as in the
    // bar list; else it is refused as a separator.
    bool plainSlashDivides = false;
};
// What the user's digit for counts adds before a typed fraction is cut
// off: (10 - digit) / 10 (digit 5: 2.5 is 3, 2.4 is 2).
double userCountAddend();
// What a count entry gives a bar: its count and, for a graded bar, the bars
// of a group; each nullopt where the entry leaves it as it is.
struct TypedCounts {
    std::optional<int> count;
    std::optional<int> perGroup;
};
// A bar's count typed into its cell, by `rule`: a number or a formula
// without variables; for a graded bar also the bars of a group, then the
// count, around the first of "|", ",", ";", "/" and "\" ("5|16"), an
// empty first part leaving the bars of a group. A separator on a bar that
// is not graded is refused (but a "/" that divides by `rule`), as is a part
// that is no count the field holds.
// The refusal is shown, or given to `refusal` when that is given.
std::optional<TypedCounts> countsFor(const QString& entry, bool graded, const CountRule& rule,
                                     QString* refusal = nullptr);
// The value of a formula over the dimensions of `owner`, typed into a
// dimension of `field`, an empty entry being 0; refused with the formula's
// own words (nullopt) when the text is no formula, and with what the field
// takes when it is a sign alone ("-"). Full-width digits and marks read as
// plain ones. Not bounded: the caller sees whether what it makes of the
// value `fits`. A length is typed in the sheet's `unit`: the owner's
// lengths enter the formula in that unit, and the value is in it.
// With `refusal` given the words go there and nothing is shown.
std::optional<double> formulaFor(const CVes_ReferenceBase& owner, const QString& entry,
                                 const barlimits::Field& field,
                                 platform::LengthUnit unit = platform::LengthUnit::Millimetre,
                                 QString* refusal = nullptr);
// How a sheet ends what is typed into a dimension: `family` is 1 for a
// stirrup, else 0; with `endsNumbers` a length typed as a plain number is
// ended by the user's rule too (the processing and quantity sheets), else
// only a computed one is (the bar list, the bar pane, find and replace).
struct DimensionRule {
    int family = 0;
    bool endsNumbers = false;
};
// The one reading of what a shape's dimension takes, in every sheet, the
// bar pane and find and replace: the value `entry` gives `variable` of
// `owner`, in the unit the variable holds (millimetres for a length,
// degrees for an angle). A length is typed in the sheet's `shapeUnit` and
// kept in whole millimetres (6000.5 in millimetres is 6001, 6.5 in metres
// 6500); one a formula computes, or any with `rule.endsNumbers`, is ended
// by the user's rule for the last digits. An angle, a whole number and the
// segment count are taken as typed. Refused when the entry is no formula
// over the owner's dimensions or gives what the dimension cannot hold; the
// words are shown, or go to `refusal` when that is given. `substitute`,
// when given, makes the text that is evaluated of the entry (the anchorage
// keywords replaced by their lengths).
using Substitute = std::function<QString(const QString&)>;
std::optional<double> dimensionFor(const CVes_ReferenceBase& owner, const CVes_Variable& variable,
                                   const QString& entry, platform::LengthUnit shapeUnit,
                                   DimensionRule rule, QString* refusal = nullptr,
                                   const Substitute& substitute = {});
// A dimension typed with the other end of its range ("2000~3000"): the two
// ends around the first of "~", "'", "," and ";", the value read as
// dimensionFor reads it and the end ended by the user's rule whatever it
// is. Without a separator both ends are the value; an empty end after one
// leaves the end as it is (nullopt).
struct TypedRange {
    double first = 0.0;
    std::optional<double> last;
    // The end a bar takes: a plain bar's is its value.
    std::optional<double> endOf(bool graded) const { return graded ? last : first; }
};
std::optional<TypedRange> rangeFor(const CVes_ReferenceBase& owner, const CVes_Variable& variable,
                                   const QString& entry, platform::LengthUnit shapeUnit,
                                   DimensionRule rule, QString* refusal = nullptr,
                                   const Substitute& substitute = {});
// Where a typed dimension's range end begins: the text around the first
// of the range separators.
Parts rangeParts(const QString& entry);
// The text a dimension's editor opens with on a sheet whose shapes measure
// in `shapeUnit`: a length in that unit to a tenth of a millimetre ("6.5"
// in metres, "6500.0" in millimetres), an angle or a number as it is held,
// both ends of a graded bar's range ("2000.0~3000.0"), a text as it is.
QString dimensionText(const CVes_Variable& variable, bool ranged, platform::LengthUnit shapeUnit);
// The unit a dimension is typed in on a sheet whose shapes measure in
// `shapeUnit`: a length in it, an angle or a count as it is.
platform::LengthUnit typedUnitOf(const CVes_Variable& variable, platform::LengthUnit shapeUnit);
// Whether `text`, typed for the dimension `name` of `owner` outside its cell
// (the bar pane), is taken as the cell would take it: a formula over the
// owner's dimensions whose value the dimension's field holds; refused when
// not. A text dimension, or a name the owner lacks, takes anything.
bool dimensionTakes(const CVes_ReferenceBase& owner, const QString& name, const QString& text,
                    platform::LengthUnit shapeUnit = platform::LengthUnit::Millimetre);
// The text to keep for the dimension `name` of `owner` once it `dimensionTakes`
// it: a number or formula as meant (`asMeant`), so that the owner computes
// what was checked; a text dimension keeps what was typed.
QString dimensionEntry(const CVes_ReferenceBase& owner, const QString& name, const QString& text);
// A varying bar takes no typed cut length: its lengths follow its shape,
// one a bar of the range, and one length typed would stand for all of them.
// Whether `bar` may take one; when not, the user is told so.
bool typedLengthTaken(const CVes_BarCore& bar);
// The words of that refusal.
QString varyingLengthRefusal();
// A cut length typed for `bar`: a number or a formula without variables
// the cut-length field holds; refused (nullopt) with a message when the
// text is none or the bar is varying.
std::optional<double> typedLengthFor(const CVes_BarCore& bar, const QString& entry);

// Whether a typed text can be kept in the sheet's file (GBK holds every
// character); refused with a message when not.
bool storableText(const QString& entry);
// The words of that refusal; empty for a text the file holds.
QString unstorableText(const QString& entry);

// Whether one of a bar's three spacing texts holds what the spacing column
// shows of it: empty, or a whole number the spacing field holds, blanks
// around it allowed ("150", " 200"). The column shows the number a text
// starts with, so "150mm", "1e6", "100/200" or "@150" would show as
// another number or as nothing.
bool spacingPartHolds(const QString& part);
// Whether all three spacing texts of `bar` hold.
bool spacingsHold(const CVes_Steel& bar);
// A bar size typed for a bar ("C25", "A", "25"), read by the typing rule
// (transTypedGuige); the words "[abc] 钢筋规格值输入不正确！" when it names
// no size.
QString sizeRefusal(const QString& entry);

// A number typed with a Chinese input method as the user meant it: the
// full-width forms of the keyboard's characters ("８", "～", "－", "，")
// are read as the plain ones, the ideographic space as a space, and the
// wave dash and minus sign as "~" and "-". For entries that are numbers,
// sizes, ranges or shape numbers; a text cell keeps what was typed.
QString asMeant(const QString& entry);
// Whether `text` is a sign with nothing after it ("-", "+", "- -"): the
// formulas read it as 0, but the user typed no number, and a cell that took
// it would hold a 0 the user never asked for.
bool isBareSign(const QString& text);
// The words for a typed shape number that names no shape in the library.
QString unknownShapeNumber(const QString& entry);

// value + `addend` truncated towards zero, as a count is taken from what
// was typed (2.3 + 0.7 gives 3); not bounded: `fits` decides.
double truncatedSum(double value, double addend);

// The value of a typed number or formula without variables, full-width
// digits and marks read as plain ones; nullopt with the formula's own
// reason ("警告：…") when the text is none, and with no reason when it is
// a sign alone ("-", which the formulas would read as 0).
std::optional<double> numberOf(const QString& text, QString* reason = nullptr);

// value + `addend`, truncated towards zero (2.3 + 0.7 gives 3, 2.2 + 0.7
// gives 2); 0 for what no int holds.
int roundedUp(double value, double addend);

// A typed length (millimetres) after the user's rule for the last digits.
// The rule works on whole millimetres: 10500.6 becomes 10501 before the rule;
// 0 for what no int holds. `family` is 1 for a stirrup, else 0.
double endedLength(double millimetres, int family);


// A grade and diameter typed as one text: a leading grade letter A to E, L
// or N (either case) gives grade 1 to 5, 12 or 14 and the rest is the
// diameter; without one the grade is 0 and the whole text the diameter.
struct GradeEntry {
    int grade = 0;
    QString diameter;
};
GradeEntry splitGradeLetter(const QString& text);

// The shape (or with `start` the start style) a typed number names: the
// user's own number, else the key written "190-001"; the null key when it
// names nothing in the library.
CSteelRecordId typedKey(const QString& entry, bool start);

} // namespace cellentry
