/*
 * Frame of a setup (bar list) document. It lays out its toolbars and its two docking panes, and
 * shows or closes the panes as the tab changes. It wires the frame's commands, and after the
 * summary or raw-stock dialogs it rebuilds whichever sheet the main view is showing. When a dialog
 * changes the stock, a list that was already cut is cut again, whichever tab is showing. Every
 * handler first looks up the active document through setupDocument() and does nothing when there
 * is none.
 */
#include "app/documents/setupframe.h"

#include "app/documents/documentids.h"
#include "app/documents/setupdoc.h"
#include "app/documents/setupmainview.h"
#include "platform/xlsx/workbook.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/ui/tableview.h"
#include "tables/quantity/youhuaduanliaotable.h"

CRODOSetUpFrame::CRODOSetUpFrame(QWidget* parent) : DocumentFrame(parent) {}

CRODOSetUpDoc* CRODOSetUpFrame::setupDocument() const
{
    // Null when the active document is not a setup document, so each caller checks the result
    // before using it.
    return dynamic_cast<CRODOSetUpDoc*>(GetActiveDocument());
}

CVes_SortRules* CRODOSetUpFrame::sortRules() const
{
    CRODOSetUpDoc* doc = setupDocument();
    // Null with no setup document; otherwise it points at the rules held by the document's setup
    // table.
    return doc ? &doc->setupTable()->getSortRules() : nullptr;
}

bool CRODOSetUpFrame::createToolBars()
{
    CXTPToolBar* grades = addToolBar(QStringLiteral("钢筋规格"), IDR_TB_GRADE_SIZE, xtpBarRight);
    CXTPToolBar* insert = addToolBar(QStringLiteral("插入行"), IDR_TB_INSERT, xtpBarRight);
    // Any toolbar that cannot be created makes the whole setup fail.
    if (!grades || !insert)
        return false;
    // Four toolbars beside "插入行", one after the other.
    CXTPToolBar* previous = insert;
    const std::pair<const char*, int> beside[] = {{"钢筋弯钩设置", IDR_TB_HOOKS},
                                                 {"连接类型", IDR_TB_CONNECT},
                                                 {"钢筋大样", IDR_TB_SHAPE},
                                                 {"汇总设置", IDR_TB_SUMMARY}};
    for (const auto& [name, id] : beside) {
        CXTPToolBar* bar = addToolBar(QString::fromUtf8(name), id, xtpBarRight);
        if (!bar)
            return false;
        // Docking each bar right of the one added before it keeps the four in array order after
        // "插入行".
        GetCommandBars()->DockRightOf(bar, previous);
        previous = bar;
    }
    if (!addToolBar(QStringLiteral("计算工具"), IDR_TB_TOOLS, xtpBarRight))
        return false;
    m_pMoreGrades = addToolBar(QStringLiteral("钢筋级别"), IDR_TB_MORE_GRADES, xtpBarLeft);
    if (!m_pMoreGrades)
        return false;
    // Starts hidden; ID_SHOW_MORE_GRADES and ID_HIDE_MORE_GRADES toggle it later.
    GetCommandBars()->ShowCommandBar(m_pMoreGrades, false);
    return true;
}

void CRODOSetUpFrame::createPanes()
{
    CXTPDockingPane* property = createPane(IDP_BAR_PROPERTY, QRect(0, 0, 210, 120), xtpPaneDockRight);
    CXTPDockingPane* tree =
        createPane(IDP_ELEMENT_TREE, QRect(0, 120, 210, 140), xtpPaneDockBottom, property);
    m_paneManager.AttachPane(tree, property);
    m_paneManager.ShowPane(property);
}

void CRODOSetUpFrame::showPanesForTab(int tab)
{
    // Tab 0, or any negative tab, shows both panes; every other tab closes whichever of them is
    // open.
    if (tab <= 0) {
        m_paneManager.ShowPane(IDP_ELEMENT_TREE);
        m_paneManager.ShowPane(IDP_BAR_PROPERTY);
        return;
    }
    for (const int id : {IDP_ELEMENT_TREE, IDP_BAR_PROPERTY})
        if (isPaneOpen(id))
            m_paneManager.ClosePane(id);
}

void CRODOSetUpFrame::OnUpdateFrameTitle()
{
    DocumentFrame::OnUpdateFrameTitle();
    CXTPDockingPane* pane = m_paneManager.FindPane(IDP_BAR_PROPERTY);
    CRODOSetUpDoc* doc = setupDocument();
    if (pane && doc)
        pane->SetTitle(QStringLiteral("属性 - ") + doc->GetTitle() + QStringLiteral("\n属性"));
}

bool CRODOSetUpFrame::stockChangedBy(CRODOSetUpDoc& doc, void (CVes_SetupTable::*dialog)())
{
    CVes_SetupTable& list = *doc.setupTable();
    // The stock is copied before the dialog runs so that the after state can be compared with it;
    // the function answers true only when the dialog left a stock that differs from the copy.
    const CVes_SteelYuanCaiDataLib stock = list.getYuanCaiLib();
    (list.*dialog)();
    return !(list.getYuanCaiLib() == stock);
}

void CRODOSetUpFrame::OnSummarySettings()
{
    if (CRODOSetUpDoc* doc = setupDocument()) {
        const bool stockChanged = stockChangedBy(*doc, &CVes_SetupTable::setSumray);
        // The shown sheet is rebuilt even when the stock is unchanged, since the dialog may have
        // changed the summary rules alone.
        rebuildShownSheet(stockChanged);
        // Runs after rebuildShownSheet, which already recuts when the cutting tab is shown;
        // recutForNewStock skips that tab so the list is not cut twice.
        if (stockChanged)
            recutForNewStock(*doc);
        doc->afterBatchEdit();
    }
}

void CRODOSetUpFrame::OnRawStock()
{
    if (CRODOSetUpDoc* doc = setupDocument()) {
        if (stockChangedBy(*doc, &CVes_SetupTable::setYuanCai)) {
            rebuildShownSheet(true);
            recutForNewStock(*doc);
        }
        doc->afterBatchEdit();
    }
}

void CRODOSetUpFrame::recutForNewStock(CRODOSetUpDoc& doc)
{
    // A list already cut is cut again at its size from the new stock, from
    // whichever tab the stock was changed: it neither comes back empty nor
    // asks its size again.
    auto* view = dynamic_cast<CRODO_SetUpMainView*>(container());
    if (!view || view->GetCurSel() == CRODO_SetUpMainView::kCutting
        || doc.duanLiaoTable()->m_cutGrade <= 0)
        return;
    doc.CutAgain();
    doc.setupTable()->setYouhuaSteel(0);
}

void CRODOSetUpFrame::rebuildShownSheet(bool stockChanged)
{
    CRODOSetUpDoc* doc = setupDocument();
    auto* view = dynamic_cast<CRODO_SetUpMainView*>(container());
    // With no view or no document the value is -1, which falls to the default case and does
    // nothing.
    switch (view && doc ? view->GetCurSel() : -1) {
    case CRODO_SetUpMainView::kSort: view->StartSortRebuild(); break;
    case CRODO_SetUpMainView::kSummary: doc->BuildSummary(); break;
    case CRODO_SetUpMainView::kPurchase: doc->BuildJinHuo(); break;
    case CRODO_SetUpMainView::kJoints: doc->BuildSummaryJT(); break;
    case CRODO_SetUpMainView::kCutting:
        if (stockChanged) {
            // Cut from the new stock at once; the list is no longer stale.
            doc->CutAgain();
            doc->setupTable()->setYouhuaSteel(0);
        }
        break;
    default: break;
    }
}

void CRODOSetUpFrame::addCommands()
{
    DocumentFrame::addCommands();
    addSortCommands();
    platform::CommandMap& map = commandMap();
    map.add(ID_PANE_PROPERTY, [this] {
        togglePane(IDP_ELEMENT_TREE);
        togglePane(IDP_BAR_PROPERTY);
    }, [this](platform::CommandState& s) { s.SetCheck(isPaneOpen(IDP_BAR_PROPERTY) ? 1 : 0); });
    // The grades it shows are for the bar list's own bars.
    map.add(ID_SHOW_MORE_GRADES, [this] { GetCommandBars()->ShowCommandBar(m_pMoreGrades, true); },
            [this](platform::CommandState& s) {
                const CRODOSetUpDoc* doc = setupDocument();
                // Enabled when there is no document, or when the document shows its main sheet.
                s.Enable(!doc || doc->showsMainSheet());
            });
    map.add(ID_HIDE_MORE_GRADES, [this] { GetCommandBars()->ShowCommandBar(m_pMoreGrades, false); });
    map.add(ID_SUMMARY_SETTINGS, [this] { OnSummarySettings(); });
    map.add(ID_RAW_STOCK, [this] { OnRawStock(); });
    map.add(ID_DELIVERY_NOTE, [this] {
        if (CRODOSetUpDoc* doc = setupDocument())
            doc->EditDeliveryNote(this);
    });
    map.add(ID_EXPORT_EXCEL, [this] {
        if (CRODOSetUpDoc* doc = setupDocument()) {
            // The guard is built from the document's path and stays alive for the whole export
            // call.
            const platform::xlsx::ExportDocument beside(doc->GetPathName());
            doc->setupTable()->exportExcel();
        }
    });
}
