// The zoom a sheet is shown at before the user chooses one: the page's whole
// width in the window (every column and the page's total in view), as large
// as that width lets it be, kept while pages are turned; a window of another
// size is fitted anew; a zoom the user chooses holds, and only a chosen zoom
// goes into the file. On every sheet at that zoom no cell shows a number cut
// to a prefix ("10…" for 10.5).

#include "barview_support.h"
#include "drawn_records.h"
#include "every_sheet.h"
#include "summary_support.h"

#include "platform/archive.h"
#include "platform/hostservices.h"
#include "platform/recordingdc.h"
#include "tables/framework/cell.h"
#include "tables/framework/form.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"

#include <QBackingStore>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using View = CVes_TableViewBase;
using platform::DcOp;
using platform::DcRecord;
using platform::Rect;

// The sheet view, its repaint of a few rows at hand.
class SheetView : public View {
public:
    using View::repaintFormRows;
};

// A view of a sheet in the window a sheet opens in.
struct ShownSheet {
    explicit ShownSheet(CVes_TableBase& table,
                        QSize client = QSize(test::kOpenedViewWidth, test::kOpenedViewHeight))
        : table(table)
    {
        view.setTable(&table);
        view.show();
        view.resize(view.size() - view.viewport()->size() + client);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
    }

    // The paper as the window drew it last, in pixels of the viewport.
    QRect paper()
    {
        view.viewport()->repaint();
        Rect box = view.LPtoDP(table.m_paperRect);
        box.NormalizeRect();
        return box.toQRect();
    }

    CVes_TableBase& table;
    SheetView view;
    // The frame told to show the zoom.
    QSignalSpy told{&view, &View::zoomShown};
};

// The paper lies across the viewport from side to side: none of it outside,
// and no more than a tenth of the width left beside it. A sheet that opens
// where every value reads may be wider than the window, its left edge in
// view.
::testing::AssertionResult fillsTheWidth(ShownSheet& shown)
{
    const QRect paper = shown.paper();
    const int width = shown.view.viewport()->width();
    const bool wider = shown.table.fitsZoomToEveryValue() && paper.right() >= width;
    if (paper.left() < 0 || (paper.right() >= width && !wider))
        return ::testing::AssertionFailure()
               << "paper " << paper.left() << " to " << paper.right() << " of " << width
               << " at " << shown.table.getScale();
    if (paper.width() < 0.9 * width && shown.table.getScale() < View::kMaxZoom)
        return ::testing::AssertionFailure()
               << "paper " << paper.width() << " wide of " << width << " at "
               << shown.table.getScale();
    return ::testing::AssertionSuccess();
}

// Bars whose numbers strain their cells: a 10.5 m bar, a bar graded in 16
// groups of long lengths, large counts.
void addStrainingNumbers(CVes_SetupTable& list)
{
    list.appendLine(test::elementLine(QStringLiteral("KZ12"), 3));
    list.Add(test::straightBar("31", 3, 25.0f, 10500, 9));
    list.Add(test::straightBar("32", 3, 32.0f, 11995, 27));
    CVes_Steel graded = test::straightBar("33", 3, 28.0f, 20350, 5);
    graded.setMultiVal(1);
    graded.setMultiGroup(16);
    graded.setVarValueE(QStringLiteral("L"), 21850);
    list.Add(graded);
    list.refreshCurPage();
}

// A graded list with numbers that strain their cells, and the one sheet of
// it a test reads made from it (those it is made from too).
class StrainingSheet : public ::testing::Test {
protected:
    // Makes the sheet `name`, the list in centimetres first when asked, and
    // fails the test when it is not made.
    void make(const QString& name, bool centimetres = false)
    {
        test::fillGradedShapesList(list);
        addStrainingNumbers(list);
        if (centimetres)
            test::toCentimetres(list);
        sheets = std::make_unique<test::EverySheet>(list, QStringList{name});
        table = sheets->named(name);
        ASSERT_TRUE(table) << name.toStdString();
    }

    CVes_SetupTable list;
    std::unique_ptr<test::EverySheet> sheets;
    CVes_TableBase* table = nullptr;
};

class SheetOpened : public StrainingSheet, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make(QString::fromUtf8(GetParam())));
        table->firstPage();
    }
};

// Every page of the sheet in the window at the zoom it opens with: the
// paper from side to side, at one zoom, the zoom box told once.
TEST_P(SheetOpened, ShowsEveryPageAcrossTheWindowAtOneZoom)
{
    ShownSheet shown(*table);
    const double opened = table->getScale();
    EXPECT_GT(opened, 1.0);
    EXPECT_EQ(shown.told.count(), 1);
    for (int page = 1; page <= table->getPages(); ++page) {
        shown.view.pageTo(page);
        EXPECT_TRUE(fillsTheWidth(shown)) << "page " << page;
        EXPECT_EQ(table->getScale(), opened) << "page " << page;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.told.count(), 1);
}

// Every page drawn as the window draws it at that zoom: no text ends in "…"
// straight after a digit (the prefix of a number), and no cell lies beyond
// the window's right edge.
TEST_P(SheetOpened, ShowsNoNumberCutAndEveryColumnInView)
{
    ShownSheet shown(*table);
    const double zoom = table->getScale();
    // The client area the window draws into: narrower by the scroll bar a
    // zoom from 110 % brings.
    QSize client(test::kOpenedViewWidth, test::kOpenedViewHeight);
    if (zoom >= 1.1)
        client -= QSize(shown.view.verticalScrollBar()->sizeHint().width(),
                        shown.view.horizontalScrollBar()->sizeHint().height());
    for (int page = 1; page <= table->getPages(); ++page) {
        platform::RecordingDc dc = test::deviceFor(test::Device::Screen);
        setTableMapping(&dc, 1);
        Rect area(0, 0, client.width(), client.height());
        dc.DPtoLP(&area);
        table->setPageTo(page, 1);
        table->Draw(&dc, area);
        ASSERT_EQ(table->getScale(), zoom);
        for (const DcRecord& r : dc.records(DcOp::TextOut)) {
            const qsizetype cut = r.text.indexOf(QStringLiteral("…"));
            EXPECT_FALSE(cut > 0 && r.text[cut - 1].isDigit())
                << "page " << page << ": \"" << r.text.toStdString() << "\"";
        }
        const CVes_Form* form = table->getForm();
        ASSERT_TRUE(form);
        // Every column of the first row and the last (the page's total);
        // a sheet that opens where every value reads, from its left edge.
        for (const int row : {0, form->GetRowCount() - 1}) {
            Rect box = form->rowBox(row);
            dc.LPtoDP(&box);
            box.NormalizeRect();
            if (!table->fitsZoomToEveryValue()) {
                EXPECT_LE(box.right, client.width()) << "page " << page << " row " << row;
            }
            EXPECT_GE(box.left, 0) << "page " << page << " row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySheet, SheetOpened,
                         ::testing::Values("配料单", "目录", "规格排序", "用量汇总", "接头汇总",
                                           "原材进货", "料牌0", "料牌1", "料牌2", "料牌3",
                                           "料牌4", "料牌5", "优化断料", "加工明细单",
                                           "加工汇总单", "钢筋用量表", "用量表汇总",
                                           "用量表接头", "用量表排序"),
                         [](const auto& info) { return std::to_string(info.index); });

// The quantity sheet's shapes stand in rows too low for their values at the
// page's width (no hanger's rise, no bent-up bar's top, "4032～…"): it
// opens where the window shows every value of its page, none left out and
// no text cut short, in mm and in cm; the page's left edge in view.
class QuantitySheetOpened : public StrainingSheet, public ::testing::WithParamInterface<bool> {};

TEST_P(QuantitySheetOpened, ShowsEveryValueOfItsPage)
{
    ASSERT_NO_FATAL_FAILURE(make(QStringLiteral("钢筋用量表"), GetParam()));
    table->firstPage();
    ShownSheet shown(*table);
    const QRect paper = shown.paper();
    EXPECT_GE(paper.left(), 0);
    EXPECT_LT(paper.left(), shown.view.viewport()->width() / 10);
    ASSERT_GE(table->getPages(), 2);
    for (int page = 1; page <= table->getPages(); ++page) {
        shown.view.pageTo(page);
        const ValuesLeftOut leftOut;
        shown.view.viewport()->repaint();
        EXPECT_EQ(leftOut.count(), 0) << "page " << page << " at " << table->getScale();
    }
}

INSTANTIATE_TEST_SUITE_P(Units, QuantitySheetOpened, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "cm" : "mm"; });

// Runs a job's slices as the program's progress window does, the window's
// events handled between them; `meanwhile` plays what the user or the
// program does once the search has started, before its first slice.
class SlicedHost final : public platform::HostServices {
public:
    platform::Answer message(const QString&, platform::MessageIcon, platform::Buttons,
                             const QString&) override
    {
        return platform::Answer::Ok;
    }
    void beginWait() override {}
    void endWait() override {}
    bool openWithDesktop(const QString&) override { return false; }
    QString askSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool runWithProgress(const QString& text, bool, const platform::ProgressJob& job) override
    {
        texts << text;
        if (meanwhile)
            std::exchange(meanwhile, {})();
        while (job.take && !job.take())
            QCoreApplication::processEvents();
        return true;
    }
    using platform::HostServices::runWithProgress;

    std::function<void()> meanwhile;
    QStringList texts;
};

// While the search for the zoom runs behind the progress window: a page
// turned, an edit, the window resized or closed. Each leaves the sheet at
// the zoom a window that searches within its painting fits to the page and
// the window size shown at the end, and the frame told once; closed, no
// zoom is fitted.
enum class Meanwhile { Nothing, PageTurn, Edit, Resize, Close };

class ZoomSearchedBehindProgress : public StrainingSheet,
                                   public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(ZoomSearchedBehindProgress, EndsAtTheZoomThePaintingFinds)
{
    ASSERT_NO_FATAL_FAILURE(make(QStringLiteral("钢筋用量表")));
    table->firstPage();
    {
        // The pages are counted as the sheet is drawn.
        platform::RecordingDc dc = test::deviceFor(test::Device::Screen);
        test::drawPage(dc, *table, 1, test::Device::Printer);
    }
    ASSERT_GE(table->getPages(), 2);
    table->m_zoomFitted = {};

    SlicedHost host;
    // The host in force before, put back however the test ends.
    struct HostInForce {
        explicit HostInForce(platform::HostServices* services) : before(&platform::host())
        {
            platform::setHost(services);
        }
        ~HostInForce() { platform::setHost(before); }
        platform::HostServices* before;
    } inForce(&host);
    const QSize opening(test::kOpenedViewWidth, test::kOpenedViewHeight);
    const QSize smaller(opening.width() * 3 / 4, opening.height());
    auto view = std::make_unique<SheetView>();
    QSignalSpy told(view.get(), &View::zoomShown);
    view->setFitsBehindProgress(true);
    view->setTable(table);
    switch (GetParam()) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::PageTurn:
        host.meanwhile = [&] { view->pageTo(2); };
        break;
    case Meanwhile::Edit:
        host.meanwhile = [&] { table->noteChange(); };
        break;
    case Meanwhile::Resize:
        host.meanwhile = [&] { view->resize(view->size() - view->viewport()->size() + smaller); };
        break;
    case Meanwhile::Close:
        host.meanwhile = [&] { view.reset(); };
        break;
    }
    view->show();
    view->resize(view->size() - view->viewport()->size() + opening);
    // Until no search is queued or runs, the window drawn again once one
    // ends (a window resized meanwhile is fitted anew).
    const auto searched = [&] {
        return QTest::qWaitFor([&] { return !view || !view->zoomSearchPending(); }, 60000);
    };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->viewport()->repaint();
    bool settled = searched();
    if (settled && view) {
        view->viewport()->repaint();
        settled = searched();
    }
    ASSERT_TRUE(settled);
    ASSERT_FALSE(host.texts.isEmpty());
    if (!view) {
        EXPECT_FALSE(table->m_zoomFitted.zoom);
        return;
    }
    QCoreApplication::processEvents();
    // Told of each zoom fitted: the window resized is fitted twice.
    EXPECT_EQ(told.count(), GetParam() == Meanwhile::Resize ? 2 : 1);
    const double zoom = table->getScale();
    const int page = table->getCurPage();
    EXPECT_EQ(page, GetParam() == Meanwhile::PageTurn ? 2 : 1);

    // The same page in a window of the same size that searches within its
    // painting.
    table->m_zoomFitted = {};
    ShownSheet painted(*table, GetParam() == Meanwhile::Resize ? smaller : opening);
    painted.view.viewport()->repaint();
    EXPECT_EQ(table->getCurPage(), page);
    EXPECT_EQ(table->getScale(), zoom);
}

std::string meanwhileName(const ::testing::TestParamInfo<Meanwhile>& info)
{
    static const char* const names[] = {"Nothing", "PageTurn", "Edit", "Resize", "Close"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(While, ZoomSearchedBehindProgress,
                         ::testing::Values(Meanwhile::Nothing, Meanwhile::PageTurn, Meanwhile::Edit,
                                           Meanwhile::Resize, Meanwhile::Close),
                         meanwhileName);

// The sorted sheet of bars of every shape graded, opened above 100 %.
class SortedSheetShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::fillGradedShapesList(list);
        sheets = std::make_unique<test::EverySheet>(list, QStringList{QStringLiteral("规格排序")});
        table = sheets->named(QStringLiteral("规格排序"));
        table->firstPage();
        shown = std::make_unique<ShownSheet>(*table);
        ASSERT_GT(table->getScale(), 1.0);
    }

    CVes_SetupTable list;
    std::unique_ptr<test::EverySheet> sheets;
    CVes_TableBase* table = nullptr;
    std::unique_ptr<ShownSheet> shown;
};

// A window made wider shows the page larger, one made narrower smaller;
// across the window each time.
TEST_F(SortedSheetShown, FollowsTheWindowsWidth)
{
    const double opened = table->getScale();
    View& view = shown->view;
    const QSize frame = view.size() - view.viewport()->size();
    const QSize opening(test::kOpenedViewWidth, test::kOpenedViewHeight);

    view.resize(frame + QSize(opening.width() * 5 / 4, opening.height()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fillsTheWidth(*shown));
    EXPECT_GT(table->getScale(), opened);

    view.resize(frame + QSize(opening.width() * 3 / 4, opening.height()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fillsTheWidth(*shown));
    EXPECT_LT(table->getScale(), opened);
}

// A window narrower than the page at 100 % (the whole page in the window's
// height): the page across it, no smaller than the whole page, without
// scroll bars.
TEST_F(SortedSheetShown, NeverSmallerThanTheWholePage)
{
    View& view = shown->view;
    const QSize frame = view.size() - view.viewport()->size();
    view.resize(frame + QSize(200, test::kOpenedViewHeight));
    QCoreApplication::processEvents();
    EXPECT_GE(table->getScale(), 1.0);
    EXPECT_LT(table->getScale(), 1.1);
    EXPECT_TRUE(fillsTheWidth(*shown));
    const QRect paper = shown->paper();
    EXPECT_GE(paper.left(), 0);
    EXPECT_LT(paper.right(), view.viewport()->width());
}

TEST_F(SortedSheetShown, AZoomTheUserChoosesHolds)
{
    shown->view.OnZoomFit();
    for (int page = 2; page <= table->getPages(); ++page) {
        shown->view.OnNextPage();
        QCoreApplication::processEvents();
        EXPECT_EQ(table->getScale(), 1.0) << "page " << page;
    }
    View& view = shown->view;
    view.resize(view.size() + QSize(200, 0));
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    EXPECT_EQ(table->getScale(), 1.0);
}

// A zoom no page is drawn at, as a damaged file or code may leave, does not
// stand in the way of the fitted one.
TEST(FittedZoom, ReplacesAZoomNoPageIsDrawnAt)
{
    for (const double set : {std::nan(""), std::numeric_limits<double>::infinity(), -2.0, 1e9}) {
        CVes_SetupTable list;
        test::fillGradedShapesList(list);
        list.firstPage();
        list.m_zoom = set;
        ShownSheet shown(list);
        const double zoom = list.getScale();
        EXPECT_TRUE(zoom >= 1.0 && zoom <= View::kMaxZoom) << set << " gave " << zoom;
        EXPECT_TRUE(fillsTheWidth(shown)) << set;
    }
}

// The zoom the list's file gives it when it is opened again.
double zoomReadAgain(CVes_SetupTable& list)
{
    platform::Archive out;
    list.Serialize(out);
    CVes_SetupTable reopened;
    platform::Archive in(out.data());
    reopened.Serialize(in);
    return reopened.getScale();
}

// A list shown larger than the zoom it was read with keeps that zoom in its
// file; a zoom the user chose goes into it.
TEST(FittedZoom, IsNotKeptInTheFile)
{
    CVes_SetupTable list;
    test::fillGradedShapesList(list);
    list.setScale(0.8);
    CVes_SetupTable read;
    platform::Archive out;
    list.Serialize(out);
    platform::Archive in(out.data());
    read.Serialize(in);
    read.firstPage();
    ASSERT_FALSE(read.isZoomChosen());
    ShownSheet shown(read);
    ASSERT_GT(read.getScale(), 1.0);
    EXPECT_DOUBLE_EQ(zoomReadAgain(read), 0.8);

    shown.view.OnZoomOut(); // one step larger
    EXPECT_DOUBLE_EQ(zoomReadAgain(read), read.getScale());
}

// An empty processing sheet that takes the bars imported into it keeps the
// zoom it opened with: the width is the same.
TEST(FittedZoom, KeepsItsZoomAsBarsCome)
{
    CVes_SetupTable list;
    test::fillGradedShapesList(list);
    CVes_ProcessTable sheet;
    sheet.firstPage();
    ShownSheet shown(sheet);
    const double opened = sheet.getScale();
    EXPECT_GT(opened, 1.0);
    EXPECT_TRUE(fillsTheWidth(shown));

    sheet.import(list.transformProcess());
    sheet.firstPage();
    shown.view.viewport()->repaint();
    EXPECT_EQ(sheet.getScale(), opened);
}

// The values of the page shown that the window leaves out as it draws it.
int valuesLeftOut(ShownSheet& shown)
{
    const ValuesLeftOut leftOut;
    shown.view.viewport()->repaint();
    return leftOut.count();
}

// The zoom `sheet` opens with once saved and read again, shown in a window
// of the size a sheet opens in, at its first page; `leftOut` the values
// that window leaves out.
template <class Sheet>
double zoomReopened(Sheet& sheet, int& leftOut)
{
    platform::Archive out;
    sheet.Serialize(out);
    Sheet reopened;
    platform::Archive in(out.data());
    reopened.Serialize(in);
    reopened.firstPage();
    ShownSheet shown(reopened);
    leftOut = valuesLeftOut(shown);
    return reopened.getScale();
}

// A new, empty sheet shown in its window takes a list imported into it. The
// page now shows the list's rows, so the window shows it at the zoom the
// sheet opens with once saved and read again, every value read (the
// quantity sheet's shapes, fitted at the empty page's width, cut the
// lengths short: "2633～…"), and the frame is told of it. A zoom the user
// chose holds.
enum class ImportInto { Quantity, Processing };

class ImportIntoEmptySheet : public ::testing::TestWithParam<ImportInto> {
protected:
    void SetUp() override
    {
        test::fillGradedShapesList(list);
        addStrainingNumbers(list);
    }

    // The list imported into `sheet` in its window, the window drawn again.
    template <class Sheet>
    void importInto(Sheet& sheet, ShownSheet& shown)
    {
        bringIn(sheet);
        shown.view.viewport()->repaint();
        QCoreApplication::processEvents();
    }

    template <class Sheet>
    void bringIn(Sheet& sheet)
    {
        if constexpr (std::is_same_v<Sheet, CVes_SLTable>)
            sheet.import(list.transformSL(0));
        else
            sheet.import(list.transformProcess());
    }

    template <class Sheet>
    void showsTheZoomItOpensWith()
    {
        Sheet sheet;
        sheet.firstPage();
        ShownSheet shown(sheet);
        const double empty = sheet.getScale();
        ASSERT_EQ(shown.told.count(), 1);
        importInto(sheet, shown);
        ASSERT_EQ(sheet.getCurPage(), 1);
        int leftOutReopened = -1;
        const double reopened = zoomReopened(sheet, leftOutReopened);
        EXPECT_EQ(sheet.getScale(), reopened) << "empty at " << empty;
        // The same values read as in the sheet reopened: every one on a
        // sheet that fits its zoom to them.
        const int leftOut = valuesLeftOut(shown);
        EXPECT_EQ(leftOut, leftOutReopened);
        if (sheet.fitsZoomToEveryValue()) {
            EXPECT_EQ(leftOut, 0) << "at " << sheet.getScale();
        }
        EXPECT_EQ(shown.told.count(), reopened != empty ? 2 : 1);
        // Brought in again with no row selected, the rows go at the end:
        // the first page, which does not show them, is not fitted again.
        ASSERT_GE(sheet.getPages(), 2);
        sheet.clearSelect();
        bringIn(sheet);
        EXPECT_EQ(sheet.getCurPage(), 1);
        EXPECT_FALSE(sheet.m_zoomFitted.again);
    }

    template <class Sheet>
    void keepsAChosenZoom()
    {
        Sheet sheet;
        sheet.firstPage();
        ShownSheet shown(sheet);
        shown.view.OnZoomFit();
        importInto(sheet, shown);
        EXPECT_EQ(sheet.getScale(), 1.0);
    }

    CVes_SetupTable list;
};

TEST_P(ImportIntoEmptySheet, ShowsThePageAtTheZoomTheSheetOpensWith)
{
    if (GetParam() == ImportInto::Quantity)
        showsTheZoomItOpensWith<CVes_SLTable>();
    else
        showsTheZoomItOpensWith<CVes_ProcessTable>();
}

TEST_P(ImportIntoEmptySheet, KeepsAZoomTheUserChose)
{
    if (GetParam() == ImportInto::Quantity)
        keepsAChosenZoom<CVes_SLTable>();
    else
        keepsAChosenZoom<CVes_ProcessTable>();
}

INSTANTIATE_TEST_SUITE_P(Sheets, ImportIntoEmptySheet,
                         ::testing::Values(ImportInto::Quantity, ImportInto::Processing),
                         [](const auto& info) {
                             return info.param == ImportInto::Quantity ? "quantity" : "processing";
                         });

// A window resized while it shows the cover fits the zoom to the cover; the
// first page shown after it gets a zoom of its own, that of a window
// resized alike while it showed that page.
using FittedZoomOfStrainingSheet = StrainingSheet;

TEST_F(FittedZoomOfStrainingSheet, APageAfterTheCoverIsFittedToItself)
{
    ASSERT_NO_FATAL_FAILURE(make(QStringLiteral("用量表排序")));
    const QSize smaller(test::kOpenedViewWidth * 3 / 4, test::kOpenedViewHeight);
    // The sheet's window at `page`, then resized to the smaller size with
    // `shownMeanwhile` shown; answers the zoom of page 1 after it.
    const auto pageOneAfter = [&](int shownMeanwhile, double& meanwhile) {
        table->firstPage();
        table->m_zoomFitted = {};
        ShownSheet shown(*table);
        View& view = shown.view;
        view.pageTo(shownMeanwhile);
        view.viewport()->repaint();
        view.resize(view.size() - view.viewport()->size() + smaller);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        meanwhile = table->getScale();
        view.pageTo(1);
        view.viewport()->repaint();
        return table->getScale();
    };
    double cover = 0;
    double page = 0;
    const double afterCover = pageOneAfter(0, cover);
    ASSERT_NE(cover, pageOneAfter(1, page));
    EXPECT_EQ(afterCover, page) << "the cover's " << cover;
}

// A list read anew while its window shows it is fitted again while only a
// few rows are repainted: the window then shows the page drawn whole.
TEST(FittedZoom, AFitWhileRowsRepaintRedrawsThePageWhole)
{
    CVes_SetupTable list;
    test::fillGradedShapesList(list);
    list.firstPage();
    ShownSheet shown(list);
    const double opened = list.getScale();
    ASSERT_GT(opened, 1.0);

    // Read again from a file that keeps 100 %: the fitted zoom is gone.
    CVes_SetupTable saved;
    test::fillGradedShapesList(saved);
    platform::Archive out;
    saved.Serialize(out);
    platform::Archive in(out.data());
    CVes_SetupTable read;
    read.Serialize(in);
    list.takeOver(read);
    list.firstPage();
    ASSERT_EQ(list.getScale(), 1.0);
    shown.view.repaintFormRows({2, 3});
    // The part painted, then what it asks for.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    ASSERT_EQ(list.getScale(), opened);
    QBackingStore* store = shown.view.backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    ASSERT_NE(image, nullptr) << "the window system keeps no picture of the window";
    const QPoint at = shown.view.viewport()->mapTo(&shown.view, QPoint(0, 0));
    const QImage onScreen =
        image->copy(QRect(at, shown.view.viewport()->size())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, shown.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

} // namespace
