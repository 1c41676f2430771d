/*
 * Plans optimized cutting of processing bars from stock lengths. gather groups runs of consecutive
 * bars of one grade, diameter and type into pieces, recording stock for each size as it goes.
 * proposeSize and choose then settle on one grade and diameter. choose turns each matching group
 * into a run with its stock bar and sets aside groups whose stock length is negative as coiled.
 * cut runs OptimizeSteel on every run. fill, tooLong and problems read what gather, choose and cut
 * left behind, so the calls go gather, choose, cut, then fill. Because choose clears earlier runs,
 * each new choice needs a new cut.
 */
#include "tables/barlist/cuttingjob.h"

#include "core/model/processsteel.h"
#include "tables/framework/lengthtext.h"
#include "tables/framework/tablehelpers.h"
#include "tables/processing/processtablelistline.h"
#include "tables/quantity/youhuaduanliaotable.h"
#include "tables/shared/sumhelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Diameters this close to the chosen one are cut with it.
constexpr double kDiameterSlack = 0.1;
// A bar shorter than this (millimetres) has nothing to cut.
constexpr double kLeastLength = 0.001;

// A bar with a null record id has no shape and is cut at its entered length.
bool hasShape(const CVes_BarCore& bar)
{
    return !bar.getRecordId().isNull();
}

// Bent: a hook at either end, or a shape of two sides or more.
int bentFlag(CVes_BarCore& bar)
{
    if (bar.isHaveLeftHook() || bar.isHaveRightHook())
        return 1;
    return hasShape(bar) && !bar.isOneSide() ? 1 : 0;
}

// The pieces a processing bar gives: one per member of a graded bar, each
// with the bar's full count, else one. A graded bar's members run from its
// first length to its last, whether the lengths rise or fall, each in whole
// millimetres.
void addPieces(CVes_ProcessSteel& bar, std::vector<CVes_OptimizeUnit>& pieces)
{
    // Every piece carries the bar's id and its bent flag, 1 or 0.
    const int flag = bentFlag(bar);
    const int id = bar.getPID();
    // A graded bar gives one piece per member, with the first and last whole-millimetre lengths as
    // the ends. Each member carries the bar's full count, so three members of count 4 add three
    // pieces of 4 bars each.
    if (bar.isMultiVal()) {
        const int n = bar.getMultiGroup();
        const double first = CVes_BarCore::wholeMillimetres(bar.getLength(0));
        const double last = CVes_BarCore::wholeMillimetres(bar.getLength(1));
        for (int i = 0; i < n; ++i)
            pieces.emplace_back(barsum::truncated(lengthtext::gradedMember(first, last, n, i)),
                                bar.count, flag, id);
        return;
    }
    // A shaped bar is cut at its computed length and an unshaped one at its entered length. Both
    // are taken to whole millimetres and truncated to the piece's length.
    const double length = hasShape(bar) ? double(bar.getLength(0))
                                        : CVes_BarCore::wholeMillimetres(bar.length);
    pieces.emplace_back(barsum::truncated(CVes_BarCore::wholeMillimetres(length)), bar.count, flag, id);
}

QString metres(long long millimetres)
{
    // The %g format trims trailing zeros, so a 12000 mm stock bar reads "12".
    return QString::asprintf("%g", double(millimetres) * 0.001);
}

// A total of millimetres in metres, whole figures and every millimetre,
// however long: the cutting list counts whole millimetres.
QString totalMetres(long long millimetres)
{
    // A total of 12345 mm reads "12.345".
    return QString::asprintf("%.3f", double(millimetres) * 0.001);
}

QString sizeText(const CuttingJob::Group& group)
{
    return Steel_GradeDNToTableString(group.grade, group.diameter, group.type);
}

bool isTooLong(const OptimizeReport& report, const CVes_OptimizeUnit& piece)
{
    // An unplaced piece counts as too long when the report's too-long list holds the same piece.
    return std::any_of(report.tooLong.begin(), report.tooLong.end(),
                       [&](const CVes_OptimizeUnit& p) { return p.isSamePiece(piece); });
}

} // namespace

void CuttingJob::gather(const TableLineList& processLines, CVes_SteelYuanCaiDataLib& own)
{
    m_groups.clear();
    Group group;
    bool open = false;
    // Lines that are not processing lines, empty lines, empty bars and bars shorter than
    // kLeastLength are skipped. Stock is recorded for every bar that is kept. Groups break at each
    // change of size, so lines C25, C25, C20, C25 give three groups, two of them C25.
    for (CVes_TableBaseLine* base : processLines) {
        auto* line = dynamic_cast<CVes_ProcessTableListLine*>(base);
        if (!line || line->isNull())
            continue;
        CVes_ProcessSteel& bar = *line->getProcessSteel();
        if (bar.isNull() || bar.getLength(0) < kLeastLength)
            continue;
        barsum::stockRecord(own, m_stockFile, bar.DN, bar.grade, bar.steelType);
        if (open
            && (group.grade != bar.grade || group.diameter != bar.DN
                || group.type != bar.steelType)) {
            m_groups.push_back(std::move(group));
            group = Group();
            open = false;
        }
        if (!open) {
            group.grade = bar.grade;
            group.diameter = bar.DN;
            group.type = bar.steelType;
            open = true;
        }
        addPieces(bar, group.pieces);
    }
    if (open)
        m_groups.push_back(std::move(group));
}

int CuttingJob::stockLength(const Group& group, const CVes_SteelYuanCaiDataLib& own) const
{
    const auto g = unsigned(group.grade);
    const auto t = unsigned(group.type);
    // The list's own stock is looked up first, then the stock file. A negative length is kept as
    // found, and choose and the other readers treat it as coiled stock.
    const CVes_SteelYuanCaiData* record = own.getYuanCai(group.diameter, g, t);
    if (!record)
        record = m_stockFile.getYuanCai(group.diameter, g, t);
    // Stock of no length set is cut as the usual 12 m bar.
    const int length = record ? record->length : 0;
    return length == 0 ? CVes_SteelYuanCai::kDefaultLength : length;
}

bool CuttingJob::proposeSize(int& grade, float& diameter, const CVes_SteelYuanCaiDataLib& own) const
{
    const Group* first = nullptr;
    for (const Group& group : m_groups) {
        // Coiled sizes are never proposed. A grade of 2 with diameter 25.05 matches a group of
        // grade 2 and diameter 25, which keeps the request and answers true. Otherwise the first
        // non-coiled group's size is written back. When every group is coiled, or there are none,
        // the answer is false and the arguments stay as they were.
        if (stockLength(group, own) < 0)
            continue;
        if (group.grade == grade && std::fabs(double(group.diameter) - diameter) <= kDiameterSlack)
            return true;
        if (!first)
            first = &group;
    }
    if (!first)
        return false;
    grade = first->grade;
    diameter = first->diameter;
    return true;
}

void CuttingJob::choose(int grade, float diameter, const CVes_SteelYuanCaiDataLib& own)
{
    m_grade = grade;
    m_diameter = diameter;
    m_runs.clear();
    m_coiled.clear();
    // Each matching group becomes its own run, so a size split by other lines is optimized in
    // separate runs whose pieces are never pooled.
    for (const Group& group : m_groups) {
        if (group.grade != grade || std::fabs(double(group.diameter) - diameter) > kDiameterSlack)
            continue;
        const int length = stockLength(group, own);
        if (length < 0) {
            m_coiled.push_back(group);
            continue;
        }
        Run run;
        run.group = group;
        run.stock.DN = group.diameter;
        run.stock.steelType = group.type;
        run.stock.grade = group.grade;
        run.stock.length = length;
        run.stock.count = -1;  // as many as needed
        run.stock.number = 1;
        m_runs.push_back(std::move(run));
    }
}

bool CuttingJob::cut(const std::atomic<bool>* cancel, const std::function<void(int, int)>& progress)
{
    const int total = int(m_runs.size());
    // progress is told the index before each run and then (total, total) at the end. Cancellation
    // is checked before each run and is also passed into OptimizeSteel.
    for (int i = 0; i < total; ++i) {
        if (progress)
            progress(i, total);
        if (cancel && cancel->load())
            return false;
        Run& run = m_runs[std::size_t(i)];
        // Each run works on a copy of its group's pieces and a one-item stock list, so the
        // gathered pieces stay as they were for fill and tooLong.
        std::vector<CVes_OptimizeUnit> pieces = run.group.pieces;
        std::vector<CVes_SteelYuanCai> stock{run.stock};
        run.patterns.clear();
        run.report = OptimizeSteel(pieces, stock, run.patterns, cancel);
        if (run.report.outcome == OptimizeReport::Outcome::Cancelled)
            return false;
    }
    if (progress)
        progress(total, total);
    return true;
}

void CuttingJob::fill(CVes_YouhuaDuanLiaoTable& table) const
{
    table.m_cutGrade = m_grade;
    table.m_cutDiameter = m_diameter;
    table.m_texts[CVes_YouhuaDuanLiaoTable::kNoteText].m_formula =
        Steel_GradeDNToString(m_grade, m_diameter, 0) + QStringLiteral(" 优化断料");
    // Each run's patterns come first, then a summary row with the size, the stock used, the bar
    // count and the cut and remaining lengths in metres. The run's left-out pieces follow that
    // row.
    for (const Run& run : m_runs) {
        long long bars = 0;
        long long stockLength = 0;
        long long cut = 0;
        long long rest = 0;
        for (const CVes_OptimizeCombine& pattern : run.patterns) {
            table.Add(pattern);
            bars += pattern.useCount;
            // The cast comes before the multiplication so that large use counts times lengths are
            // summed in 64 bits.
            stockLength += (long long)pattern.useCount * pattern.stock.length;
            cut += (long long)pattern.useCount * pattern.getlistXLlen();
            rest += (long long)pattern.useCount * pattern.getlistSLlen();
        }
        const QString size = sizeText(run.group);
        table.Add(QStringList{QStringLiteral("合计"), QString(), size, totalMetres(stockLength),
                              QString::number(bars), QString(), totalMetres(cut),
                              totalMetres(rest),
                              QString(), QString()});
        for (const CVes_OptimizeUnit& piece : run.report.droppedPieces)
            table.AddLeftOut(size, metres(run.stock.length), piece,
                             piece.length <= 0 ? QStringLiteral("长度无效")
                                               : QStringLiteral("根数无效"));
        for (const CVes_OptimizeUnit& piece : run.report.unplaced)
            table.AddLeftOut(size, metres(run.stock.length), piece,
                             isTooLong(run.report, piece) ? QStringLiteral("长于原材，无法下料")
                                                         : QStringLiteral("未能排入断料组合"));
    }
    // Coiled groups of the chosen size are listed whole as left out, with a coil label in place of
    // a stock length.
    for (const Group& group : m_coiled) {
        for (const CVes_OptimizeUnit& piece : group.pieces)
            table.AddLeftOut(sizeText(group), QStringLiteral("盘条"), piece,
                             QStringLiteral("原材为盘条，不作优化断料"));
    }
}

std::vector<CuttingJob::TooLong> CuttingJob::tooLong(const CVes_SteelYuanCaiDataLib& own) const
{
    std::vector<TooLong> sizes;
    // Every gathered group is checked, not only those of the chosen size. Coiled groups and groups
    // with no stock length are skipped. With 12000 mm stock, pieces of 13000 ×4 and 12500 ×2 give
    // 6 bars with the longest at 13000. A size split into two groups can appear twice.
    for (const Group& group : m_groups) {
        const int stock = stockLength(group, own);
        if (stock <= 0)
            continue;
        TooLong size{group.grade, group.diameter, group.type, 0, 0, stock};
        for (const CVes_OptimizeUnit& piece : group.pieces) {
            if (piece.count <= 0 || piece.length <= stock)
                continue;
            size.bars += piece.count;
            size.longest = std::max(size.longest, piece.length);
        }
        if (size.bars > 0)
            sizes.push_back(size);
    }
    return sizes;
}

QStringList CuttingJob::problems() const
{
    QStringList lines;
    // The messages of each run come first, then one line for each coiled group of the chosen size.
    for (const Run& run : m_runs)
        lines << run.report.messages;
    for (const Group& group : m_coiled)
        lines << Steel_GradeDNToString(group.grade, group.diameter, group.type)
                + QStringLiteral("原材为盘条，未作优化断料");
    return lines;
}
