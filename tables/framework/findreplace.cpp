#include "tables/framework/findreplace.h"

#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/tablehelpers.h"

#include "core/geometry/formula.h"
#include "core/geometry/steeltext.h"
#include "core/geometry/text.h"
#include "core/model/barlimits.h"
#include "core/model/modelrecordlib.h"
#include "core/model/steel.h"
#include "platform/disposal.h"
#include "platform/hostservices.h"
#include "tables/framework/cellentry.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

namespace findreplace {

namespace {

// Values of a shape variable taken as equal to a searched number.
constexpr double kValueTolerance = 0.1;

// Grade from the replacement when both texts give one; diameter likewise,
// with the connections that led to a bar of the old diameter and the shape
// variable "d". A replacement that names no size is refused.
bool replaceGrade(CVes_Steel& bar, const QString& find, const QString& replace, QString* refusal)
{
    if (!allowed(cellentry::sizeRefusal(replace), refusal))
        return false;
    int findGrade = 0, newGrade = 0;
    float findDiameter = 0.0f, newDiameter = 0.0f;
    transStringToGuige(find, findGrade, findDiameter);
    transTypedGuige(replace, newGrade, newDiameter);
    bool changed = false;
    if (findGrade > 0 && newGrade > 0 && bar.grade != newGrade) {
        bar.grade = newGrade;
        changed = true;
    }
    if (findDiameter > 0.0f && newDiameter > 0.0f && bar.DN != newDiameter) {
        bar.setDN(newDiameter);
        changed = true;
    }
    return changed;
}

bool replaceSpacing(CVes_Steel& bar, const QString& replace, QString* refusal)
{
    const std::tuple<QString, QString, QString> old{bar.spacing1, bar.spacing2, bar.spacing3};
    bar.setJianju(replace);
    if (!cellentry::spacingsHold(bar)) {
        std::tie(bar.spacing1, bar.spacing2, bar.spacing3) = old;
        allowed(cellentry::refusal(replace, barlimits::kSpacing), refusal);
        return false;
    }
    return old != std::tie(bar.spacing1, bar.spacing2, bar.spacing3);
}

// A key with a negative number leaves the shape; one the shape library
// lacks is refused, since the bar would have no shape to draw or measure.
bool replaceShape(CVes_Steel& bar, const QString& replace, QString* refusal)
{
    const CSteelRecordId key = CSteelRecordId::setId(replace);
    if (key.isNull() || key == bar.getRecordId())
        return false;
    if (!CVes_ModelRecordMainLib().getModel(key, 0)) {
        allowed(QStringLiteral("[%1] 不是钢筋形状的编号。").arg(replace), refusal);
        return false;
    }
    bar.setRecordId(key);
    return true;
}

// Shown texts whose formula is the searched text take the replacement as
// formula. When the searched text is a number, the given values that are
// that number (a length read in the sheet's `unit`, as findVar reads it)
// take the replacement, read as each dimension's cell reads it, when every
// dimension so changed holds it; else nothing changes and `refusal` says
// why.
bool replaceVariables(CVes_Steel& bar, const QString& find, const QString& replace,
                      platform::LengthUnit unit, QString* refusal)
{
    bool numeric = false;
    const double number = cellentry::asMeant(find).trimmed().toDouble(&numeric);
    const double length = CVes_BarCore::wholeMillimetres(platform::storedToMm(number, unit));
    const auto near = [&](const CVes_Variable& v, double value) {
        return std::fabs(value - (isLengthVariable(v) ? length : number)) < kValueTolerance;
    };
    // What each dimension that is the number takes, read before any
    // changes.
    struct Change {
        CVes_Variable* variable;
        double value;
        bool start;
        bool end;
    };
    std::vector<Change> changes;
    for (const auto& v : bar.getVarArray()) {
        if (!numeric || (v->m_type != CVes_Variable::kGiven && v->m_type != CVes_Variable::kWholeNumber))
            continue;
        const bool start = near(*v, v->m_value);
        const bool end = near(*v, v->m_value2);
        if (!start && !end)
            continue;
        QString words;
        const std::optional<double> value = cellentry::dimensionFor(
            bar, *v, replace, unit, {bar.isGuJin() ? 1 : 0, false}, &words);
        if (!value)
            return allowed(words, refusal);
        changes.push_back({v.get(), *value, start && v->m_value != *value,
                           end && v->m_value2 != *value});
    }
    const auto shownText = [](unsigned int kind) {
        return kind == CVes_Variable::kComputed || kind == CVes_Variable::kTextKind;
    };
    const bool textFound =
        std::any_of(bar.getVarArray().cbegin(), bar.getVarArray().cend(), [&](const auto& v) {
            return shownText(v->m_type) && v->m_formula == find;
        });
    if (textFound && find != replace && !allowed(cellentry::unstorableText(replace), refusal))
        return false;
    bool changed = false;
    for (const auto& v : bar.getVarArray()) {
        if (shownText(v->m_type) && v->m_formula == find && find != replace) {
            v->m_formula = replace;
            changed = true;
        }
    }
    for (const Change& c : changes) {
        if (!c.start && !c.end)
            continue;
        // The value replaced is the dimension's own, no longer a formula's.
        if (c.variable->m_type == CVes_Variable::kGiven)
            c.variable->m_formula.clear();
        if (c.start)
            bar.setVarValue(c.variable->m_text, c.value);
        if (c.end)
            bar.setVarValueE(c.variable->m_text, c.value);
        changed = true;
    }
    return changed;
}

// A count is read as the count cell reads it.
bool replaceCount(CVes_Steel& bar, const QString& replace, QString* refusal)
{
    QString words;
    const std::optional<int> count =
        cellentry::countFor(replace, cellentry::userCountAddend(), barlimits::kCount, &words);
    if (!count)
        return allowed(words, refusal);
    if (*count == bar.count)
        return false;
    bar.count = *count;
    return true;
}

} // namespace

bool replaceText(QString& field, const QString& find, const QString& replace)
{
    const QString before = field;
    field.replace(find, replace);
    return field != before;
}

bool allowed(const QString& words, QString* refusal)
{
    if (words.isEmpty())
        return true;
    if (refusal)
        *refusal = words;
    return false;
}

bool replaceInBar(CVes_Steel& bar, const QString& find, const QString& replace, int item,
                  platform::LengthUnit unit, QString* refusal)
{
    // A size, spacing, shape number or count is read as its cell reads it:
    // full-width digits and marks (a Chinese input method's) as plain ones.
    const QString meant = cellentry::asMeant(replace);
    switch (item) {
    case kNumber:
    case kRemark:
        if (!allowed(cellentry::unstorableText(replace), refusal))
            return false;
        return replaceText(item == kNumber ? bar.number : bar.remark, find, replace);
    case kGrade: return replaceGrade(bar, find, meant, refusal);
    case kSpacing: return replaceSpacing(bar, meant, refusal);
    case kShape: return replaceShape(bar, meant, refusal);
    case kVariable: return replaceVariables(bar, find, replace, unit, refusal);
    case kCount: return replaceCount(bar, meant, refusal);
    default: return false;
    }
}

QString refusedRowsText(const QList<RefusedRow>& rows)
{
    QStringList reasons;
    QHash<QString, QStringList> places;
    for (const RefusedRow& r : rows) {
        if (!places.contains(r.words))
            reasons << r.words;
        places[r.words] << QStringLiteral("第%1页第%2行").arg(r.page).arg(r.row);
    }
    QString text = QStringLiteral("以下各行未替换：");
    for (const QString& words : std::as_const(reasons)) {
        const QStringList& at = places[words];
        QString named = at.mid(0, kMaxNamedRows).join(QStringLiteral("、"));
        if (at.size() > kMaxNamedRows)
            named += QStringLiteral("等%1行").arg(at.size());
        text += QStringLiteral("\n%1\n    %2").arg(words, named);
    }
    return text;
}

QString replacedText(qsizetype rows, const QList<RefusedRow>& refused)
{
    const QString done = QStringLiteral("已替换%1行。").arg(rows);
    return refused.isEmpty() ? done : done + u'\n' + refusedRowsText(refused);
}

QString printed(const QString& text)
{
    // A text with no NUL and no surrogate, as most are, is given back as it is.
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == 0 || c.isSurrogate();
    });
    if (plain)
        return text;
    const qsizetype nul = text.indexOf(QChar(0));
    const QString upToNul = nul < 0 ? text : text.left(nul);
    return QStringView(upToNul).isValidUtf16() ? upToNul : QString::fromUtf8(upToNul.toUtf8());
}

namespace {

// The size and shape texts of a bar. The bars of a long list of hits come
// in runs of one size and shape: each text is made once for its run.
const QString& sizeText(const CVes_Steel& bar)
{
    thread_local int grade = 0;
    thread_local float diameter = 0;
    thread_local int coated = 0;
    thread_local std::optional<QString> made;
    if (!made || grade != bar.grade || diameter != bar.DN || coated != bar.steelType) {
        grade = bar.grade;
        diameter = bar.DN;
        coated = bar.steelType;
        made = printed(Steel_GradeDNToString(bar.grade, bar.DN, bar.steelType));
    }
    return *made;
}

const QString& shapeText(const CVes_Steel& bar)
{
    thread_local CSteelRecordId shape;
    thread_local std::optional<QString> made;
    const CSteelRecordId id = bar.getRecordId();
    if (!made || shape.m_mainId != id.m_mainId || shape.m_recordNo != id.m_recordNo) {
        shape = id;
        made = printed(id.ToString());
    }
    return *made;
}

} // namespace

// The entries are written by concatenation: a long list of hits is written
// at once.
QString describeBar(CVes_Steel& bar, int item)
{
    const QString size = sizeText(bar);
    const QString shape = shapeText(bar);
    switch (item) {
    case kNumber:
    case kGrade:
    case kShape:
    case kVariable:
        return u"钢筋编号：" + printed(bar.number) + u"。  规格：" + size + u"。  大样编号：" + shape
            + u"  ";
    case kSpacing:
        return u"钢筋编号：" + printed(bar.number) + u"。规格：" + size + u"。 间距："
            + printed(bar.JianjutoString()) + u"  ";
    case kCount:
        return u" 规格：" + size + u"。  大样编号：" + shape + u" 。每件根数：" + QString::number(bar.count)
            + u" ";
    case kRemark:
        return u"钢筋编号：" + printed(bar.number) + u"； 规格：" + size + u" ；  备注："
            + printed(bar.remark) + u" ";
    default:
        return {};
    }
}

QStringList itemTexts()
{
    return {QStringLiteral("构件编号"), QStringLiteral("钢筋编号"),     QStringLiteral("钢筋规格"),
            QStringLiteral("钢筋间距"), QStringLiteral("钢筋形状"),     QStringLiteral("钢筋形状变量"),
            QStringLiteral("每件根数"), QStringLiteral("备注"),         QString()};
}

QString entryText(CVes_TableBase& table, int n, int page, int row, CVes_TableBaseLine* line,
                  int item)
{
    const QString place = QString::number(n) + u"、第" + QString::number(page) + u"页，第"
        + QString::number(row) + u"行——";
    return line ? place + table.foundRowText(line, item) : place;
}

bool mayReplaceIn(CVes_TableBase& table, CVes_TableBaseLine* line, const QString& find, int item)
{
    // A locked row is left alone, as by every other edit of selected rows.
    return line && !find.isEmpty() && !line->getLock() && item >= 0
        && table.isFindLine(line, find, unsigned(item));
}

bool replaceInLine(CVes_TableBase& table, CVes_TableBaseLine* line, const QString& find,
                   const QString& replace, int item, QString* refusal)
{
    return mayReplaceIn(table, line, find, item)
        && table.replaceInFoundRow(line, find, replace, item, refusal);
}

// ReplaceAll

ReplaceAll::ReplaceAll(CVes_TableBase& table, const QString& find, const QString& replace,
                       int item)
    : m_table(table), m_find(find), m_replace(replace), m_item(item)
{
}

ReplaceAll::~ReplaceAll()
{
    // The copies left (of rows that did not change, or of a cancelled
    // replacement) are freed away from the window: a long list's take a
    // while.
    if (std::none_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return bool(row.copy); }))
        return;
    auto left = std::make_unique<std::vector<Row>>(std::move(m_rows));
    platform::disposeInBackground(left);
}

bool ReplaceAll::run(const TableLineList& rows)
{
    m_listed = rows;
    if (rows.size() <= kRowsPerPart) {
        while (!replaceSome()) {
        }
        m_marked = !anyChanged() || m_table.keepEditMarkSome(std::chrono::nanoseconds(-1));
        while (!putSome()) {
        }
        while (!recordSome()) {
        }
        return true;
    }
    platform::ProgressJob job;
    job.take = [this] { return replaceSome(); };
    // Everything is done on this thread, between the window's events.
    job.work = [](const std::atomic<bool>& cancel, const platform::WorkProgress&) {
        return !cancel;
    };
    job.give = [this] {
        if (!m_marked) {
            m_marked = !anyChanged() || m_table.keepEditMarkSome(kPartTime);
            return false;
        }
        if (!m_allPut) {
            m_allPut = putSome();
            return false;
        }
        return recordSome();
    };
    const bool done = platform::runWithProgress(QStringLiteral("正在替换……"), true, job);
    if (!done && m_replaced.isEmpty())
        m_refused.clear();
    return done;
}

qsizetype ReplaceAll::indexOf(CVes_TableBaseLine* row)
{
    // The rows 查找全部 lists are in the table's order: each is found on from
    // the one before it. A row out of that order (the table's rows moved
    // since) is looked up in an index of them all, made once.
    const TableLineList& lines = m_table.lines();
    if (m_indexOf.isEmpty()) {
        for (qsizetype i = m_after; i < lines.size(); ++i) {
            if (lines[i] == row) {
                m_after = i;
                return i;
            }
        }
        m_indexOf.reserve(lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_indexOf.insert(lines[i], i);
    }
    return m_indexOf.value(row, -1);
}

bool ReplaceAll::findSomeRows(std::chrono::steady_clock::time_point start)
{
    // Rows deleted since they were listed are passed over; a row listed
    // twice is replaced in twice, as one after the other would.
    if (m_rows.empty())
        m_rows.reserve(std::size_t(m_listed.size()));
    constexpr int kRowsPerLook = 64;
    for (int done = 0; m_nextFound < m_listed.size(); ++done, ++m_nextFound) {
        if (done % kRowsPerLook == kRowsPerLook - 1
            && std::chrono::steady_clock::now() - start > kPartTime)
            return false;
        CVes_TableBaseLine* row = m_listed[m_nextFound];
        if (m_rowOf.contains(row))
            continue;
        const qsizetype index = indexOf(row);
        if (index >= 0) {
            m_rowOf.insert(row, m_rows.size());
            m_rows.push_back({row, index, nullptr, false, {}});
        }
    }
    m_indexOf = {};
    return true;
}

void ReplaceAll::replaceIn(Row& row)
{
    CVes_TableBaseLine* now = row.copy ? row.copy.get() : row.row;
    if (!mayReplaceIn(m_table, now, m_find, m_item))
        return;
    if (!row.copy) {
        row.copy = m_table.copyOfRow(*row.row);
        if (!row.copy)
            return;
    }
    QString words;
    if (m_table.replaceInFoundRow(row.copy.get(), m_find, m_replace, m_item, &words))
        row.changed = true;
    if (!words.isEmpty())
        row.words = words;
    // No value stays marked after replacing but the one the next keys go
    // to: the copy's marks go now, a part at a time, and the table need
    // not look at it again once it is in.
    CVes_BarCore* bar = row.copy->getSteel();
    if (bar && row.row->getSteel() != m_table.currentEditBar())
        bar->clearVarStatus();
}

bool ReplaceAll::replaceSome()
{
    const auto start = std::chrono::steady_clock::now();
    if (m_nextFound < m_listed.size() && !findSomeRows(start))
        return false;
    // The clock is read once in a while: a row takes microseconds.
    constexpr int kRowsPerLook = 64;
    for (int done = 0; m_nextListed < m_listed.size(); ++done, ++m_nextListed) {
        if (done == kRowsPerPart
            || (done % kRowsPerLook == kRowsPerLook - 1
                && std::chrono::steady_clock::now() - start > kPartTime))
            return false;
        const auto row = m_rowOf.constFind(m_listed[m_nextListed]);
        if (row != m_rowOf.cend())
            replaceIn(m_rows[*row]);
    }
    placeRefusals();
    return true;
}

void ReplaceAll::placeRefusals()
{
    QHash<const CVes_TableBaseLine*, QString> words;
    for (const Row& row : m_rows)
        if (!row.words.isEmpty())
            words.insert(row.row, row.words);
    if (words.isEmpty())
        return;
    // One walk of the rows gives the places of all.
    m_table.forEachLinePlace([&](CVes_TableBaseLine* row, const CVes_TableBase::LinePlace& place) {
        const auto found = words.constFind(row);
        if (found != words.cend())
            m_refused.append({place.page, place.position, *found});
        return true;
    });
}

bool ReplaceAll::anyChanged() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.changed; });
}

bool ReplaceAll::putSome()
{
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRowsPerLook = 64;
    for (int done = 0; m_nextPut < m_rows.size(); ++done, ++m_nextPut) {
        if (done == kRowsPerPart
            || (done % kRowsPerLook == kRowsPerLook - 1
                && std::chrono::steady_clock::now() - start > kPartTime))
            return false;
        Row& row = m_rows[m_nextPut];
        // The window keeps the user from the rows; a row no longer where it
        // was found is left as it is.
        if (!row.changed || m_table.lines().value(row.index) != row.row)
            continue;
        CVes_TableBaseLine* copy = row.copy.get();
        m_table.putRowInPlace(row.index, std::move(row.copy));
        m_replaced.insert(row.row, copy);
    }
    return true;
}

bool ReplaceAll::recordSome()
{
    if (m_replaced.isEmpty())
        return true;
    // The undo step is taken in parts of its own: at 200,000 rows it holds
    // the window for tens of milliseconds.
    if (!m_modified) {
        m_modified = true;
        m_table.setModified(1);
    }
    if (!m_table.takeUndoStepSome(kPartTime))
        return false;
    m_table.AddUndo();
    return true;
}

bool holdsLine(const CVes_TableBase& table, const CVes_TableBaseLine* line)
{
    return line && table.lines().contains(const_cast<CVes_TableBaseLine*>(line));
}

bool holdsVariable(const CVes_TableBase& table, const CVes_Variable* variable)
{
    if (!variable)
        return false;
    for (CVes_TableBaseLine* line : table.lines()) {
        const CVes_BarCore* bar = line->getSteel();
        if (!bar)
            continue;
        for (const auto& v : bar->getVarArray())
            if (v.get() == variable)
                return true;
    }
    return false;
}

bool TextHistory::add(const QString& text)
{
    if (m_texts.contains(text))
        return false;
    m_texts.append(text);
    return true;
}

TextHistory& searchHistory()
{
    static TextHistory history;
    return history;
}

TextHistory& replaceHistory()
{
    static TextHistory history;
    return history;
}

QString searchHistoryText(const QString& typed)
{
    qsizetype i = 0;
    while (i < typed.size() && typed[i].isSpace())
        ++i;
    return typed.mid(i);
}

} // namespace findreplace
