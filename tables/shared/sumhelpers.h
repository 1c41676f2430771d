#pragma once
// What the sheets' summaries share once their bars are collected: the
// counted length of a bar row, the unit weight of a grade, the order of the
// length items and the raw-stock record of an item.

#include "core/model/steel.h"
#include "envora/rules.h"
#include "envora/steelyuancaidata.h"
#include "tables/framework/lengthtext.h"
#include "tables/shared/sortrules.h"
#include "tables/shared/sumitems.h"

#include "platform/saturate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace barsum {

// One bar row in an element of `pieces` pieces: its total length in metres,
// its bar count and the factor by which its intermediate-connection counts
// are multiplied (both in 64 bits: a graded row's bars of every piece
// outnumber an int) (left alone when a multi-value bar counts none), under the
// rules' joint options. Refreshes the count texts of the bar's intermediate
// connections.
void singleSteelAmount(CVes_BarCore* bar, int pieces, const CVes_SortRules& rules, double& length,
                       std::int64_t& count, std::int64_t& midFactor);

// The value truncated towards zero; 0 for what no int holds.
inline int truncated(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= double(std::numeric_limits<int>::max()))
        return 0;
    return int(value);
}

// kg/m of a bar of that grade and diameter (cold-rolled grades weigh by their
// own tables).
inline double unitWeight(int grade, float diameter)
{
    int kind = 0;
    if (grade == 12)
        kind = 1;
    else if (grade == 14)
        kind = 2;
    return Info_getSteelWeight(diameter, kind);
}

// The weight of `length` of bar of that grade and diameter, the length in
// the unit that `toMetre` converts to metres, the weight in the unit that
// `toWeight` converts kilograms to. Every sheet weighs its bar rows, tags
// and sizes by it, the factors always in this order, so that the same bars
// weigh the same to the last digit on every sheet.
inline double barWeight(int grade, float diameter, double length, double toMetre, double toWeight)
{
    return unitWeight(grade, diameter) * length * toMetre * toWeight;
}

// The weight of `metres` of bar of that grade and diameter, in the unit that
// `toWeight` converts kilograms to.
inline double weightOf(int grade, float diameter, double metres, double toWeight)
{
    return barWeight(grade, diameter, metres, 1.0, toWeight);
}

// The weight of a length item whose length is in the unit that `toMetre`
// converts to metres (1 for an item summed in metres).
inline double weightOf(const CVes_SumLengthItem& item, double toWeight, double toMetre = 1.0)
{
    return barWeight(item.grade, item.diameter, item.length, toMetre, toWeight);
}

// The length of one bar of a row that is not graded, in millimetres, as
// every sheet counts it: worked out from its shape, or as typed (or kept for
// a shape no library holds), in whole millimetres.
inline double singleLength(CVes_BarCore& bar)
{
    if (bar.calcLength && !bar.isShapeMissing())
        return CVes_BarCore::wholeMillimetres(bar.getLength(0));
    return CVes_BarCore::wholeMillimetres(bar.length);
}

// The length of one bar of a row in millimetres: a graded bar's the mean of
// its group's lengths (lengthtext::gradedMean).
inline double meanLength(CVes_BarCore& bar)
{
    if (bar.isMultiVal())
        return lengthtext::gradedMean(CVes_BarCore::wholeMillimetres(bar.getLength(0)),
                                      CVes_BarCore::wholeMillimetres(bar.getLength(1)),
                                      bar.getMultiGroup());
    return singleLength(bar);
}

// What `weight` of raw stock priced `price` a tonne costs; `perTonne`
// converts tonnes to the weight's unit.
inline double costOf(double weight, double perTonne, double price)
{
    return weight / perTonne * price;
}

// The bars of a bar row in an element of `pieces` pieces: a graded row has
// `count` bars in each of its groups. In 64 bits and saturated: a graded
// row's bars of every piece outnumber an int.
inline std::int64_t barCount(const CVes_BarCore& bar, int pieces)
{
    return platform::saturatedProduct(
        {pieces, bar.count, bar.isMultiVal() ? bar.getMultiGroup() : 1});
}

// The stirrups the processing fee is charged for (those counted in the
// sheet, or the number the rules give when they are not counted) and the
// fee, in single precision as the rules store the fee a stirrup.
struct StirrupFee {
    std::int64_t count;
    float fee;
};
inline StirrupFee stirrupFee(const CVes_SortRules& rules, std::int64_t counted)
{
    const std::int64_t count = rules.m_autoStirrupCount ? counted : rules.m_stirrupCount;
    return {count, float(count) * rules.m_stirrupFee};
}

// The length a bar row adds in an element of `pieces` pieces, in the unit
// `fromMm` converts millimetres to: a graded group bar by the mean of its
// group's lengths, any other bar by its length (see singleLength).
inline double countedMetres(CVes_BarCore& bar, int pieces, double fromMm)
{
    if (bar.isMultiVal())
        return meanLength(bar) * pieces * bar.getMultiGroup() * bar.count * fromMm;
    return singleLength(bar) * pieces * bar.count * fromMm;
}

// The unit factors of the summaries that count metres of bar: bar lengths
// (millimetres) are summed in metres; weights are shown in the weight
// column's unit.
struct MetreUnits {
    double toMetre;
    double toWeight;
    double perTonne;
};
MetreUnits metreUnits(int weightUnit);

// Ascending by diameter, grade and coating; reversed for the large-to-small
// diameter order (0).
inline void sortLengths(SumLengthItems& items, int dnOrder)
{
    if (items.size() < 2)
        return;
    std::stable_sort(items.begin(), items.end(),
                     [](const CVes_SumLengthItem& a, const CVes_SumLengthItem& b) {
                         if (a.diameter != b.diameter)
                             return a.diameter < b.diameter;
                         if (a.grade != b.grade)
                             return a.grade < b.grade;
                         return a.coating < b.coating;
                     });
    if (dnOrder == 0)
        std::reverse(items.begin(), items.end());
}

// The record of a bar size (diameter, grade, bar type) in the list's own
// library; when it has none, a copy of the stock file's record, or else a
// default unpriced record, is appended to the own library first.
inline CVes_SteelYuanCaiData* stockRecord(CVes_SteelYuanCaiDataLib& own,
                                          const CVes_SteelYuanCaiDataLib& stockFile,
                                          float diameter, int grade, int type)
{
    if (CVes_SteelYuanCaiData* record = own.getYuanCai(diameter, unsigned(grade), unsigned(type)))
        return record;
    if (const CVes_SteelYuanCaiData* found =
            stockFile.getYuanCai(diameter, unsigned(grade), unsigned(type)))
        return own.append(*found);
    CVes_SteelYuanCaiData fresh;
    fresh.DN = diameter;
    fresh.steelType = type;
    fresh.grade = grade;
    fresh.price = 0.0f;
    return own.append(fresh);
}

inline CVes_SteelYuanCaiData* stockRecord(CVes_SteelYuanCaiDataLib& own,
                                          const CVes_SteelYuanCaiDataLib& stockFile,
                                          const CVes_SumLengthItem& item)
{
    return stockRecord(own, stockFile, item.diameter, item.grade, item.coating);
}

// Each size of a sheet's whole list in the rules' diameter order (see
// sortLengths), numbered from 1, with its raw-stock record from the sheet's
// own library or the user's stock file ("KUCUN.xml", read once a call).
using SizeVisit = std::function<void(const CVes_SumLengthItem& item, int number,
                                     const CVes_SteelYuanCaiData& stock)>;
void forEachSize(SumLengthItems& items, int dnOrder, CVes_SteelYuanCaiDataLib& own,
                 const SizeVisit& visit);

} // namespace barsum
