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
    m_bare = false;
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
    m_numbered = {};
    m_zoom = zoom;
    // A file holds the tags its sheet numbered: found so here, with the
    // reading (away from the window as a file is opened), the first edit
    // numbers the rows it changes rather than going through every row.
    // The state the file holds is then known numbered for an undo back to
    // it too.
    const bool numbered = firstRowNotNumbered() == m_lines.size();
    if (numbered)
        noteNumbered();
    resetUndo();
    m_history.newest()->header->m_stateNumbered = numbered;
    // Noted with the rows read (away from the window, as a file is opened),
    // once the snapshots share them.
    qsizetype next = 0;
    m_numbersHeld.makeSome(m_lines, next, std::chrono::nanoseconds::max());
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
    // The rows taken over are the rows the other sheet noted: its numbering
    // and the numbers held hold here. The sheet read is the reader's own
    // until it is taken over, none of its rows changed since it noted them;
    // what parted meanwhile (this sheet's rows just dropped among them) was
    // other sheets' rows.
    m_numbered = std::exchange(other.m_numbered, {});
    if (m_numbered.valid) {
        m_numbered.partings = SharedRow::partings();
        if (SharedRow::checking())
            checkNumbered();
    }
    m_numbersHeld = std::move(other.m_numbersHeld);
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
    enum class Part { Tags, Take, Plan, Place, Number, Page, Undo, Held, Moves } part = Part::Tags;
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
    // The numbers held are made anew once the rows are in (Part::Held), not
    // read with the page laid out in one part.
    m_numbersHeld.forget();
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
            noteNumbered();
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
            part = Part::Held;
            return false;
        case Part::Held:
            // Noted anew once the snapshots share the rows, so that the
            // next new bar's number reads only what changed since.
            if (!m_numbersHeld.makeSome(m_lines, next, time))
                return false;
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
    if (!numberChanged()) {
        Numbering numbering;
        numberSome(numbering, std::chrono::nanoseconds::max());
    }
    if (m_curPage >= 0)
        refreshCurPage();
    noteNumbered();
}

CVes_ProcessTable::TagMoves CVes_ProcessTable::numberingMoves() const
{
    return m_numberingMoves;
}

namespace {

// Whether the bar of `line` holds what numbering it `number` (-1 for a bar
// that is not available) gives it, so that setID and setRows would leave
// it as it is: a tag, each tag of that number counting the bar's count
// (a graded bar's tags its groups, then its count), and the rows its tags
// take.
bool numberedAs(const EditLine& line, int number)
{
    const CVes_ProcessSteel& bar = *line.getProcessSteel();
    const LiaoPaiArray& tags = *bar.getLpArrayPtr();
    if (tags.empty())
        return false;
    const bool graded = bar.isMultiVal() != 0;
    for (const CVes_LiaoPai& tag : tags) {
        if (tag.mark != number)
            return false;
        if (graded ? tag.count != bar.getMultiGroup() || tag.auxB != bar.count
                   : tag.count != bar.count || tag.auxB != 0)
            return false;
    }
    return line.getRows() == std::max(bar.resetRows(), 1);
}

// The tag number a bar row shows, as the tag notices read it.
bool shownTag(const EditLine& line, int& number)
{
    const CVes_ProcessSteel& bar = *line.getProcessSteel();
    if (line.getType() != EditLine::kSteelRow || bar.isNull() || bar.getLPNum() <= 0)
        return false;
    number = bar.getLpArrayPtr()->front().mark;
    return true;
}

// Where `rows` (consecutive, not empty) stand among `lines`: at `hint` when
// they are there, else wherever the first stands; -1 when they are not
// there one after another.
qsizetype rowsAt(const TableLineList& lines, const TableLineList& rows, qsizetype hint)
{
    const auto holdsAt = [&](qsizetype at) {
        return at >= 0 && at + rows.size() <= lines.size()
            && std::equal(rows.cbegin(), rows.cend(), lines.cbegin() + at);
    };
    if (holdsAt(hint))
        return hint;
    const qsizetype at = lines.indexOf(rows.front());
    return holdsAt(at) ? at : -1;
}

} // namespace

void CVes_ProcessTable::noteEditedTag(CVes_TableBaseLine* row)
{
    m_editedTag = {};
    const auto* line = EditLine::of(row);
    if (!line)
        return;
    m_editedTag.row = row;
    m_editedTag.shown = shownTag(*line, m_editedTag.number);
}

void CVes_ProcessTable::numberRow(qsizetype index, int& number)
{
    ++m_rowsNumbered;
    auto* line = EditLine::of(m_lines[index]);
    if (!line || line->getProcessSteel()->isNull())
        return;
    CVes_ProcessSteel* bar = line->getProcessSteel();
    const int id = bar->isAvailable() ? number++ : -1;
    // A row that keeps its numbering stays shared with the undo snapshots.
    if (numberedAs(*line, id))
        return;
    // The tag the row showed before: for the row a cell edit commits into,
    // before that edit.
    int before = 0;
    bool shown = false;
    if (line == m_editedTag.row) {
        shown = m_editedTag.shown;
        before = m_editedTag.number;
    } else {
        shown = shownTag(*line, before);
    }
    beforeRowChange(line);
    line->setID(id, 1);
    // The rows follow the tags just numbered; a row always shows.
    line->setRows(std::max(bar->resetRows(), 1));
    int now = 0;
    if (shown && before >= 1 && shownTag(*line, now) && now != before
        && m_numberingMoves.moved++ == 0)
        m_numberingMoves.by = now - before;
}

bool CVes_ProcessTable::numberSome(Numbering& numbering, std::chrono::nanoseconds time)
{
    // The clock is read every so many rows: a row takes a microsecond or so.
    constexpr qsizetype kRowsBetweenLooks = 512;
    const auto start = std::chrono::steady_clock::now();
    if (numbering.next == 0) {
        m_rowsNumbered = 0;
        m_numberingMoves = {};
        m_numbered = {};
    }
    const qsizetype count = m_lines.size();
    for (qsizetype& i = numbering.next; i < count;) {
        // Rows on every page are numbered again.
        numberRow(i++, numbering.number);
        if (i % kRowsBetweenLooks == 0 && i < count
            && std::chrono::steady_clock::now() - start >= time)
            return false;
    }
    return true;
}

void CVes_ProcessTable::noteShownRows(qsizetype from, qsizetype to)
{
    // Stretches noted at most; more leave the sheet not knowing.
    constexpr std::size_t kShownSpans = 16;
    NumberedRows& noted = m_numbered;
    if (from < 0) {
        noted.valid = false;
        return;
    }
    if (to <= from)
        return;
    // Pages turned one after another make one stretch.
    auto& shown = noted.shown;
    shown.emplace_back(from, to);
    std::sort(shown.begin(), shown.end());
    std::size_t kept = 0;
    for (std::size_t k = 1; k < shown.size(); ++k) {
        if (shown[k].first <= shown[kept].second)
            shown[kept].second = std::max(shown[kept].second, shown[k].second);
        else
            shown[++kept] = shown[k];
    }
    shown.resize(kept + 1);
    if (shown.size() > kShownSpans)
        noted.valid = false;
}

void CVes_ProcessTable::rebaseNumbered()
{
    NumberedRows& noted = m_numbered;
    if (!noted.valid || noted.lines.sameAs(m_lines))
        return;
    // The rows noted become the rows now: the rows that came since, and
    // those of the pages noted, are noted as shown, at their places now.
    // The rows between stretches that changed stand as they were, shifted.
    const std::vector<RowChange> changes = rowChanges(noted.lines, m_lines);
    const auto startNow = [&](qsizetype at) {
        qsizetype shift = 0;
        for (const RowChange& change : changes) {
            if (at < change.oldFirst)
                break;
            if (at < change.oldEnd)
                return change.newFirst;
            shift = change.newEnd - change.oldEnd;
        }
        return at + shift;
    };
    const auto endNow = [&](qsizetype end) {
        qsizetype shift = 0;
        for (const RowChange& change : changes) {
            if (end <= change.oldFirst)
                break;
            if (end <= change.oldEnd)
                return change.newEnd;
            shift = change.newEnd - change.oldEnd;
        }
        return end + shift;
    };
    std::vector<std::pair<qsizetype, qsizetype>> shown = std::move(noted.shown);
    noted.shown.clear();
    if (!noted.page.isEmpty())
        shown.emplace_back(noted.pageAt, noted.pageAt + noted.page.size());
    noted.page.clear();
    noted.pageAt = -1;
    noted.lines = SeenRows(m_lines);
    for (const auto& [from, to] : shown)
        noteShownRows(startNow(from), endNow(to));
    // An empty stretch where rows went: the rows about it are numbered again.
    for (const RowChange& change : changes)
        noteShownRows(change.newFirst,
                      std::max(change.newEnd, std::min(change.newFirst + 1, m_lines.size())));
}

qsizetype CVes_ProcessTable::pageRowsAt()
{
    if (m_pageLines.isEmpty())
        return -1;
    return rowsAt(m_lines, m_pageLines, m_curPage >= 1 ? firstLineOfPage(m_curPage) : -1);
}

NumbersHeld::Span CVes_ProcessTable::shownRows()
{
    if (m_pageLines.isEmpty())
        return {};
    const qsizetype at = pageRowsAt();
    if (at < 0)
        return {-1, -1};
    return {at, at + m_pageLines.size()};
}

template <typename Turn>
void CVes_ProcessTable::turnKeepingNumbered(Turn turn)
{
    // The numbers held follow the rows up to the turn, and the rows of the
    // page reached, which part as they are laid out; within an undo or redo
    // they follow once the step is done.
    const auto turned = [&] {
        if (m_stepping) {
            turn();
            return;
        }
        m_numbersHeld.follow(m_lines, shownRows());
        turn();
        m_numbersHeld.follow(m_lines, shownRows());
    };
    NumberedRows& noted = m_numbered;
    // Known while no row parted since: the rows noted are rows now, or
    // came since.
    if (!noted.valid || SharedRow::partings() != noted.partings) {
        turned();
        noted.valid = false;
        return;
    }
    rebaseNumbered();
    const qsizetype leftAt = pageRowsAt();
    const qsizetype left = m_pageLines.size();
    turned();
    // The turn may add empty rows to the last page (and to the rows).
    rebaseNumbered();
    if (left > 0)
        noteShownRows(leftAt, leftAt + left);
    if (!m_pageLines.isEmpty()) {
        const qsizetype at = pageRowsAt();
        noteShownRows(at, at + m_pageLines.size());
    }
    // The page reached parted its rows from the undo states, leaving them
    // as they were: its own now.
    noted.partings = SharedRow::partings();
}

void CVes_ProcessTable::setPageTo(int page, int recount)
{
    turnKeepingNumbered([&] { SnapshotSheet::setPageTo(page, recount); });
}

void CVes_ProcessTable::firstPage()
{
    turnKeepingNumbered([&] { SnapshotSheet::firstPage(); });
}

void CVes_ProcessTable::endPage()
{
    turnKeepingNumbered([&] { SnapshotSheet::endPage(); });
}

void CVes_ProcessTable::nextPage()
{
    turnKeepingNumbered([&] { SnapshotSheet::nextPage(); });
}

void CVes_ProcessTable::PrevPage()
{
    turnKeepingNumbered([&] { SnapshotSheet::PrevPage(); });
}

void CVes_ProcessTable::noteNumbered()
{
    // Noted once the page shown is laid out again after the rows were
    // numbered: the rows it took in from the snapshots are its own then.
    m_numbered.lines = SeenRows(m_lines);
    m_numbered.shown.clear();
    m_numbered.page = m_pageLines;
    m_numbered.pageAt = pageRowsAt();
    m_numbered.partings = SharedRow::partings();
    // The page's rows are numbered again at the next pass wherever they
    // are: a page that cannot be found leaves the sheet not knowing.
    m_numbered.valid = m_pageLines.isEmpty() || m_numbered.pageAt >= 0;
    if (SharedRow::checking())
        checkNumbered();
}

int CVes_ProcessTable::numberBefore(qsizetype index, qsizetype& read) const
{
    for (qsizetype i = index - 1; i >= 0; --i) {
        ++read;
        const auto* line = EditLine::of(m_lines[i]);
        if (!line || line->getProcessSteel()->isNull() || !line->getProcessSteel()->isAvailable())
            continue;
        const LiaoPaiArray& tags = *line->getProcessSteel()->getLpArrayPtr();
        return tags.empty() ? -1 : tags.front().mark + 1;
    }
    return 1;
}

bool CVes_ProcessTable::changedSpans(std::vector<std::pair<qsizetype, qsizetype>>& spans) const
{
    const NumberedRows& noted = m_numbered;
    if (!noted.valid || SharedRow::partings() != noted.partings)
        return false;
    // The rows that may have changed, as spans [from, to) of the rows now:
    // those that came since, and the rows of the pages shown since. A span
    // may be empty where rows went.
    const RowSplice splice = rowSplice(noted.lines, m_lines);
    const auto startNow = [&](qsizetype at) {
        return at < splice.first ? at : at >= splice.oldEnd ? at + splice.shift() : splice.first;
    };
    const auto endNow = [&](qsizetype end) {
        return end <= splice.first ? end : end >= splice.oldEnd ? end + splice.shift() : splice.newEnd;
    };
    spans.clear();
    if (splice.changed())
        spans.emplace_back(splice.first, splice.newEnd);
    if (!noted.page.isEmpty())
        spans.emplace_back(startNow(noted.pageAt), endNow(noted.pageAt + noted.page.size()));
    for (const auto& [from, to] : noted.shown)
        spans.emplace_back(startNow(from), endNow(to));
    if (!m_pageLines.isEmpty()) {
        const qsizetype hint = noted.page.isEmpty() ? -1 : startNow(noted.pageAt);
        const qsizetype at = rowsAt(m_lines, m_pageLines, hint);
        if (at < 0)
            return false;
        spans.emplace_back(at, at + m_pageLines.size());
    }
    std::sort(spans.begin(), spans.end());
    return true;
}

namespace {

using Spans = std::vector<std::pair<qsizetype, qsizetype>>;

// The walk numberChanged numbers and knowsNumbering reads: for each of the
// sorted `spans` (spans that meet taken as one) its rows, from the number
// `before(from, read)` answers for its first row, and the rows after it as
// far as their numbers move. `row(i, number)` goes through row i, which
// takes `number` when its bar is available (and raises it); false ends the
// walk. `read` counts the rows read besides. False when the walk ended or
// a number before a span is not known.
template <typename Before, typename Row>
bool walkChanged(const TableLineList& lines, const Spans& spans, qsizetype& read, Before before,
                 Row row)
{
    const qsizetype count = lines.size();
    qsizetype done = 0; // every row before is numbered as a whole pass numbers it
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // A span the rows gone through already hold.
        if (spans[k].first < done && spans[k].second <= done)
            continue;
        const qsizetype from = std::max(spans[k].first, done);
        qsizetype to = std::max(spans[k].second, from);
        int number = before(from, read);
        if (number < 0)
            return false;
        // Spans that meet are one.
        while (k + 1 < spans.size() && spans[k + 1].first <= to)
            to = std::max(to, spans[++k].second);
        // The rows after: as they were numbered, each number moved by as
        // many as the available bars before it did; the first available bar
        // that keeps its number tells that none after it moves.
        const qsizetype next = k + 1 < spans.size() ? spans[k + 1].first : count;
        qsizetype i = from;
        for (; i < next; ++i) {
            if (i >= to) {
                const auto* line = EditLine::of(lines[i]);
                if (line && !line->getProcessSteel()->isNull()
                    && line->getProcessSteel()->isAvailable() && numberedAs(*line, number)) {
                    ++read;
                    break;
                }
            }
            if (!row(i, number))
                return false;
        }
        done = i;
    }
    return true;
}

} // namespace

bool CVes_ProcessTable::numberChanged()
{
    m_rowsNumbered = 0;
    m_numberingMoves = {};
    Spans spans;
    if (!changedSpans(spans))
        return false;
    return walkChanged(
        m_lines, spans, m_rowsNumbered,
        [this](qsizetype from, qsizetype& counted) { return numberBefore(from, counted); },
        [this](qsizetype i, int& number) {
            numberRow(i, number);
            return true;
        });
}

bool CVes_ProcessTable::knowsNumbering() const
{
    // Rows that came or went since: the pass after the step taken back
    // goes through every row.
    if (!m_numbered.valid || !m_numbered.lines.sameAs(m_lines))
        return false;
    Spans spans;
    if (!changedSpans(spans))
        return false;
    // What numberChanged would go through, read only: every row there holds
    // its numbering already.
    qsizetype read = 0;
    return walkChanged(
        m_lines, spans, read,
        [this](qsizetype from, qsizetype& counted) { return numberBefore(from, counted); },
        [this](qsizetype i, int& number) {
            const auto* line = EditLine::of(m_lines[i]);
            if (!line || line->getProcessSteel()->isNull())
                return true;
            const bool available = line->getProcessSteel()->isAvailable();
            if (!numberedAs(*line, available ? number : -1))
                return false;
            if (available)
                ++number;
            return true;
        });
}

qsizetype CVes_ProcessTable::firstRowNotNumbered() const
{
    int number = 1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto* line = EditLine::of(m_lines[i]);
        if (!line || line->getProcessSteel()->isNull())
            continue;
        const int id = line->getProcessSteel()->isAvailable() ? number++ : -1;
        if (!numberedAs(*line, id))
            return i;
    }
    return m_lines.size();
}

void CVes_ProcessTable::checkNumbered() const
{
    const qsizetype i = firstRowNotNumbered();
    if (i < m_lines.size())
        qCritical("sheet bookkeeping: row %lld does not hold the tag numbering every row gives it",
                  (long long)i + 1);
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

QString CVes_ProcessTable::freeNumberAfter(const QString& number, const CVes_TableBaseLine* own)
{
    // The next numbers on from the one given: the first that no other bar
    // holds. A bar numbered like one further down would be taken for it.
    m_numbersHeld.update(m_lines, shownRows());
    const qsizetype aside = m_numbersHeld.placeOf(own);
    QString next = nextNumberString(number);
    while (m_numbersHeld.holders(next, aside) > 0)
        next = nextNumberString(next);
    if (SharedRow::checking()) {
        if (!m_numbersHeld.holdsAsRead(m_lines))
            qCritical("sheet bookkeeping: the bar numbers noted are not those the rows hold");
        const QString whole = freeNumberByPass(number, own);
        if (whole != next)
            qCritical("sheet bookkeeping: free number %s after %s, where a pass over every row "
                      "finds %s",
                      qUtf8Printable(next), qUtf8Printable(number), qUtf8Printable(whole));
    }
    return next;
}

bool CVes_ProcessTable::heldNumber(CVes_TableBaseLine* row, QString& number)
{
    if (!heldNumberText(row, number))
        return false;
    number = number.trimmed();
    return true;
}

bool CVes_ProcessTable::heldNumberText(const CVes_TableBaseLine* row, QString& text)
{
    const auto* line = dynamic_cast<const EditLine*>(row);
    if (!line || line->getType() != EditLine::kSteelRow)
        return false;
    const CVes_ProcessSteel* bar = line->getProcessSteel();
    if (bar->isNull())
        return false;
    text = bar->number;
    return true;
}

QString CVes_ProcessTable::freeNumberByPass(const QString& number,
                                            const CVes_TableBaseLine* own) const
{
    QSet<QString> held;
    for (CVes_TableBaseLine* row : m_lines) {
        QString text;
        if (row != own && heldNumber(row, text))
            held.insert(text);
    }
    QString next = nextNumberString(number);
    while (held.contains(next))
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
    m_numbered = {};
    m_numbersHeld.forget();
    m_stateNumbered = false;
}

void CVes_ProcessTable::afterRestore()
{
    // The rows taken back may stand where others stood: the next numbering
    // goes through every row, unless Undo or Redo learn otherwise.
    m_numbered = {};
    SnapshotSheet::afterRestore();
}

template <typename Step>
void CVes_ProcessTable::stepKeepingNumbered(Step step, const QString& text)
{
    m_stateNumbered = false;
    // The rows a step keeps are as the snapshots hold them, whatever it
    // parted: the numbers held read the rows given back and the page's, and
    // the numbering known before the step holds but for the rows given back
    // and those after them whose numbers move.
    const bool known = m_numbersHeld.follow(m_lines, shownRows());
    std::optional<NumberedRows> numbered;
    if (m_numbered.valid && SharedRow::partings() == m_numbered.partings) {
        rebaseNumbered();
        if (m_numbered.valid)
            numbered = m_numbered;
    }
    m_stepping = true;
    step();
    m_stepping = false;
    if (known && rowsThroughLastStep() >= kRowsAtOnce) {
        // The rows given back are thousands (an import undone or redone):
        // the numbers held are made anew a part at a time behind the
        // progress window, not read in one stretch.
        qsizetype next = 0;
        runPartsBehindProgress(text, [&] {
            return m_numbersHeld.makeSome(m_lines, next, kPartTime);
        });
    } else if (known) {
        m_numbersHeld.follow(m_lines, shownRows(), true);
    }
    if (m_stateNumbered || !numbered) {
        noteNumberedState();
        return;
    }
    m_numbered = std::move(*numbered);
    m_numbered.partings = SharedRow::partings();
    rebaseNumbered();
}

void CVes_ProcessTable::Undo()
{
    stepKeepingNumbered([&] { SnapshotSheet::Undo(); }, QStringLiteral("正在撤销……"));
}

void CVes_ProcessTable::Redo()
{
    stepKeepingNumbered([&] { SnapshotSheet::Redo(); }, QStringLiteral("正在重做……"));
}

void CVes_ProcessTable::noteNumberedState()
{
    // The rows taken back are the state's as it was recorded (once the rows
    // the sheet held and the state does not went): when the sheet knew them
    // numbered then, they are so now, with the page laid out again.
    if (std::exchange(m_stateNumbered, false))
        noteNumbered();
}

void CVes_ProcessTable::takeUndoState(const CVes_ProcessTable& other)
{
    CVes_TableBase::copy(&other);
    // A state recorded notes whether the sheet knew its rows numbered as a
    // pass over every row numbers them; the sheet that takes a state back
    // learns it from the state (afterRestore).
    m_stateNumbered = other.m_bare ? other.m_stateNumbered : other.knowsNumbering();
}
