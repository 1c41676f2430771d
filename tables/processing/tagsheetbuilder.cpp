/*
 * Fills a bar-tag sheet from processing rows. prepare resets the table and takes its units and
 * layout from the source sheet. walk, or several walkPart calls followed by one finish, goes
 * through the rows in order. Heading rows set the current project, storey, element type and
 * element texts, and each processed bar is handed to the caller's function. addBarTag records tag
 * numbers into the current element's range, kept in m_first and m_last. An element heading
 * reserves a slot in m_lpList, which closeElement later fills with the range or removes.
 */
#include "tables/processing/tagsheetbuilder.h"

#include "core/model/processsteel.h"
#include "tables/framework/tablehelpers.h"
#include "tables/processing/liaopaitable.h"
#include "tables/processing/processtableeditline.h"
#include "tables/shared/counttext.h"
#include "tables/shared/sumhelpers.h"

namespace {

using EditLine = CVes_ProcessTableEditLine;

// Both captions begin with thirteen blanks.
const QString kElementCaption = QStringLiteral("             构件料牌");
const QString kTotalCaption = QStringLiteral("             构件总料牌");

} // namespace

void TagSheetBuilder::prepare(CVes_LiaoPaiTable& table, const CVes_TableBase& source,
                              int lengthColumn, int layout)
{
    table.clearnAllLineOnly();
    table.m_lpList.clear();
    table.m_units = source.m_units;
    table.m_lengthUnit = source.m_units.value(lengthColumn, CVes_Template::kMillimetre);
    table.m_shapeUnit = source.shapeLengthUnit();
    // A layout no page draws would leave every tag off the paper.
    if (CVes_LiaoPaiTable::tagsPerPage(layout) == 0)
        layout = CVes_LiaoPaiTable::kLayoutJ2;
    table.setLiaoPaiDerect(unsigned(layout));
    table.m_texts[6].set(&source.m_texts[6]);
}

bool TagSheetBuilder::modeTakes(int tagMode, const CVes_BarCore& bar)
{
    if (tagMode == kMainBarsOnly)
        return !bar.isGuJin();
    if (tagMode == kStirrupsOnly)
        return bar.isGuJin() != 0;
    return true;
}

QString TagSheetBuilder::prefixOf(const QString& text)
{
    // Trailing blanks are dropped before the hyphen. For example, "A1  " gives "A1-", and an
    // all-blank text gives an empty prefix rather than a lone "-".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end > 0 ? text.left(end) + u'-' : QString();
}

QString TagSheetBuilder::countText(const CVes_LiaoPai& tag)
{
    // A tag with groups (auxB above 0) is written through counttext with its count and auxB; any
    // other tag gets its plain count.
    return tag.auxB > 0 ? counttext::grouped(tag.count, tag.auxB) : QString::number(tag.count);
}

QString TagSheetBuilder::gradeText(const CVes_ProcessSteel& bar, const QString& stockText)
{
    const QString grade = Steel_GradeDNToTableString(bar.grade, bar.DN, bar.steelType);
    // A stock text, when one is given, follows the grade in parentheses.
    return stockText.isEmpty() ? grade : grade + QStringLiteral(" (") + stockText + u')';
}

QString TagSheetBuilder::weightText(const CVes_ProcessSteel& bar, const CVes_LiaoPai& tag,
                                    double lengthPerBar, double toMetre)
{
    // Weighs all the tag's bars at once: tagBars gives their number, which is multiplied by one
    // bar's length and converted with toMetre.
    return QString::asprintf("%.2f", barsum::barWeight(bar.grade, bar.DN,
                                                       double(bar.tagBars(tag)) * lengthPerBar,
                                                       toMetre, 1.0));
}

TagSheetBuilder::TagSheetBuilder(CVes_LiaoPaiTable& table, Options options)
    : m_table(table), m_options(std::move(options))
{
}

void TagSheetBuilder::walk(const TableLineList& rows,
                           const std::function<void(CVes_ProcessSteel&)>& bar)
{
    // To build from several lists, call walkPart for each list and finish once, so that the last
    // element is closed and the sheet is sorted only at the end.
    walkPart(rows, bar);
    finish();
}

void TagSheetBuilder::walkPart(const TableLineList& rows,
                               const std::function<void(CVes_ProcessSteel&)>& bar)
{
    for (CVes_TableBaseLine* row : rows) {
        auto* line = dynamic_cast<EditLine*>(row);
        // Empty rows are skipped entirely, so a heading marked empty neither closes the current
        // element nor changes the texts.
        if (!line || line->isNull())
            continue;
        if (line->getType() != EditLine::kSteelRow)
            heading(*line);
        // This check still runs for a heading row; a heading whose bar is empty, as insertHeading
        // makes it, hands no bar on.
        CVes_ProcessSteel* steel = line->getProcessSteel();
        // A bar that is not processed gets no tag.
        if (!steel->isNull() && steel->isProcess())
            bar(*steel);
    }
}

void TagSheetBuilder::finish()
{
    closeElement(false);
    m_table.sortSteel();
}

void TagSheetBuilder::heading(const EditLine& row)
{
    const unsigned int kind = row.getType();
    // The current element is closed before any text changes, so its tag carries the names it was
    // built under. Only a project heading asks for the total caption.
    closeElement(kind == EditLine::kProjectRow);
    m_first = -1;
    m_last = -1;
    // Each level clears the levels below it; a new storey, for example, drops the old element type
    // and element.
    switch (kind) {
    case EditLine::kProjectRow:
        m_project = row.getProject();
        m_storey.clear();
        m_eleType.clear();
        m_element.clear();
        break;
    case EditLine::kStoryRow:
        m_storey = row.getStory();
        m_eleType.clear();
        m_element.clear();
        break;
    case EditLine::kEleTypeRow:
        m_eleType = row.getEleType();
        m_element.clear();
        break;
    default:
        m_element = row.getEle();
        // A '|' in the element text becomes a line break on the tag.
        m_element.replace(u'|', u'\n');
        // The element tag's place, before the element's bar tags; its texts
        // come when the element ends and its range is known.
        if (m_options.elementTags) {
            m_pending = qsizetype(m_table.m_lpList.size());
            m_table.m_lpList.emplace_back();
        }
        break;
    }
}

void TagSheetBuilder::closeElement(bool byProject)
{
    // When no element tag is pending, because element tags are off or the element is already
    // closed, there is nothing to do.
    if (m_pending < 0)
        return;
    // An element with no bar tagged (a list's heading row, an element whose
    // bars are not processed) gets no tag: a range of no tags would send
    // the shop looking for bundles that do not exist.
    if (m_first <= 0) {
        m_table.m_lpList.erase(m_table.m_lpList.begin() + m_pending);
        m_pending = -1;
        return;
    }
    // An element of one tag names that tag alone.
    const QString range = m_first > 0 && m_first == m_last
        ? QString::asprintf("%s料牌%d", qUtf8Printable(m_options.prefix), m_first)
        : QString::asprintf("%s料牌%d～%d", qUtf8Printable(m_options.prefix), m_first, m_last);
    const QString& caption =
        byProject && m_options.totalCaptionOnProject ? kTotalCaption : kElementCaption;
    // The slot reserved at the heading keeps its place before the element's bar tags, even though
    // those tags were added after it.
    m_table.m_lpList[std::size_t(m_pending)].setData(
        {m_project, m_storey, m_eleType, range, caption, m_element}, nullptr);
    m_pending = -1;
}

void TagSheetBuilder::addBarTag(const QStringList& texts, CVes_ProcessSteel* bar, int number)
{
    if (m_options.barTags)
        m_table.Add(texts, bar);
    // The number joins the element's range even when bar tags are not written, so element tags
    // still name a range. m_first takes the first number above 0, and m_last is simply the latest
    // number, not the largest.
    if (m_first <= 0)
        m_first = number;
    m_last = number;
}
