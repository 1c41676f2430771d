#include "tables/processing/processtable.h"

#include "core/model/processsteel.h"
#include "platform/archive.h"
#include "tables/framework/importplace.h"
#include "tables/framework/sheetsetup.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/undoinparts.h"
#include "tables/processing/processtableeditline.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using EditLine = CVes_ProcessTableEditLine;

constexpr sheetsetup::Column kColumns[CVes_ProcessTable::kColumnCount] = {
    {"钢  筋\n\n部  位", nullptr, 15, CVes_Template::kNoUnit},
    {"钢筋\n \n编号", nullptr, 7, CVes_Template::kNoUnit},
    {"钢筋\n \n规格", nullptr, 7, CVes_Template::kNoUnit},
    {"钢筋形状\n", nullptr, 22, CVes_Template::kMillimetre},
    {"断料\n长度", nullptr, 7, CVes_Template::kMillimetre},
    {"总\n根数", nullptr, 6, CVes_Template::kNoUnit},
    {"料牌编号", nullptr, 12, CVes_Template::kNoUnit},
    {"原材", nullptr, 8, CVes_Template::kNoUnit},
    {"备注", nullptr, 16, CVes_Template::kNoUnit},
};

// Fewest bytes a stored row can take: its four leading ints.
constexpr qsizetype kLeastLineBytes = 4 * 4;

EditLine* blankHeading(unsigned int kind)
{
    auto* line = new EditLine(kind);
    line->m_null = 0;
    line->setSteelNull(1);
    line->addStandardLengths();
    return line;
}

// The project, storey, element-type and element rows as imports keep them.
const importplace::Headings& headings()
{
    static const importplace::Headings meaning{
        EditLine::kProjectRow,
        [](unsigned int kind, CVes_TableBaseLine* row) {
            const EditLine* line = EditLine::of(row);
            if (!line)
                return QString();
            switch (kind) {
            case EditLine::kProjectRow: return line->getProject();
            case EditLine::kStoryRow: return line->getStory();
            case EditLine::kEleTypeRow: return line->getEleType();
            default: return line->getEle();
            }
        },
        [](CVes_TableBaseLine& heading) -> CVes_TableBaseLine* {
            auto* line = new EditLine();
            line->copy(EditLine::of(&heading));
            line->setLock(0);
            return line;
        },
        [](unsigned int kind) -> CVes_TableBaseLine* { return blankHeading(kind); },
        [](CVes_TableBaseLine& a, CVes_TableBaseLine& b) {
            const EditLine* one = EditLine::of(&a);
            const EditLine* other = EditLine::of(&b);
            return one && other && one->compare(*other) != 0
                && one->getProcessSteel()->count == other->getProcessSteel()->count;
        },
    };
    return meaning;
}


} // namespace

CVes_ProcessTable::CVes_ProcessTable() : CVes_ProcessTable(Bare{})
{
    resetUndo();
}

CVes_ProcessTable::CVes_ProcessTable(Bare) : SnapshotSheet(true)
{
    setUpTemplate(QStringLiteral("钢筋加工明细单"), kColumns, 20);
    m_sortOrder = kSortDown;
    m_filter = kStirrups | kBent | kStraight;
}

CVes_ProcessTable::~CVes_ProcessTable() = default;

// File

void CVes_ProcessTable::Serialize(platform::Archive& ar)
{
    CVes_TableBase::Serialize(ar);

    if (ar.IsStoring()) {
        ar << std::int32_t(kVersion) << std::int32_t(m_liaoPaiDirect) << std::int32_t(m_sortOrder)
           << std::int32_t(m_reserved) << std::int32_t(m_filter);
        storeLines(ar);
        ar << m_zoom;
        return;
    }

    const int version = ar.readSchema(1, kVersion, platform::SchemaOf::File);
    // Everything is read first and taken over only when the whole part was
    // read, so that a damaged stream leaves the sheet's own data alone.
    std::int32_t layout = m_liaoPaiDirect;
    std::int32_t order = m_sortOrder;
    std::int32_t reserved = m_reserved;
    std::int32_t filter = m_filter;
    if (version >= 2)
        ar >> layout;
    if (version >= 4)
        ar >> order >> reserved >> filter;
    std::vector<std::unique_ptr<EditLine>> rows = readLines(ar, kLeastLineBytes);
    double zoom = m_zoom;
    if (version >= 3) {
        ar >> zoom;
        zoom = storedZoom(zoom);
    }

    m_liaoPaiDirect = layout;
    m_sortOrder = order;
    m_reserved = reserved;
    m_filter = filter;
    adoptLines(rows);
    m_zoom = zoom;
    resetUndo();
}

std::unique_ptr<CVes_TableBase> CVes_ProcessTable::createEmpty() const
{
    // Fields an older file lacks keep the values of a new sheet.
    return std::unique_ptr<CVes_ProcessTable>(new CVes_ProcessTable(Bare{}));
}

void CVes_ProcessTable::takeOver(CVes_TableBase& loaded)
{
    if (&loaded == this)
        return;
    auto& other = static_cast<CVes_ProcessTable&>(loaded);
    SnapshotSheet::takeOver(loaded);
    m_liaoPaiDirect = other.m_liaoPaiDirect;
    m_sortOrder = other.m_sortOrder;
    m_reserved = other.m_reserved;
    m_filter = other.m_filter;
}

// Content

void CVes_ProcessTable::Add(const CVes_ProcessSteel* bar)
{
    auto* line = new EditLine();
    if (bar)
        line->setSteel(bar);
    line->addStandardLengths();
    m_lines.append(line);
    markEdited();
}

void CVes_ProcessTable::append(const CVes_ProcessTable* other)
{
    if (other)
        appendCopiesOf(*other);
}

importplace::Plan CVes_ProcessTable::importPlan(const TableLineList& rows)
{
    const qsizetype cursor = m_lines.indexOf(getLine(getSelectRow()));
    return importplace::plan(m_lines, cursor, rows, headings());
}

QStringList CVes_ProcessTable::heldAlready(const TableLineList& rows)
{
    importplace::Plan plan = importPlan(rows);
    const QStringList held = importplace::heldAlready(m_lines, plan, rows, headings());
    qDeleteAll(plan.before + plan.after);
    return held;
}

bool CVes_ProcessTable::confirmImport(const TableLineList& rows)
{
    importplace::Plan plan = importPlan(rows);
    const bool go = importplace::confirmHeld(m_lines, plan, rows, headings(),
                                             QStringLiteral("正在导入钢筋……"));
    qDeleteAll(plan.before + plan.after);
    return go;
}

void CVes_ProcessTable::import(const TableLineList& rows)
{
    // A long sheet takes the rows a part at a time behind the progress
    // window: placing them, numbering its bars a stretch at a time, then
    // its undo step. The rows are in from the first part: the window has
    // no cancel.
    const bool inParts = m_lines.size() + rows.size() >= kRowsAtOnce;
    enum class Part { Place, Number, Page, Undo } part = Part::Place;
    Numbering numbering;
    UndoStepParts undo(*this);
    const auto next = [&] {
        switch (part) {
        case Part::Place:
            placeImported(rows);
            part = Part::Number;
            return false;
        case Part::Number:
            if (numberSome(numbering, inParts ? kPartTime : std::chrono::nanoseconds::max()))
                part = Part::Page;
            return false;
        case Part::Page:
            clearNullLineOfEnd();
            refreshCurPage();
            clearSelect();
            markEdited();
            part = Part::Undo;
            return false;
        case Part::Undo:
            break;
        }
        if (!inParts) {
            AddUndo();
            return true;
        }
        return undo();
    };
    if (inParts) {
        runPartsBehindProgress(QStringLiteral("正在导入钢筋……"), next);
        return;
    }
    while (!next()) {
    }
}

void CVes_ProcessTable::placeImported(const TableLineList& rows)
{
    if (getSelectRow() < 1)
        clearNullLineOfEnd();
    // Rows the sheet holds already are not taken twice; looked up in sets,
    // as an import of a long list into a long sheet would otherwise compare
    // every row with every other.
    const QSet<const CVes_TableBaseLine*> held(m_lines.cbegin(), m_lines.cend());
    QSet<const CVes_TableBaseLine*> seen;
    TableLineList taken;
    taken.reserve(rows.size());
    for (CVes_TableBaseLine* row : rows) {
        if (row && !held.contains(row) && !seen.contains(row)) {
            seen.insert(row);
            taken.append(row);
        }
    }
    const importplace::Plan plan = importPlan(taken);
    insertLinesBefore(m_lines.value(plan.at), plan.rowsWith(taken));
}

void CVes_ProcessTable::regenData()
{
    Numbering numbering;
    numberSome(numbering, std::chrono::nanoseconds::max());
    if (m_curPage >= 0)
        refreshCurPage();
}

bool CVes_ProcessTable::numberSome(Numbering& numbering, std::chrono::nanoseconds time)
{
    // The clock is read every so many rows: a row takes a microsecond or so.
    constexpr qsizetype kRowsBetweenLooks = 512;
    const auto start = std::chrono::steady_clock::now();
    const qsizetype count = m_lines.size();
    for (qsizetype& i = numbering.next; i < count;) {
        auto* line = EditLine::of(m_lines[i++]);
        if (line && !line->getProcessSteel()->isNull()) {
            CVes_ProcessSteel* bar = line->getProcessSteel();
            // Rows on every page are numbered again; one that keeps its
            // number stays shared with the undo snapshots.
            changeRow(line, [&] {
                if (bar->isAvailable())
                    line->setID(numbering.number++, 1);
                else
                    line->setID(-1, 1);
                // The rows follow the tags just numbered; a row always shows.
                line->setRows(std::max(bar->resetRows(), 1));
            });
        }
        if (i % kRowsBetweenLooks == 0 && i < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    return true;
}

void CVes_ProcessTable::getDefualtValueFromPrvLine(CVes_ProcessTableEditLine* line)
{
    if (!line)
        return;
    auto* above = EditLine::of(getPrvLine(line, 1));
    if (!above)
        return;
    CVes_ProcessSteel* bar = line->getProcessSteel();
    bar->set(above->getProcessSteel());
    // A new bar is a plain one, as in the bar list: being varying is given
    // to a bar by the user alone, and the bar above passes on its number of
    // bars.
    setBarVarying(*bar, false);
    bar->number = freeNumberAfter(above->getProcessSteel()->number, line);
}

QString CVes_ProcessTable::freeNumberAfter(const QString& number, const CVes_TableBaseLine* own) const
{
    QSet<QString> used;
    for (CVes_TableBaseLine* row : m_lines) {
        const auto* line = EditLine::of(row);
        if (row == own || !line || line->getType() != EditLine::kSteelRow)
            continue;
        const CVes_ProcessSteel* bar = line->getProcessSteel();
        if (!bar->isNull())
            used.insert(bar->number.trimmed());
    }
    // The next number on from the one given that no other bar holds: a bar
    // numbered like one further down would be taken for it.
    QString next = nextNumberString(number);
    while (used.contains(next))
        next = nextNumberString(next);
    return next;
}

// Undo

void CVes_ProcessTable::copy(const CVes_ProcessTable* other)
{
    if (!other || other == this)
        return;
    takeUndoState(*other);
    copyLinesOf(*other);
}

void CVes_ProcessTable::takeUndoState(const CVes_ProcessTable& other)
{
    CVes_TableBase::copy(&other);
}
