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
#include <optional>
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

const importplace::Headings& CVes_ProcessTable::importHeadings()
{
    return headings();
}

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

qsizetype CVes_ProcessTable::importCursor()
{
    return m_lines.indexOf(getLine(getSelectRow()));
}

QStringList CVes_ProcessTable::heldAlready(const TableLineList& rows)
{
    importplace::Plan plan = importplace::plan(m_lines, importCursor(), rows, headings());
    const QStringList held = importplace::heldAlready(m_lines, plan, rows, headings());
    qDeleteAll(plan.before + plan.after);
    return held;
}

bool CVes_ProcessTable::confirmImport(const TableLineList& rows)
{
    return importplace::confirmHeld(m_lines, importCursor(), rows, headings(),
                                    QStringLiteral("正在导入钢筋……"));
}

CVes_ProcessTable::TagMoves CVes_ProcessTable::import(const TableLineList& rows)
{
    // A long sheet takes the rows a part at a time behind the progress
    // window: the tags as they stand noted, the rows the sheet holds
    // already left out, their place found, the rows placed, the bars
    // numbered, the page set, the undo step taken, and the tags that moved
    // counted. The rows are in from the fourth part: the window has no
    // cancel.
    const bool inParts = m_lines.size() + rows.size() >= kRowsAtOnce;
    const std::chrono::nanoseconds time = inParts ? kPartTime : std::chrono::nanoseconds::max();
    enum class Part { Tags, Take, Plan, Place, Number, Page, Undo, Moves } part = Part::Tags;
    ImportTags tags;
    // Rows the sheet holds already are not taken twice; looked up in a set,
    // as an import of a long list into a long sheet would otherwise compare
    // every row with every other.
    QSet<const CVes_TableBaseLine*> known;
    TableLineList taken;
    taken.reserve(rows.size());
    // The rows placed with their headings, until the page is set.
    TableLineList placed;
    qsizetype next = 0;
    std::optional<importplace::Planner> planner;
    Numbering numbering;
    UndoStepParts undo(*this);
    TagMoves moves;
    if (getSelectRow() < 1)
        clearNullLineOfEnd();
    const auto step = [&] {
        switch (part) {
        case Part::Tags:
            if (!noteTagsSome(tags, time))
                return false;
            known.reserve(m_lines.size() + rows.size());
            next = 0;
            part = Part::Take;
            return false;
        case Part::Take:
            if (!takeSome(known, next, rows, taken, time))
                return false;
            // The set is freed a part of its own at the place's start.
            planner.emplace(m_lines, importCursor(), taken, headings());
            part = Part::Plan;
            return false;
        case Part::Plan:
            if (!known.isEmpty()) {
                known = {};
                return false;
            }
            if (planner->planSome(time))
                part = Part::Place;
            return false;
        case Part::Place: {
            const importplace::Plan plan = planner->take();
            placed = plan.rowsWith(taken);
            insertLinesBefore(m_lines.value(plan.at), placed);
            part = Part::Number;
            return false;
        }
        case Part::Number:
            if (numberSome(numbering, time))
                part = Part::Page;
            return false;
        case Part::Page:
            clearNullLineOfEnd();
            refreshCurPage();
            fitZoomAgainIfShown(placed);
            placed = {};
            clearSelect();
            markEdited();
            part = Part::Undo;
            return false;
        case Part::Undo:
            if (!inParts)
                AddUndo();
            else if (!undo())
                return false;
            next = 0;
            part = Part::Moves;
            return false;
        case Part::Moves:
            return countMovesSome(tags, moves, time);
        }
        return true;
    };
    if (inParts)
        runPartsBehindProgress(QStringLiteral("正在导入钢筋……"), step);
    else
        while (!step()) {
        }
    return moves;
}

bool CVes_ProcessTable::takeSome(QSet<const CVes_TableBaseLine*>& known,
                                 qsizetype& next, const TableLineList& rows, TableLineList& taken,
                                 std::chrono::nanoseconds time) const
{
    constexpr qsizetype kRowsBetweenLooks = 512;
    const auto start = std::chrono::steady_clock::now();
    // The sheet's rows first, then each row brought in that is new.
    const qsizetype count = m_lines.size() + rows.size();
    while (next < count) {
        const qsizetype i = next++;
        if (i < m_lines.size()) {
            known.insert(m_lines[i]);
        } else if (CVes_TableBaseLine* row = rows[i - m_lines.size()]; row) {
            const qsizetype before = known.size();
            known.insert(row);
            if (known.size() > before)
                taken.append(row);
        }
        if (next % kRowsBetweenLooks == 0 && next < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    return true;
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
