/*
 * Gives views to the sheets derived from a bar list or a quantity document: the quantity summary,
 * the joint summary, the sorted and merged bar table, the purchase list and the table of contents.
 * DerivedSheetView finds the main table and the sorted sheet in whichever of the two documents
 * holds the view, and adds Excel export. Sort commands change the sorted sheet's rules and sort it
 * again. The change is copied onto the main table only when that sort was not cancelled; a
 * cancelled sort puts the saved rules back.
 */
#include "app/views/summaryviews.h"

#include "app/documents/setupdoc.h"
#include "app/documents/sheetcontainerview.h"
#include "app/documents/sldoc.h"
#include "app/views/sheetmenu.h"
#include "core/geometry/steelgrades.h"
#include "platform/xlsx/workbook.h"
#include "tables/barlist/setuptable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sortbarsheet.h"
#include "widgara/bcmenu.h"

#include <array>

namespace {

// The summary selections of a bar list's builders: chosen elements, and
// "keep the selection stored" (which a keyword choice stores).
constexpr unsigned kChosenElements = 1;
constexpr unsigned kStoredSelection = 6;

} // namespace

// Shared

DerivedSheetView::DerivedSheetView(QWidget* parent) : SheetView<CVes_TableViewBase>(parent)
{
    // Export runs on the main table, not on the derived sheet shown; the ExportDocument is built
    // from the document's path and lives around the call.
    commandMap().add(ID_EXPORT_EXCEL, [this] {
        const platform::xlsx::ExportDocument beside(documentPath());
        if (CVes_TableBase* main = mainTable())
            main->exportExcel();
    });
}

CRODOSetUpDoc* DerivedSheetView::setupDocument() const
{
    return dynamic_cast<CRODOSetUpDoc*>(GetDocument());
}

CRODOSLDoc* DerivedSheetView::slDocument() const
{
    return dynamic_cast<CRODOSLDoc*>(GetDocument());
}

CVes_TableBase* DerivedSheetView::mainTable() const
{
    // A bar list is tried before a quantity document; any other document gives null here, and
    // sortTable gives null as well.
    if (CRODOSetUpDoc* doc = setupDocument())
        return doc->setupTable();
    if (CRODOSLDoc* doc = slDocument())
        return doc->slTable();
    return nullptr;
}

CVes_SortBarSheet* DerivedSheetView::sortTable() const
{
    if (CRODOSetUpDoc* doc = setupDocument())
        return doc->sortTable();
    if (CRODOSLDoc* doc = slDocument())
        return doc->sortTable();
    return nullptr;
}

// The quantity summary

CRODOSLSummaryView::CRODOSLSummaryView(QWidget* parent) : DerivedSheetView(parent)
{
    platform::CommandMap& map = commandMap();
    // The main table's order changes first, and rebuild then builds the summary again so the new
    // order shows at once.
    map.add(ID_SORT_LARGE_FIRST, [this] {
        if (CVes_TableBase* main = mainTable())
            main->sortUp();
        rebuild();
    });
    map.add(ID_SORT_SMALL_FIRST, [this] {
        if (CVes_TableBase* main = mainTable())
            main->sortDown();
        rebuild();
    });
    map.add(ID_SUMMARY_ELEMENTS, [this] {
        CRODOSetUpDoc* doc = setupDocument();
        // The summary is built again from the chosen elements only when the choice returns
        // nonzero; the repaint follows either way.
        if (doc && getTable() && doc->setupTable()->selectEleHuizong())
            doc->setupTable()->SummarySTeel(doc->summaryTable(), kChosenElements);
        viewport()->update();
    });
    map.add(ID_SUMMARY_KEYWORD, [this] {
        CRODOSetUpDoc* doc = setupDocument();
        // A keyword choice builds with kStoredSelection, the same mode that rebuild uses later for
        // a bar list.
        if (doc && getTable() && doc->setupTable()->selectKeyWordHuizong())
            doc->setupTable()->SummarySTeel(doc->summaryTable(), kStoredSelection);
        viewport()->update();
    });
}

void CRODOSLSummaryView::rebuild()
{
    // The summary is ordered as it is built: it follows a new order at once.
    if (getTable()) {
        // A bar list builds its summary through the setup table with the stored selection, and a
        // quantity document through BuildSummary; while the view shows no table nothing is built.
        if (CRODOSetUpDoc* doc = setupDocument())
            doc->setupTable()->SummarySTeel(doc->summaryTable(), kStoredSelection);
        else if (CRODOSLDoc* doc = slDocument())
            doc->BuildSummary();
    }
    viewport()->update();
}

void CRODOSLSummaryView::fillContextMenu(BCMenu& bcMenu, CVes_TableBase& table)
{
    SheetMenu menu(bcMenu);
    menu.pageItems(table);
    menu.separator();
    menu.print();
    menu.item(QStringLiteral("导出到excel"), ID_EXPORT_EXCEL);
    menu.item(QStringLiteral("钢筋数据汇总参数设置"), ID_SUMMARY_SETTINGS);
    menu.item(QStringLiteral("选择构件进行汇总"), ID_SUMMARY_ELEMENTS);
    menu.item(QStringLiteral("选择关键字进行汇总"), ID_SUMMARY_KEYWORD);
    CVes_TableBase* main = mainTable();
    // Exactly one order item is checked: order 0 checks large-first, while any other order, or no
    // main table, checks small-first.
    const bool largeFirst = main && main->getSortOrder() == 0;
    menu.item(QStringLiteral("按从大到小进行排序"), ID_SORT_LARGE_FIRST, true, largeFirst);
    menu.item(QStringLiteral("按从小到大进行排序"), ID_SORT_SMALL_FIRST, true, !largeFirst);
}

// The joint summary

CRODOSLSummaryJTView::CRODOSLSummaryJTView(QWidget* parent) : DerivedSheetView(parent) {}

void CRODOSLSummaryJTView::fillContextMenu(BCMenu& bcMenu, CVes_TableBase& table)
{
    SheetMenu menu(bcMenu);
    menu.pageItems(table);
    menu.separator();
    menu.print();
    menu.item(QStringLiteral("导出到excel"), ID_EXPORT_EXCEL);
    // The settings item appears only in a quantity document.
    if (slDocument())
        menu.item(QStringLiteral("算量汇总参数设置"), ID_SUMMARY_SETTINGS);
}

// The sorted and merged bar table

CRODOSortTableView::CRODOSortTableView(QWidget* parent) : DerivedSheetView(parent)
{
    addCommands();
}

bool CRODOSortTableView::resort(bool keepPage)
{
    // sorted starts true, so with no sorted sheet or no table nothing is sorted and the answer is
    // still true; the repaint runs either way.
    bool sorted = true;
    if (CVes_SortBarSheet* sort = sortTable(); sort && getTable()) {
        // Example: with page 3 shown and a finished sort, page 3 is set again when keepPage is
        // true or the document is a bar list; otherwise the sheet keeps whatever page the sort
        // left.
        const int page = sort->getCurPage();
        sorted = sortAgain(*sort);
        if (sorted && (keepPage || setupDocument()))
            sort->setPageTo(page, 1);
    }
    viewport()->update();
    return sorted;
}

bool CRODOSortTableView::sortAgain(CVes_SortBarSheet& sort)
{
    // Fewer bars sort at once; the progress window would only flash.
    constexpr std::size_t kSortedHere = 2000;
    // Below 2000 bars the sort runs in place and cannot fail; from 2000 on, a false answer from
    // sortSteelAway is treated as a cancel by changeAndResort.
    if (sort.bars().size() < kSortedHere) {
        sort.sortSteel();
        return true;
    }
    return sort.sortSteelAway();
}

bool CRODOSortTableView::changeAndResort(const std::function<void(CVes_SortBarSheet&)>& change,
                                         bool keepPage)
{
    CVes_SortBarSheet* sort = sortTable();
    if (!sort || !getTable())
        return false;
    // The whole rules object is copied before the change, so a cancel restores every rule the
    // change touched.
    const CVes_SortRules before = sort->m_rules;
    change(*sort);
    if (resort(keepPage))
        return true;
    // A cancelled sort leaves the sheet's rules as they were, as its rows.
    sort->m_rules = before;
    return false;
}

void CRODOSortTableView::order(void (CVes_TableBase::*change)(), bool keepPage)
{
    // While the sheet is rebuilt the view shows none and leaves it alone.
    if (!getTable())
        return;
    CVes_TableBase* main = mainTable();
    // Without a sorted sheet only the main table changes.
    if (!sortTable()) {
        if (main)
            (main->*change)();
        viewport()->update();
        return;
    }
    // With a sorted sheet, the main table follows only after a successful sort, so the two stay in
    // step.
    if (changeAndResort([change](CVes_SortBarSheet& sort) { (sort.*change)(); }, keepPage) && main)
        (main->*change)();
}

void CRODOSortTableView::mergeInfo(int display)
{
    CVes_TableBase* main = mainTable();
    CVes_SortBarSheet* sort = sortTable();
    if (!main || !sort || !getTable())
        return;
    // display is the command's offset from ID_MERGE_INFO_NONE, 0 to 3, and it indexes these four
    // show methods.
    static constexpr std::array<void (CVes_TableBase::*)(), 4> kShow{
        &CVes_TableBase::guibingShow0, &CVes_TableBase::guibingShow1,
        &CVes_TableBase::guibingShow2, &CVes_TableBase::guibingShow3};
    const auto show = kShow[std::size_t(display)];
    // A bar list's sorted sheet notes where its bars came from only when it
    // is built with that display: it is built again from the list, on a
    // worker.
    if (CRODOSetUpDoc* doc = setupDocument(); doc && display > 0) {
        (main->*show)();
        (sort->*show)();
        rebuildFromList(*doc, *sort);
        return;
    }
    // Display 0 in a bar list, and every display in a quantity document, re-sorts the sheet
    // instead; the main table follows only on success.
    if (changeAndResort([show](CVes_SortBarSheet& s) { (s.*show)(); }))
        (main->*show)();
}

void CRODOSortTableView::rebuildFromList(CRODOSetUpDoc& doc, CVes_SortBarSheet& sort)
{
    const int page = sort.getCurPage();
    // The rebuild is started through the enclosing tabs; with no container none starts.
    if (SheetContainerView* tabs = container())
        tabs->StartSortRebuild();
    // The worker now writes the sheet: it keeps its page when it is built
    // here at once.
    if (!doc.isBuilding(&sort))
        sort.setPageTo(page, 1);
    viewport()->update();
}

void CRODOSortTableView::addCommands()
{
    platform::CommandMap& map = commandMap();
    // keepPage is true for large-first and long-first and false for small-first and short-first,
    // though resort keeps the page of a bar list either way.
    map.add(ID_SORT_LARGE_FIRST, [this] { order(&CVes_TableBase::sortUp, true); });
    map.add(ID_SORT_SMALL_FIRST, [this] { order(&CVes_TableBase::sortDown, false); });
    map.add(ID_SORT_LONG_FIRST, [this] { order(&CVes_TableBase::sortLong, true); });
    map.add(ID_SORT_SHORT_FIRST, [this] { order(&CVes_TableBase::sortShot, false); });
    map.add(ID_SORT_LENGTH_NONE, [this] {
        CVes_SortBarSheet* sort = sortTable();
        if (!getTable() || !sort)
            return;
        if (CRODOSetUpDoc* doc = setupDocument()) {
            // In a bar list only the main table is told, and the sheet is then rebuilt from the
            // list; a quantity document changes and re-sorts the sheet first.
            mainTable()->sortLenNone();
            rebuildFromList(*doc, *sort);
        } else if (changeAndResort([](CVes_SortBarSheet& s) { s.sortLenNone(); }, true)) {
            mainTable()->sortLenNone();
        }
    });
    map.add(ID_SHOW_ZERO_COUNT, [this] {
        if (!getTable() || !sortTable())
            return;
        // The zero-count display switches on the sorted sheet first, and on the main table only
        // after a successful sort.
        if (changeAndResort([](CVes_SortBarSheet& s) { s.showZeroNum(); }, true))
            mainTable()->showZeroNum();
    });
    // Sorting by bends changes the sorted sheet alone; the main table is not told.
    map.add(ID_SORT_BENDS, [this] { changeAndResort([](CVes_SortBarSheet& s) { s.sortZheshu(); }); });
    // Each chosen-sort command binds the setup table's choice method and the summary mode that
    // sortChosen passes on to sortSteelAway.
    const auto chosen = [this](int (CVes_SetupTable::*ask)(), unsigned mode) {
        return [this, ask, mode] { sortChosen(ask, mode); };
    };
    map.add(ID_SORT_ELEMENTS, chosen(&CVes_SetupTable::selectEleHuizong, kChosenElements));
    map.add(ID_SORT_KEYWORD, chosen(&CVes_SetupTable::selectKeyWordHuizong, kStoredSelection));
    // Every ID from ID_MERGE_INFO_NONE to ID_MERGE_INFO_LAST runs mergeInfo with its offset; for
    // example, ID_MERGE_INFO_NONE + 2 gives display 2.
    map.addRange(ID_MERGE_INFO_NONE, ID_MERGE_INFO_LAST,
                 [this](int id) { mergeInfo(id - ID_MERGE_INFO_NONE); });
}

void CRODOSortTableView::sortChosen(int (CVes_SetupTable::*ask)(), unsigned mode)
{
    CRODOSetUpDoc* doc = setupDocument();
    CVes_SortBarSheet* sort = sortTable();
    if (!doc || !sort || !getTable())
        return;
    CVes_SetupTable& list = *doc->setupTable();
    // The summary rules are saved before asking, so a cancelled sort can put them back.
    const CVes_HuizongRules before = list.getHuizongRules();
    // A declined choice returns before anything is sorted or restored.
    if (!(list.*ask)())
        return;
    const int page = sort->getCurPage();
    if (list.sortSteelAway(*sort, mode))
        sort->setPageTo(page, 1);
    else
        list.getHuizongRules() = before; // the user cancelled: the choice is not kept
    viewport()->update();
}

void CRODOSortTableView::fillContextMenu(BCMenu& bcMenu, CVes_TableBase& table)
{
    // Only a sorted bar sheet gets items; for any other table the menu stays empty, and
    // showContextMenu then shows nothing.
    auto* sort = dynamic_cast<CVes_SortBarSheet*>(&table);
    if (!sort)
        return;
    const CVes_SortRules& rules = sort->m_rules;
    SheetMenu menu(bcMenu);
    menu.pageItems(table);
    menu.separator();
    menu.print();
    menu.separator();
    menu.item(QStringLiteral("相同钢筋规格归并排序"), ID_SORT_MERGE, true, rules.m_mergeSame != 0);
    SheetMenu info = menu.popup(QStringLiteral("钢筋归并信息显示设置"));
    // Each merge-info item carries ID_MERGE_INFO_NONE plus its display number and is checked when
    // m_guibingShow equals that number; the item for display 0 is listed last.
    info.item(QStringLiteral("构件名(根数)"), ID_MERGE_INFO_NONE + 1, true, rules.m_guibingShow == 1);
    info.item(QStringLiteral("钢筋编号(根数)"), ID_MERGE_INFO_NONE + 2, true, rules.m_guibingShow == 2);
    info.item(QStringLiteral("构件名-钢筋编号(根数)"), ID_MERGE_INFO_NONE + 3, true, rules.m_guibingShow == 3);
    info.item(QStringLiteral("不显示归并信息"), ID_MERGE_INFO_NONE, true, rules.m_guibingShow == 0);
    menu.separator();
    menu.item(QStringLiteral("钢筋规格排序范围设置"), ID_SORT_SETTINGS);
    gradeAndKindItems(menu, *sort);
    menu.separator();
    menu.item(QStringLiteral("按钢筋弯折数排序"), ID_SORT_BENDS, true, rules.m_sortZheshu != 0);
    orderItems(menu);
    menu.separator();
    menu.item(QStringLiteral("选择构件进行规格排序"), ID_SORT_ELEMENTS);
    menu.item(QStringLiteral("按关键字进行规格排序"), ID_SORT_KEYWORD);
    menu.item(QStringLiteral("显示根数为非正数的钢筋"), ID_SHOW_ZERO_COUNT, true, rules.m_showZeroNum != 0);
}

void CRODOSortTableView::gradeAndKindItems(SheetMenu& menu, const CVes_SortBarSheet& sort)
{
    const CVes_SortRules& rules = sort.m_rules;
    SheetMenu grades = menu.popup(QStringLiteral("钢筋规格单独排序"));
    const auto grade = [&](const QString& text, int id, unsigned bit) {
        // A grade item is checked while its bit is set in m_sortGrade.
        grades.item(text, id, true, (rules.m_sortGrade & bit) != 0);
    };
    // The classes by their plain grade, named as the grade table names it.
    const auto byClass = [&](const char* level, int code, int id, unsigned bit) {
        // The class text takes the grade table's name for the code; when no grade has that code,
        // the parentheses stay empty.
        const SteelGrade* found = findSteelGrade(code);
        grade(QStringLiteral("%1级钢筋(%2)规格排序")
                  .arg(QString::fromUtf8(level), QString::fromUtf8(found ? found->name : "")),
              id, bit);
    };
    byClass("一", 1, ID_SORT_GRADE_1, CVes_SortRules::kGrade1);
    byClass("二", 2, ID_SORT_GRADE_2, CVes_SortRules::kGrade2);
    byClass("三", 3, ID_SORT_GRADE_3, CVes_SortRules::kGrade3);
    byClass("四", 4, ID_SORT_GRADE_4, CVes_SortRules::kGrade4);
    grade(QStringLiteral("冷轧带肋钢筋规格排序"), ID_SORT_GRADE_L, CVes_SortRules::kGradeL);
    grade(QStringLiteral("冷轧扭钢筋规格排序"), ID_SORT_GRADE_N, CVes_SortRules::kGradeN);
    SheetMenu kinds = menu.popup(QStringLiteral("钢筋类型单独排序"));
    kinds.item(QStringLiteral("箍筋单独排序"), ID_SORT_STIRRUPS, true, rules.isStateGu());
    kinds.item(QStringLiteral("弯曲钢筋(带拐)单独排序"), ID_SORT_BENT, true, rules.isStateGuai());
    kinds.item(QStringLiteral("直条钢筋单独排序"), ID_SORT_STRAIGHT, true, rules.isStateZhi());
}

void CRODOSortTableView::orderItems(SheetMenu& menu)
{
    CVes_TableBase* main = mainTable();
    // -1 stands for no main table. Small-first and not-by-length are then checked, as they are for
    // any order that is neither 0 nor 1.
    const int size = main ? int(main->getSortOrder()) : -1;
    const int length = main ? int(main->getSortOrderLen()) : -1;
    menu.separator();
    menu.item(QStringLiteral("按从大到小进行排序"), ID_SORT_LARGE_FIRST, true, size == 0);
    menu.item(QStringLiteral("按从小到大进行排序"), ID_SORT_SMALL_FIRST, true, size != 0);
    menu.separator();
    menu.item(QStringLiteral("按从长到短进行排序"), ID_SORT_LONG_FIRST, true, length == 0);
    menu.item(QStringLiteral("按从短到长进行排序"), ID_SORT_SHORT_FIRST, true, length == 1);
    menu.item(QStringLiteral("不按长度进行排序"), ID_SORT_LENGTH_NONE, true, length != 0 && length != 1);
}

// The purchase list

CRODOSteelJinHuoView::CRODOSteelJinHuoView(QWidget* parent) : SheetView<CVes_SteelJinHuoView>(parent) {}

void CRODOSteelJinHuoView::OnLButtonDblClk(unsigned flags, QPoint point)
{
    auto* doc = dynamic_cast<CRODOSetUpDoc*>(GetDocument());
    // Outside a bar list the purchase view's own double-click handler runs unchanged.
    if (!doc) {
        CVes_SteelJinHuoView::OnLButtonDblClk(flags, point);
        return;
    }
    // Without a table the click is dropped.
    if (!m_table)
        return;
    // An editor over a heading here would be undone by the next build of
    // the sheet: the texts are the list's, edited in its settings.
    endEdit();
    // A double-click on title text opens the list's delivery-note settings.
    if (onTitleText(point))
        doc->EditDeliveryNote(this);
    // The base table view's handler runs next, passing over CVes_SteelJinHuoView's own handler.
    CVes_TableViewBase::OnLButtonDblClk(flags, point);
}

void CRODOSteelJinHuoView::fillContextMenu(BCMenu& bcMenu, CVes_TableBase& table)
{
    SheetMenu menu(bcMenu);
    menu.pageItems(table);
    menu.separator();
    menu.print();
    menu.separator();
    menu.item(QStringLiteral("钢筋汇总参数设置"), ID_SUMMARY_SETTINGS);
    menu.item(QStringLiteral("钢筋定尺与价格设置"), ID_RAW_STOCK);
    menu.item(QStringLiteral("钢筋进货单设置"), ID_DELIVERY_NOTE);
}

// The table of contents

CRODOTableContentsView::CRODOTableContentsView(QWidget* parent) : DerivedSheetView(parent) {}

void CRODOTableContentsView::fillContextMenu(BCMenu& bcMenu, CVes_TableBase& table)
{
    SheetMenu menu(bcMenu);
    // The table of contents offers only paging and printing.
    menu.pageItems(table);
    menu.separator();
    menu.print();
}
