// The texts and amounts of a bar row that the page and the workbook share.

#include "tables/quantity/sltable.h"

#include "core/model/barcore.h"
#include "tables/framework/lengthtext.h"
#include "tables/framework/tablehelpers.h"
#include "tables/shared/counttext.h"
#include "tables/shared/sumhelpers.h"

#include <algorithm>
#include <cmath>


// Builds one bar row's texts and amounts from lengths in millimetres. The cut length is shown in
// the cut-length column's unit, the total length in the total-length column's unit and the weight
// in the weight column's unit. `pieces` multiplies the bar's own count: with pieces 2 and count 5,
// each of the 10 bars adds its length to the total.
CVes_SLTable::BarTexts CVes_SLTable::barTexts(CVes_BarCore& bar, int pieces,
                                              bool wholeVaryingTotal) const
{
    const int k4 = m_units.value(kColCutLength, kMillimetre);
    const int k7 = m_units.value(kColTotalLength, kMetre);
    const int k8 = m_units.value(kColTotalWeight, kKilogram);
    // fL7 scales millimetres to the total-length column, fM to metres for the per-metre unit
    // weights, and fW kilograms to the weight column.
    const double fL7 = transUnit(kMillimetre, k7);
    const double fM = transUnit(kMillimetre, kMetre);
    const double fW = transUnit(kKilogram, k8);

    BarTexts texts;
    const bool varying = bar.isMultiVal() != 0;
    const int groups = bar.getMultiGroup();
    const int count = bar.count;
    const double first = bar.getLength(0);
    // Counts multiply in double: a large project's products pass what an int
    // holds.
    const double perElement = double(pieces) * count;
    double total = 0.0;
    if (varying) {
        const double last = bar.getLength(1);
        texts.cutLength =
            lengthtext::rangeText(first, last, lengthtext::gradedStep(first, last, groups), k4);
        // A graded bar's total is its mean length times its groups times pieces times count.
        total = lengthtext::gradedMean(first, last, groups) * groups * perElement;
        // Truncation happens before any unit conversion, so the total length and the weight both
        // use the whole millimetres.
        if (wholeVaryingTotal)
            total = std::trunc(total);
        // A count of zero or less shows "0" instead of a grouped text; the total count has no such
        // guard.
        texts.count = count <= 0 ? QStringLiteral("0")
                                  : counttext::grouped(groups, count);
        texts.totalCount = counttext::grouped(groups, perElement);
    } else {
        texts.cutLength = lengthtext::number(first, k4);
        // With first 1200 mm and perElement 10, total is 12000 mm, shown as 12 in a metre column.
        total = first * perElement;
        texts.count = count <= 0 ? QStringLiteral("0") : QString::number(count);
        texts.totalCount = QString::asprintf("%.0f", perElement);
    }
    texts.totalLength = total * fL7;
    texts.weight = barsum::barWeight(bar.grade, bar.DN, total, fM, fW);
    // Breaks are counted in the raw remark, before remarkText converts it: each "\r\n" and each
    // '|' counts once.
    texts.remarkBreaks = int(bar.remark.count(QStringLiteral("\r\n")) + bar.remark.count(u'|'));
    texts.remark = remarkText(bar.remark);
    return texts;
}
