/*
 * Builds the bar-list document: the bar list that the user edits, and the sheets derived from it,
 * each owned through a unique_ptr. The constructor loads the default template, clears undo and
 * registers the sorted sheet's background build. All of the saved-state hooks forward to the bar
 * list alone. EditDeliveryNote moves the purchase texts between the bar list and a dialog.
 */
#include "app/documents/setupdoc.h"

#include "app/documents/appdata.h"
#include "app/documents/deliverynotedlg.h"
#include "platform/disposal.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/tablecontents.h"
#include "tables/processing/liaopaitable.h"
#include "tables/quantity/slsumarytable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/quantity/steeljinhuosumarytable.h"
#include "tables/quantity/youhuaduanliaotable.h"

namespace {

SheetDocument::Texts setupTexts()
{
    SheetDocument::Texts t;
    t.extension = QStringLiteral("pld");
    t.filter = QStringLiteral("钢筋配料单(*.pld)");
    t.schemaMessage = QStringLiteral("此文件版本与您使用的程序版本不符，无法正常显示。\n"
                                     "若想正常显示表格内容，请升级Rodo表到最新的版本！");
    t.templateExtension = QStringLiteral("jtm");
    t.saveTemplateFilter = QStringLiteral("配料单表格模板(*.jtm)");
    t.openTemplateFilter = QStringLiteral("表格模板(*.jtm)");
    t.defaultTemplateFilter = QStringLiteral("表格模板(*.jtm)");
    t.profileKey = QStringLiteral("配料单");
    t.cancelDefaultText = QStringLiteral("确定要取消“%1”作为新建配料单的默认模板");
    t.askDefaultAfterSave = true;
    t.nameItems = 3;
    return t;
}

} // namespace

CRODOSetUpDoc::CRODOSetUpDoc()
    : SheetDocument(setupTexts()), m_pSetupTable(std::make_unique<CVes_SetupTable>()),
      m_pSummaryTable(std::make_unique<CVes_SLSumaryTable>()),
      m_pSummaryJTTable(std::make_unique<CVes_SLSumaryJTtable>()),
      m_pSortTable(std::make_unique<CVes_SortBarSheet>()),
      m_pJinHuoTable(std::make_unique<CVes_SteelJinHuoSumaryTable>()),
      m_pLiaoPaiTable(std::make_unique<CVes_LiaoPaiTable>()),
      m_pDuanLiaoTable(std::make_unique<CVes_YouhuaDuanLiaoTable>()),
      m_pContentsTable(std::make_unique<CVes_TableContents>())
{
    // The sheet the user types into takes the clipboard keys; the sheets
    // made from it stay read-only.
    m_pSetupTable->setReadOnly(0);
    CVes_SetupTable::nameBarSummary(*m_pSummaryTable);
    // The table cover is set up only when a default template was actually loaded.
    if (loadDefaultTemplate())
        m_pSetupTable->initTableCover();
    // A new sheet starts with nothing to undo.
    m_pSetupTable->resetUndo();
    // This registers the sorted sheet as the target of bar-list builds; the commands are added
    // last, once every table exists.
    enableSortBuild(SheetBuild::Kind::BarList, m_pSortTable.get());
    addCommands();
}

CRODOSetUpDoc::~CRODOSetUpDoc()
{
    // Running builds are cancelled first, before the tables they work on are handed to
    // disposeInBackground.
    cancelBuilds();
    // The list, its undo history and the sheets made from it are freed on
    // a thread of their own: for a big list that takes long. The list goes
    // last, as the members would.
    platform::disposeInBackground(m_pContentsTable, m_pDuanLiaoTable, m_pLiaoPaiTable, m_pJinHuoTable,
                                  m_pSortTable, m_pSummaryJTTable, m_pSummaryTable, m_pSetupTable);
}

CVes_TableBase* CRODOSetUpDoc::mainTable() const
{
    return m_pSetupTable.get();
}

std::vector<docfiles::TemplatePart> CRODOSetUpDoc::templateParts() const
{
    // The bar list takes the empty suffix and four derived sheets take jtm2–jtm5; the bar tags,
    // the cutting list and the contents are not stored in a template.
    return {{m_pSetupTable.get(), QString()},
            {m_pSortTable.get(), QStringLiteral("jtm2")},
            {m_pSummaryTable.get(), QStringLiteral("jtm3")},
            {m_pSummaryJTTable.get(), QStringLiteral("jtm4")},
            {m_pJinHuoTable.get(), QStringLiteral("jtm5")}};
}

QString CRODOSetUpDoc::templateFolder() const
{
    return GetSetupTemplateFolder();
}

// This and the hooks below forward only to the bar list, the one table the file stores.
std::uint64_t CRODOSetUpDoc::tableSavedMark() const
{
    return m_pSetupTable->savedMarkNow();
}

void CRODOSetUpDoc::markTableSavedAt(std::uint64_t mark)
{
    m_pSetupTable->markSavedAt(mark);
}

bool CRODOSetUpDoc::tableAtSavedState() const
{
    return m_pSetupTable->atSavedState();
}

std::unique_ptr<StoredRows> CRODOSetUpDoc::tableStoredNow()
{
    return m_pSetupTable->storedNow();
}

QByteArray CRODOSetUpDoc::tableStoredWithoutRows() const
{
    return m_pSetupTable->storedWithoutRows();
}

// delivery note

void CRODOSetUpDoc::EditDeliveryNote(QWidget* parent)
{
    // The texts in the order the purchase sheet keeps them.
    CDeliveryNoteDlg dlg(parent);
    // The pointers must follow the purchase sheet's index order, and kPurchaseTextCount must not
    // exceed these eight entries.
    QString* fields[] = {&dlg.m_strTitle,   &dlg.m_strNumber,       &dlg.m_strCustomer,
                         &dlg.m_strProject, &dlg.m_strDeliveryTime, &dlg.m_strPreparer,
                         &dlg.m_strChecker, &dlg.m_strCompiledOn};
    const auto& texts = m_pSetupTable->getJinHuoTexts();
    for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
        *fields[i] = texts[std::size_t(i)];
    // Only an accepted dialog writes the texts back, rebuilds the purchase summary and marks the
    // document modified.
    if (dlg.exec() == QDialog::Accepted) {
        for (int i = 0; i < CVes_SetupTable::kPurchaseTextCount; ++i)
            m_pSetupTable->setJinHuoText(i, *fields[i]);
        BuildJinHuo();
        SetModifiedFlag(true);
    }
    // The views are refreshed on both paths, whether the dialog was accepted or cancelled.
    UpdateAllViews(nullptr);
}
