/*
 * Writes the texts a bar shows on processing pages and workbooks. Number formatting is left to
 * lengthtext and counttext, and this code only chooses between the graded and plain forms and
 * gathers a bar's tags into rows of labels and texts that line up.
 */
#include "tables/processing/processtexts.h"

#include "core/model/processsteel.h"
#include "tables/framework/lengthtext.h"
#include "tables/framework/template.h"
#include "tables/shared/counttext.h"

#include <cmath>

namespace processtext {

namespace {

// The number of tags gathered into one cell before the next entry starts.
constexpr int kTagsPerRow = 3;

} // namespace

QString lengthText(CVes_ProcessSteel& bar, int lengthUnit)
{
    if (bar.isMultiVal()) {
        const double first = bar.getLength(0);
        const double last = bar.getLength(1);
        const double step = lengthtext::gradedStep(first, last, bar.getMultiGroup());
        return lengthtext::rangeText(first, last, step, lengthUnit);
    }
    return lengthtext::number(bar.getLength(0), lengthUnit);
}

QString countText(const CVes_ProcessSteel& bar)
{
    if (bar.count <= 0)
        return QStringLiteral("0");
    if (bar.isMultiVal())
        return counttext::grouped(bar.getMultiGroup(), bar.count);
    return QString::asprintf("%d", bar.count);
}

QString tagLabel(int number, int sub)
{
    return sub > 0 ? QString::asprintf("料牌 %d.%d", number, sub)
                   : QString::asprintf("料牌 %d", number);
}

TagRows tagRows(const CVes_ProcessSteel& bar, int firstTag)
{
    TagRows rows;
    const LiaoPaiArray& tags = *bar.getLpArrayPtr();
    // A negative firstTag starts at 0. `n` counts the tags taken, so every third one starts a new
    // entry; for example, five tags give two entries, holding three tags and two tags.
    for (int i = std::max(firstTag, 0), n = 0; i < int(tags.size()); ++i, ++n) {
        const CVes_LiaoPai& tag = tags[std::size_t(i)];
        if (n % kTagsPerRow == 0) {
            rows.labels.append(QString());
            rows.texts.append(QString());
        } else {
            // Tags within an entry are separated by line breaks, so the labels and texts line up
            // line by line.
            rows.labels.last() += u'\n';
            rows.texts.last() += u'\n';
        }
        rows.labels.last() += tagLabel(tag.mark, tag.auxA);
        rows.texts.last() += tag.text;
    }
    return rows;
}

} // namespace processtext
