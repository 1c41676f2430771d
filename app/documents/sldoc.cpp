/*
 * Builds the quantity-sheet document. It owns the quantity sheet and three sheets derived from it,
 * and gives the base class the texts for its file and template dialogs. It also supplies the hooks
 * the base uses to save, track the saved state and run builds. Every table-state hook forwards to
 * the quantity sheet alone. Each summary is made by a builder from builderOf, run at once by
 * buildNow or on a worker from a copy by BuildOnChoice. The sorted sheet is built by
 * BuildSortSheet on this thread or by StartSortBuild on a worker.
 */
#include "app/documents/sldoc.h"

#include "app/documents/appdata.h"
#include "platform/archive.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sortbarsheet.h"

namespace {

// The texts the base class shows and uses for this document's files: the sheet's own extension and
// filter, the message for a file of another schema, and the template extension and filters.
SheetDocument::Texts slTexts()
{
    SheetDocument::Texts t;
    t.extension = QStringLiteral("ylb");
    t.filter = QStringLiteral("钢筋用量明细表(*.ylb)");
    t.schemaMessage = QStringLiteral("此文件版本与您使用的程序版本不符，无法正常显示。\n"
                                     "若想正常显示表格内容，请升级Rodo表到最新版本！");
    t.templateExtension = QStringLiteral("jstm");
    t.saveTemplateFilter = QStringLiteral("算量单模板(*.jstm)");
    t.openTemplateFilter = QStringLiteral("算量单模板(*.jstm)");
    t.defaultTemplateFilter = QStringLiteral("算量单模板(*.jstm)");
    t.profileKey = QStringLiteral("算量单");
    t.askDefaultAfterSave = true;
    t.nameItems = 0;
    return t;
}

} // namespace

CRODOSLDoc::CRODOSLDoc()
    : SheetDocument(slTexts()), m_pSLTable(std::make_unique<CVes_SLTable>()),
      m_pSummaryTable(std::make_unique<CVes_SLSumaryTable>()),
      m_pSummaryJTTable(std::make_unique<CVes_SLSumaryJTtable>()),
      m_pSortTable(std::make_unique<CVes_SortBarSheet>())
{
    // The sheet the user types into takes the clipboard keys; the sheets
    // made from it stay read-only.
    m_pSLTable->setReadOnly(0);
    // The default template is loaded before the undo reset, so nothing the template sets can be
    // undone.
    loadDefaultTemplate();
    // A new sheet starts with nothing to undo.
    m_pSLTable->resetUndo();
    enableSortBuild(SheetBuild::Kind::Quantity, m_pSortTable.get());
}

CRODOSLDoc::~CRODOSLDoc()
{
    // The build jobs capture raw pointers to these sheets, so running builds are cancelled before
    // the sheets are handed away.
    cancelBuilds();
    // Freed on a thread of their own, as a long list is (see the bar list's
    // document); the sheet goes last, as the members would.
    platform::disposeInBackground(m_pSortTable, m_pSummaryJTTable, m_pSummaryTable, m_pSLTable);
}

CVes_TableBase* CRODOSLDoc::mainTable() const
{
    return m_pSLTable.get();
}

std::vector<docfiles::TemplatePart> CRODOSLDoc::templateParts() const
{
    // Only the quantity sheet's part has an empty string; each derived sheet has its own template
    // extension.
    return {{m_pSLTable.get(), QString()},
            {m_pSummaryTable.get(), QStringLiteral("jstm2")},
            {m_pSummaryJTTable.get(), QStringLiteral("jstm3")},
            {m_pSortTable.get(), QStringLiteral("jstm4")}};
}

QString CRODOSLDoc::templateFolder() const
{
    return GetSLTemplateFolder();
}

std::uint64_t CRODOSLDoc::tableSavedMark() const
{
    return m_pSLTable->savedMarkNow();
}

void CRODOSLDoc::markTableSavedAt(std::uint64_t mark)
{
    m_pSLTable->markSavedAt(mark);
}

bool CRODOSLDoc::tableAtSavedState() const
{
    return m_pSLTable->atSavedState();
}

std::unique_ptr<StoredRows> CRODOSLDoc::tableStoredNow()
{
    return m_pSLTable->storedNow();
}

QByteArray CRODOSLDoc::tableStoredWithoutRows() const
{
    return m_pSLTable->storedWithoutRows();
}

void CRODOSLDoc::markTableSaved(std::uint64_t mark)
{
    m_pSLTable->setSaved(mark);
}

QByteArray CRODOSLDoc::derivedSettings() const
{
    platform::Archive ar;
    try {
        // The qualified call runs the base class's Serialize, not an override in CVes_SLTable.
        m_pSLTable->CVes_TableBase::Serialize(ar);
        m_pSLTable->getSortRules().Serialize(ar);
        m_pSLTable->getYuanCaiLib().Serialize(ar);
    } catch (const platform::ArchiveError&) {
        // Any archive error gives an empty array, never a partly written one.
        return {};
    }
    return ar.data();
}

CRODOSLDoc::Builder CRODOSLDoc::builderOf(const CVes_TableBase* sheet) const
{
    // The match is by address. Each lambda captures only its target sheet, not this, so it can run
    // against a copy of the quantity sheet on a worker.
    if (sheet == m_pSummaryTable.get())
        return [to = m_pSummaryTable.get()](CVes_SLTable& from) { from.SummarySTeel(to); };
    if (sheet == m_pSummaryJTTable.get())
        return [to = m_pSummaryJTTable.get()](CVes_SLTable& from) { from.SummaryJT(to); };
    // The sorted sheet and any other table get an empty builder, which BuildOnChoice returns on.
    return {};
}

void CRODOSLDoc::buildNow(CVes_TableBase* sheet)
{
    buildFrom(sheet, *m_pSLTable, builderOf(sheet));
}

void CRODOSLDoc::BuildSummary()
{
    buildNow(m_pSummaryTable.get());
}

void CRODOSLDoc::BuildSummaryJT()
{
    buildNow(m_pSummaryJTTable.get());
}

void CRODOSLDoc::BuildOnChoice(CVes_TableBase* sheet, QWidget* busyParent)
{
    const Builder builder = builderOf(sheet);
    if (!builder)
        return;
    buildOnChoice(
        sheet,
        [this, builder] { return copyingJob<CVes_SLTable>(*m_pSLTable, builder); },
        busyParent,
        sheet == m_pSummaryTable.get() ? QStringLiteral("钢筋用量汇总表未能生成。")
                                       : QStringLiteral("钢筋连接类型汇总表未能生成。"));
}

void CRODOSLDoc::BuildSortSheet()
{
    finishBuilds(m_pSortTable.get());
    m_pSLTable->SortSteel(m_pSortTable.get());
}

void CRODOSLDoc::StartSortBuild(QWidget* busyParent)
{
    requestSortBuild(
        [this] {
            // The outer lambda reads the sheet pointer when the job is made; the inner one
            // captures that pointer, not this.
            CVes_SortBarSheet* sheet = m_pSortTable.get();
            return copyingJob<CVes_SLTable>(*m_pSLTable,
                                            [sheet](CVes_SLTable& copy) { copy.SortSteel(sheet); });
        },
        busyParent);
}
