#include "tables/framework/barcheck.h"

#include "core/geometry/datafolder.h"
#include "core/model/barcore.h"
#include "core/geometry/text.h"
#include "core/model/modelrecord.h"
#include "core/model/samebarindex.h"
#include "platform/folders.h"
#include "platform/gbk.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory_resource>
#include <unordered_map>
#include <utility>

namespace {

// The cut length in whole millimetres: computed or entered. Checking
// leaves the stored length as it is.
long long cutLength(CVes_BarCore& bar)
{
    const double length = bar.calcLength ? bar.lengthAsCalculated(0) : bar.length;
    return std::isfinite(length) && std::fabs(length) < 9.0e18 ? (long long)std::trunc(length) : 0;
}

bool hasSides(CVes_BarCore& bar)
{
    const CVes_ModelRecord* record = bar.getRecord();
    // The stand-in shown for a missing shape is no shape of the bar.
    return record && !isPlaceholderRecord(*record) && !record->m_arrSide.empty();
}

QString html(const QString& text)
{
    return text.toHtmlEscaped();
}

QString sameNumberEntry(const CheckedBar& later, const CheckedBar& earlier)
{
    return QStringLiteral("\n\n <LI>两根<b>%1号钢筋</b>中<I>（第%2页/第%3行 与 第%4页/第%5行）</I>， "
                          "编号相同，但<b>钢筋</b>不同！")
        .arg(html(later.bar->number), QString::number(later.page), QString::number(later.row),
             QString::number(earlier.page), QString::number(earlier.row));
}

QString lengthEntry(const CheckedBar& later, const CheckedBar& earlier)
{
    return QStringLiteral("\n\n <LI>第%1页/第%2行 <b>第%3号钢筋</b>与第%4页 第%5行 "
                          "<b>第%6号钢筋</b>， 钢筋规格与形状相同，但<b>长度不同</b>！")
        .arg(QString::number(later.page), QString::number(later.row), html(later.bar->number),
             QString::number(earlier.page), QString::number(earlier.row),
             html(earlier.bar->number));
}

// A length as the report names it: whole, or with the decimals it has.
QString figure(double value)
{
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// A varying bar with a typed length has one length for the bars of a
// range: an entry when its shape gives them other lengths.
QString varyingLengthEntry(const CheckedBar& c)
{
    CVes_BarCore& bar = *c.bar;
    if (!bar.isMultiVal() || bar.calcLength || !hasSides(bar))
        return {};
    const double typed = bar.length;
    // The lengths the cut-length column shows of the bar when computed.
    const auto computed = [&](unsigned int sel) {
        std::vector<float> lengths;
        std::vector<int> counts;
        return double(bar.calculateGroupLength(lengths, counts, sel));
    };
    const double first = computed(0);
    const double last = computed(1);
    const double near = CVes_BarCore::kSameLength;
    if (std::fabs(first - typed) <= near && std::fabs(last - typed) <= near)
        return {};
    return QStringLiteral("\n\n <LI>第%1页/第%2行 <b>第%3号钢筋</b>是变长钢筋，人工填写的"
                          "<b>断料长度</b>%4与其形状的长度%5～%6不符！")
        .arg(QString::number(c.page), QString::number(c.row), html(bar.number), figure(typed),
             figure(first), figure(last));
}

// A computed bar whose shape no library holds: its length cannot be worked
// out (nor a graded bar's range), and every sheet counts the one it was
// saved with.
QString unknownLengthEntry(const CheckedBar& c)
{
    CVes_BarCore& bar = *c.bar;
    if (!bar.isLengthUnknown())
        return {};
    const CSteelRecordId id = bar.getRecordId();
    return QStringLiteral("\n\n <LI>第%1页/第%2行 <b>第%3号钢筋</b>的大样%4-%5不在钢筋库中，"
                          "<b>%6</b>无法计算，各表只按保存的长度%7计！")
        .arg(QString::number(c.page), QString::number(c.row), html(bar.number),
             QString::number(id.m_mainId), QString::number(id.m_recordNo),
             bar.isMultiVal() ? QStringLiteral("变长钢筋的各根长度") : QStringLiteral("断料长度"),
             figure(bar.length));
}

// What makes bars of one grade, diameter and shape for the check: the same
// shape record with the same dimensions the user gives. Standard and
// computed dimensions follow from the others and are left out: they are
// brought up to date only when a length is computed.
QByteArray shapeKey(const CVes_BarCore& bar)
{
    QByteArray key;
    appendKeyBytes(key, bar.grade);
    appendKeyBytes(key, bar.DN);
    const CSteelRecordId id = bar.getRecordId();
    appendKeyBytes(key, id.m_mainId);
    appendKeyBytes(key, id.m_recordNo);
    const auto& variables = bar.getVarArray();
    appendKeyBytes(key, variables.size());
    for (const auto& variable : variables) {
        appendKeyBytes(key, variable->m_type);
        if (variable->m_type <= CVes_Variable::kComputed)
            continue;
        key += variable->m_text.toUtf8();
        key += '\0';
        appendKeyBytes(key, variable->m_value);
        appendKeyBytes(key, variable->m_value2);
        if (variable->m_type == CVes_Variable::kTextKind)
            key += variable->m_formula.toUtf8();
        key += '\0';
    }
    return key;
}

// What the comparisons need of a bar, worked out once.
struct Prepared {
    long long cut = 0;
    bool computed = false;
    bool sides = false;
    int sameness = 0; // bars of one class are the same as the same bars
    int shape = 0;    // bars of one grade, diameter and shape
};

// Hashes for the standard containers of the comparisons, as Qt's own.
struct QtKeyHash {
    std::size_t operator()(const QString& key) const { return qHash(key); }
    std::size_t operator()(const std::pair<long long, QString>& key) const
    {
        return qHashMulti(0, key.first, key.second);
    }
};

// The bars a bar is compared with, kept by number and by shape. A bar is
// compared with those of its number (one finding for each that is not the
// same bar) and with those of its shape under other numbers (one finding
// for each of another cut length, unless both lengths are computed).
// Everything kept comes from `memory`, a few large blocks: a long list
// keeps hundreds of thousands of small lists and tallies, which freed one
// by one would leave the allocator that many blocks for the window's thread
// to sort at its next request while it shows the progress.
class Comparisons {
public:
    Comparisons(const std::vector<CheckedBar>& bars, const std::vector<Prepared>& prepared,
                std::pmr::memory_resource* memory)
        : m_bars(bars), m_prepared(prepared), m_memory(memory), m_byNumber(memory),
          m_byShape(memory)
    {
    }

    void add(std::size_t at)
    {
        const Prepared& p = m_prepared[at];
        const QString& number = m_bars[at].bar->number;
        auto& classes = m_byNumber.try_emplace(number).first->second;
        const auto sameClass = std::find_if(classes.begin(), classes.end(), [&](const Members& m) {
            return m.sameness == p.sameness;
        });
        if (sameClass == classes.end()) {
            classes.push_back(Members{p.sameness, Positions(m_memory)});
            classes.back().positions.push_back(at);
        } else {
            sameClass->positions.push_back(at);
        }

        ShapeGroup& group = m_byShape.try_emplace(p.shape, m_memory).first->second;
        group.members.push_back(at);
        group.tally(p, number, +1);
    }

    // The findings of comparing bar `at` with the bars kept, by position.
    void findings(std::size_t at, std::vector<std::pair<std::size_t, QString>>& out)
    {
        const CheckedBar& c = m_bars[at];
        const Prepared& p = m_prepared[at];
        if (const auto found = m_byNumber.find(c.bar->number); found != m_byNumber.end()) {
            for (const Members& members : found->second) {
                const CheckedBar& first = m_bars[members.positions.front()];
                if (m_memo.same(p.sameness, *c.bar, members.sameness, *first.bar))
                    continue;
                for (const std::size_t j : members.positions) {
                    if (j != at)
                        out.emplace_back(j, sameNumberEntry(c, m_bars[j]));
                }
            }
        }
        if (!p.sides)
            return;
        const auto group = m_byShape.find(p.shape);
        if (group == m_byShape.end() || group->second.differing(p, c.bar->number) == 0)
            return;
        for (const std::size_t j : group->second.members) {
            const Prepared& e = m_prepared[j];
            if (j == at || m_bars[j].bar->number == c.bar->number || e.cut == p.cut
                || (p.computed && e.computed))
                continue;
            out.emplace_back(j, lengthEntry(c, m_bars[j]));
        }
    }

private:
    using Positions = std::pmr::vector<std::size_t>;
    struct Members {
        int sameness;
        Positions positions;
    };
    template <typename Key>
    using Counts = std::pmr::unordered_map<Key, long long, QtKeyHash>;
    // The bars of one shape, and how many of them have each cut length,
    // number, or both, all of them and those of typed lengths alone: enough
    // to tell whether a bar differs from any of them without a walk.
    struct Tally {
        long long all = 0;
        std::pmr::unordered_map<long long, long long> byCut;
        Counts<QString> byNumber;
        Counts<std::pair<long long, QString>> byBoth;
        explicit Tally(std::pmr::memory_resource* memory)
            : byCut(memory), byNumber(memory), byBoth(memory)
        {
        }
        void add(const Prepared& p, const QString& number, int n)
        {
            all += n;
            byCut[p.cut] += n;
            byNumber[number] += n;
            byBoth[std::pair(p.cut, number)] += n;
        }
        // Those of another cut length and another number.
        long long differing(const Prepared& p, const QString& number) const
        {
            return all - countOf(byCut, p.cut) - countOf(byNumber, number)
                + countOf(byBoth, std::pair(p.cut, number));
        }
        template <typename Map, typename Key>
        static long long countOf(const Map& counts, const Key& key)
        {
            const auto found = counts.find(key);
            return found == counts.end() ? 0 : found->second;
        }
    };
    struct ShapeGroup {
        Positions members;
        Tally every;
        Tally typed;
        explicit ShapeGroup(std::pmr::memory_resource* memory)
            : members(memory), every(memory), typed(memory)
        {
        }
        void tally(const Prepared& p, const QString& number, int n)
        {
            every.add(p, number, n);
            if (!p.computed)
                typed.add(p, number, n);
        }
        long long differing(const Prepared& p, const QString& number) const
        {
            // A computed length is compared with typed ones only.
            return (p.computed ? typed : every).differing(p, number);
        }
    };

    const std::vector<CheckedBar>& m_bars;
    const std::vector<Prepared>& m_prepared;
    std::pmr::memory_resource* m_memory;
    std::pmr::unordered_map<QString, std::pmr::vector<Members>, QtKeyHash> m_byNumber;
    std::pmr::unordered_map<int, ShapeGroup> m_byShape;
    SamenessMemo m_memo;
};

} // namespace

QString barCheckReasonText(int reason)
{
    switch (reason) {
    case 0:
        return QStringLiteral("【钢筋编号】错误！");
    case 1:
        return QStringLiteral("【钢筋规格】错误！");
    case 2:
        return QStringLiteral("【钢筋形状】错误！");
    case 3:
        return QStringLiteral("【断料长度】错误！");
    case 4:
        return QStringLiteral("【每件根数】错误！");
    }
    return {};
}

int checkBarRows(const std::vector<CheckedBar>& bars, bool compareUnprocessed, QString& findings)
{
    BarCheckRules rules;
    rules.compareUnprocessed = compareUnprocessed;
    return checkBarRows(bars, rules, findings);
}

int checkBarRows(const std::vector<CheckedBar>& bars, const BarCheckRules& rules,
                 QString& findings)
{
    const auto isChecked = [](const CheckedBar& b) { return b.bar && b.process; };
    const auto isComparedWith = [&](const CheckedBar& b) {
        return b.bar && (b.process || rules.compareUnprocessed) && !(rules.bothSides && b.reason >= 0);
    };

    // Each bar's lengths and keys, worked out once.
    std::vector<Prepared> prepared(bars.size());
    KeyClasses sameness;
    KeyClasses shapes;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const CheckedBar& b = bars[i];
        if (!isComparedWith(b) && !(isChecked(b) && b.reason < 0))
            continue;
        Prepared& p = prepared[i];
        p.cut = cutLength(*b.bar);
        p.computed = b.bar->calcLength != 0;
        p.sides = hasSides(*b.bar);
        p.sameness = sameness.of(samenessPrint(*b.bar));
        p.shape = shapes.of(shapeKey(*b.bar));
    }

    std::pmr::unsynchronized_pool_resource memory;
    Comparisons kept(bars, prepared, &memory);
    if (rules.bothSides) {
        for (std::size_t i = 0; i < bars.size(); ++i) {
            if (isComparedWith(bars[i]))
                kept.add(i);
        }
    }
    int result = 1;
    findings += QStringLiteral("<UL>");
    std::vector<std::pair<std::size_t, QString>> found;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const CheckedBar& c = bars[i];
        if (isChecked(c) && c.reason >= 0) {
            findings += QStringLiteral("<LI>第%1页 第%2行  第 %3 号钢筋信息不完整——")
                            .arg(QString::number(c.page), QString::number(c.row),
                                 html(c.bar->number))
                + barCheckReasonText(c.reason);
            result = 0;
        } else if (isChecked(c)) {
            for (const QString& entry : {varyingLengthEntry(c), unknownLengthEntry(c)}) {
                if (!entry.isEmpty()) {
                    findings += entry;
                    result = 0;
                }
            }
            found.clear();
            kept.findings(i, found);
            std::sort(found.begin(), found.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : found)
                findings += entry.second;
            if (!found.empty())
                result = 0;
        }
        // Each bar is compared with the bars before it.
        if (!rules.bothSides && isComparedWith(c))
            kept.add(i);
    }
    findings += QStringLiteral("</UL>");
    return result;
}

std::vector<CVes_TableBaseLine*> unknownLengthRows(const CVes_TableBase& sheet)
{
    std::vector<CVes_TableBaseLine*> unknown;
    // A bar without a shape of its own finds its shape by its kind and key,
    // and a long list holds few keys: each is looked up once.
    std::map<std::pair<unsigned int, CSteelRecordId>, bool> missingOfKey;
    for (CVes_TableBaseLine* line : sheet.lines()) {
        CVes_BarCore* bar = line->isNull() ? nullptr : line->getSteel();
        if (!bar || !bar->isProcess() || !bar->calcLength)
            continue;
        bool missing = false;
        if (bar->hasPrivateRecord()) {
            missing = bar->isShapeMissing();
        } else {
            const auto [known, added] =
                missingOfKey.try_emplace({bar->getType(), bar->getRecordId()}, false);
            if (added)
                known->second = bar->isShapeMissing();
            missing = known->second;
        }
        if (missing)
            unknown.push_back(line);
    }
    return unknown;
}

QString unknownLengthsText(const CVes_TableBase& sheet)
{
    return unknownLengthsText(sheet, unknownLengthRows(sheet));
}

QString unknownLengthsText(const CVes_TableBase& sheet, const std::vector<CVes_TableBaseLine*>& unknown)
{
    constexpr qsizetype kNamedBars = 10;
    if (unknown.empty())
        return {};
    const QHash<const CVes_TableBaseLine*, QPoint> places = sheet.linePlaces();
    QString text = QStringLiteral("以下钢筋的大样不在钢筋库中，长度无法计算（变长钢筋的各根长度也是），"
                                  "各表只按保存的一个长度计算其总长和重量：");
    for (std::size_t i = 0; i < unknown.size() && qsizetype(i) < kNamedBars; ++i) {
        const QPoint place = places.value(unknown[i], QPoint(1, 1));
        text += QStringLiteral("\n第%1页第%2行 %3号钢筋")
                    .arg(QString::number(place.x()), QString::number(place.y()),
                         unknown[i]->getSteel()->number);
    }
    if (qsizetype(unknown.size()) > kNamedBars)
        text += QStringLiteral("\n等%1行").arg(unknown.size());
    return text + QStringLiteral("\n钢筋库恢复后，这些钢筋即按其大样计算。");
}

CheckReport writeCheckReportFile(const QString& title, const QString& fileName,
                                 const QString& findings)
{
    const QDateTime now = platform::host().now();
    // The page says how it is encoded, so that a browser does not guess.
    QString page = QStringLiteral("<html><HEAD>\n<TITLE>%1</TITLE>\n"
                                  "<META http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\n"
                                  "<BODY>\n<p><CENTER><B>"
                                  "<FONT SIZE=\"8\" COLOR=\"blue\">检查报告</FONT></B></CENTER></p>")
                       .arg(title);
    page += QStringLiteral("\n<p><b><I><FONT SIZE=\"2\" COLOR=\"#0033FF\">检查时间：%1-%2-%3 %4:%5"
                           "</FONT></I></b><br><p>\n ")
                .arg(QString::number(now.date().year()), QString::number(now.date().month()),
                     QString::number(now.date().day()), QString::number(now.time().hour()),
                     // "9:07", not "9:7": a minute below ten reads as a time.
                     QStringLiteral("%1").arg(now.time().minute(), 2, 10, QLatin1Char('0')));
    page += QStringLiteral("\n<p>%1</p>\n ").arg(findings);
    page += QStringLiteral("\n</BODY>\n</HTML>");
    // A text file of the system's code page with its line ends.
    page.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    CheckReport report{title, page, {}, GetRODOFilePath() + fileName};
    const QByteArray bytes = platform::gbk::encode(page);
    // An installed program folder may be read-only: the report goes to the
    // folder for temporary files instead.
    for (const QString& path : {report.tried, QString(platform::tempFolder() + fileName)}) {
        if (platform::saveFile(path, bytes)) {
            report.path = path;
            break;
        }
    }
    return report;
}

void showCheckReport(const CheckReport& report)
{
    if (report.path.isEmpty()) {
        platform::showMessage(QStringLiteral("无法写入检查报告：%1").arg(report.tried),
                              platform::MessageIcon::Warning);
        return;
    }
    // Without a program for web pages the program shows the report itself;
    // failing that, the user learns where it is.
    if (!platform::host().openWithDesktop(report.path)
        && !platform::host().showHtml(report.title, report.page))
        platform::showMessage(QStringLiteral("检查报告已保存到：%1").arg(report.path),
                              platform::MessageIcon::Information);
}

QString writeCheckReport(const QString& title, const QString& fileName, const QString& findings)
{
    const CheckReport report = writeCheckReportFile(title, fileName, findings);
    showCheckReport(report);
    return report.path;
}
