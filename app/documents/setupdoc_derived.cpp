// The sheets made from the bar list, built on this thread or on a worker
// from a copy of the list.

#include "app/documents/setupdoc.h"

#include "app/documents/sharedfiles.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/tablecontents.h"
#include "tables/processing/liaopaitable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tables/quantity/youhuaduanliaotable.h"

QByteArray CRODOSetUpDoc::derivedSettings() const
{
    return m_pSetupTable->derivedSettings();
}

CRODOSetUpDoc::Builder CRODOSetUpDoc::builderOf(const CVes_TableBase* sheet) const
{
    if (sheet == m_pSummaryTable.get())
        return [to = m_pSummaryTable.get()](CVes_SetupTable& list) { list.SummarySTeel(to, 0); };
    if (sheet == m_pSummaryJTTable.get())
        return [to = m_pSummaryJTTable.get()](CVes_SetupTable& list) { list.SummaryJT(to); };
    if (sheet == m_pJinHuoTable.get())
        return [to = m_pJinHuoTable.get()](CVes_SetupTable& list) { list.JinHuo(to); };
    if (sheet == m_pLiaoPaiTable.get())
        return [to = m_pLiaoPaiTable.get()](CVes_SetupTable& list) { list.toLiaoPaiTable(to); };
    if (sheet == m_pContentsTable.get())
        return [to = m_pContentsTable.get()](CVes_SetupTable& list) { list.TableContens(to); };
    return {};
}

void CRODOSetUpDoc::buildNow(CVes_TableBase* sheet)
{
    buildFrom(sheet, *m_pSetupTable, builderOf(sheet));
}

void CRODOSetUpDoc::BuildSummary()
{
    buildNow(m_pSummaryTable.get());
}

void CRODOSetUpDoc::BuildSummaryJT()
{
    buildNow(m_pSummaryJTTable.get());
}

void CRODOSetUpDoc::BuildSortSheet()
{
    finishBuilds(m_pSortTable.get());
    m_pSetupTable->SortSteel(m_pSortTable.get(), 0);
}

void CRODOSetUpDoc::BuildJinHuo()
{
    buildNow(m_pJinHuoTable.get());
}

void CRODOSetUpDoc::BuildLiaoPai()
{
    buildNow(m_pLiaoPaiTable.get());
}

void CRODOSetUpDoc::BuildDuanLiao()
{
    // Cutting reads the raw-stock file.
    reportDamagedSharedFiles();
    m_pSetupTable->toDuanLiaoTable(m_pDuanLiaoTable.get());
}

void CRODOSetUpDoc::CutAgain()
{
    m_pSetupTable->cutAgain(m_pDuanLiaoTable.get());
}

void CRODOSetUpDoc::BuildContents()
{
    buildNow(m_pContentsTable.get());
}

void CRODOSetUpDoc::selectAllForSummary(const CVes_TableBase* sheet)
{
    // As the builder does: a summary of a list with rows is of every
    // element.
    if (sheet == m_pSummaryTable.get() && !m_pSetupTable->lines().isEmpty())
        m_pSetupTable->getHuizongRules().m_mode = 0;
}

std::unique_ptr<CVes_TableBaseLine> CRODOSetUpDoc::contentsRowCopy(const CVes_TableBaseLine& row)
{
    const auto* line = dynamic_cast<const CVes_SetupTableLine*>(&row);
    if (line && line->isElementLine()) {
        auto element = std::make_unique<CVes_SetupTableLine>();
        element->copy(line);
        return element;
    }
    auto plain = std::make_unique<CVes_TableBaseLine>();
    *plain = row;
    return plain;
}

void CRODOSetUpDoc::BuildOnChoice(CVes_TableBase* sheet, QWidget* busyParent)
{
    const Builder builder = builderOf(sheet);
    if (!builder)
        return;
    selectAllForSummary(sheet);
    // The table of contents reads no bar: its copy of the list holds none.
    const auto copier = sheet == m_pContentsTable.get() ? &contentsRowCopy : nullptr;
    // The copy is the build's alone: its rows go as they are converted.
    const auto fromCopy = [builder](CVes_SetupTable& copy) {
        copy.letRowsGoAsConverted();
        builder(copy);
    };
    buildOnChoice(
        sheet,
        [this, sheet, fromCopy, copier] {
            SheetBuild::Job job = copyingJob<CVes_SetupTable>(
                *m_pSetupTable, fromCopy, [this](CVes_SetupTable& copy) { adoptPurchaseTexts(copy); },
                copier);
            // The selection the copy takes with the last part.
            job.take = [this, sheet, take = job.take](std::chrono::milliseconds budget) {
                selectAllForSummary(sheet);
                return take(budget);
            };
            return job;
        },
        busyParent, failureText(sheet));
}

void CRODOSetUpDoc::adoptPurchaseTexts(const CVes_SetupTable& copy)
{
    // The purchase summary fills the delivery-note texts left empty with
    // their defaults (the number from the time, the project and part); as a
    // build on the list itself, the list keeps them.
    const auto& own = m_pSetupTable->getJinHuoTexts();
    const auto& filled = copy.getJinHuoTexts();
    for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
        if (own[std::size_t(i)].isEmpty() && !filled[std::size_t(i)].isEmpty())
            m_pSetupTable->setJinHuoText(i, filled[std::size_t(i)]);
}

QString CRODOSetUpDoc::failureText(const CVes_TableBase* sheet) const
{
    const QString name = sheet == m_pSummaryTable.get()     ? QStringLiteral("用量汇总表")
                         : sheet == m_pSummaryJTTable.get() ? QStringLiteral("接头汇总表")
                         : sheet == m_pJinHuoTable.get()    ? QStringLiteral("原材进货表")
                         : sheet == m_pLiaoPaiTable.get()   ? QStringLiteral("钢筋料牌")
                                                            : QStringLiteral("目录");
    return name + QStringLiteral("未能生成。");
}

void CRODOSetUpDoc::StartSortBuild(QWidget* busyParent)
{
    requestSortBuild(
        [this] {
            CVes_SortBarSheet* sheet = m_pSortTable.get();
            SheetBuild::Job job = copyingJob<CVes_SetupTable>(
                *m_pSetupTable, [sheet](CVes_SetupTable& copy) {
                    copy.letRowsGoAsConverted();
                    copy.SortSteel(sheet, 0);
                });
            job.take = [this, take = job.take](std::chrono::milliseconds budget) {
                // As the builder on this thread: the summary selection
                // becomes "all" (the copy takes it with the last part).
                m_pSetupTable->getHuizongRules().m_mode = 0;
                return take(budget);
            };
            return job;
        },
        busyParent);
}
