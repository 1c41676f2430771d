#include "app/documents/processdoc.h"

#include "app/documents/appdata.h"
#include "platform/disposal.h"
#include "tables/processing/liaopaitable.h"
#include "tables/processing/processlisttable.h"
#include "tables/processing/processtable.h"

namespace {

SheetDocument::Texts processTexts()
{
    SheetDocument::Texts t;
    t.extension = QStringLiteral("jgd");
    t.filter = QStringLiteral("钢筋加工明细单(*.jgd)");
    t.schemaMessage = QStringLiteral("此文件版本与您使用的程序版本不符，无法正常显示。\n"
                                     "若想正常显示表格内容，请升级Rodo表到最新的版本！");
    t.templateExtension = QStringLiteral("jptm");
    t.saveTemplateFilter = QStringLiteral("加工单模板(*.jptm)");
    t.openTemplateFilter = QStringLiteral("加工单模板(*.jptm)");
    t.defaultTemplateFilter = QStringLiteral("加工单单模板(*.jptm)");
    t.profileKey = QStringLiteral("加工单");
    t.cancelDefaultText = QStringLiteral("确定要取消“%1”作为新建加工单的默认模板");
    t.askDefaultAfterSave = false;
    t.nameItems = 2;
    t.saveAsTitleSuffix = QStringLiteral("  保存为");
    return t;
}

} // namespace

CRODOProcessDoc::CRODOProcessDoc()
    : SheetDocument(processTexts()), m_pProcessTable(std::make_unique<CVes_ProcessTable>()),
      m_pProcessListTable(std::make_unique<CVes_ProcessListTable>()),
      m_pLiaoPaiTable(std::make_unique<CVes_LiaoPaiTable>())
{
    // The sheet the user types into takes the clipboard keys; the sheets
    // made from it stay read-only.
    m_pProcessTable->setReadOnly(0);
    loadDefaultTemplate();
}

CRODOProcessDoc::~CRODOProcessDoc()
{
    cancelBuilds();
    // The sheet, its undo history and the sheets made from it are freed on
    // a thread of their own: for a long sheet that takes longer than the
    // window may stand still. The sheet goes last, as the members would.
    platform::disposeInBackground(m_pLiaoPaiTable, m_pProcessListTable, m_pProcessTable);
}

CVes_TableBase* CRODOProcessDoc::mainTable() const
{
    return m_pProcessTable.get();
}

std::vector<docfiles::TemplatePart> CRODOProcessDoc::templateParts() const
{
    return {{m_pProcessTable.get(), QString()},
            {m_pProcessListTable.get(), QStringLiteral("jptm2")}};
}

QString CRODOProcessDoc::templateFolder() const
{
    return GetProcessTemplateFolder();
}

std::uint64_t CRODOProcessDoc::tableSavedMark() const
{
    return m_pProcessTable->savedMarkNow();
}

void CRODOProcessDoc::markTableSavedAt(std::uint64_t mark)
{
    m_pProcessTable->markSavedAt(mark);
}

bool CRODOProcessDoc::tableAtSavedState() const
{
    return m_pProcessTable->atSavedState();
}

platform::Document::Contents CRODOProcessDoc::contentsToWrite()
{
    return platform::Document::contentsToWrite();
}

std::unique_ptr<StoredRows> CRODOProcessDoc::tableStoredNow()
{
    return m_pProcessTable->storedNow();
}

QByteArray CRODOProcessDoc::tableStoredWithoutRows() const
{
    return m_pProcessTable->storedWithoutRows();
}

void CRODOProcessDoc::markTableSaved(std::uint64_t mark)
{
    m_pProcessTable->setSaved(mark);
}

bool CRODOProcessDoc::BuildListSheet()
{
    // A short sheet is joined at once; a long one behind the progress
    // window, which would only flash for a short one.
    constexpr qsizetype kJoinedHere = 2000; // rows
    if (m_pProcessTable->lines().size() >= kJoinedHere)
        return m_pProcessTable->buildListSheetAway(*m_pProcessListTable);
    m_pProcessTable->toListSheet(m_pProcessListTable.get());
    return true;
}

void CRODOProcessDoc::BuildLiaoPai()
{
    m_pProcessTable->toLiaoPaiTable(m_pLiaoPaiTable.get());
}
