// The zoom a sheet is shown at before the user chooses one: each page is
// shown at the least zoom step at which its shapes' values read (their rows
// high enough, no shape short of room for its values at the height a
// screen's reader reads), the zoom only ever rising as pages are turned; a
// zoom the user chooses holds, and only a chosen zoom goes into the file.

#include "barview_support.h"
#include "drawn_records.h"
#include "every_sheet.h"
#include "summary_support.h"

#include "core/model/modelrecord.h"
#include "core/model/modelreference.h"
#include "platform/archive.h"
#include "tables/framework/form.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/processtable.h"

#include <QBackingStore>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using View = CVes_TableViewBase;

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

    // Whether a shape of the page, as the window draws it now, lacks room
    // for its values at the legible height.
    bool shapesCramped()
    {
        const CVes_ModelRecord::CrampedShapes cramped;
        view.viewport()->repaint();
        return cramped.found();
    }

    // The height in pixels of the lowest row of the page that shows a shape;
    // 0 for none.
    int lowestShapeRow() const
    {
        const CVes_Form* form = table.getForm();
        int lowest = 0;
        for (int r = 0; form && r < form->GetRowCount(); ++r) {
            for (int c = 0; c < form->GetColumnCount(); ++c) {
                const CVes_Cell* cell = form->GetCell(r, c);
                if (!cell || cell->isMerged()
                    || !dynamic_cast<const CVes_ModelReference*>(cell->model()))
                    continue;
                const int height = std::abs(view.LPtoDP(form->rowBox(r)).Height());
                lowest = lowest ? std::min(lowest, height) : height;
            }
        }
        return lowest;
    }

    CVes_TableBase& table;
    SheetView view;
    // The frame told to show the zoom.
    QSignalSpy told{&view, &View::zoomShown};
};

bool isZoomStep(double zoom)
{
    const double steps = std::log(zoom) / std::log(View::kZoomStep);
    return std::abs(steps - std::round(steps)) < 1e-9;
}

class SheetOpened : public ::testing::TestWithParam<const char*> {};

TEST_P(SheetOpened, ShowsItsFirstPageWhereItsShapesRead)
{
    CVes_SetupTable list;
    test::fillGradedShapesList(list);
    test::EverySheet sheets(list);
    CVes_TableBase& table = *sheets.named(QString::fromUtf8(GetParam()));
    table.firstPage();
    ShownSheet shown(table);

    const double zoom = table.getScale();
    EXPECT_GE(zoom, 1.0);
    EXPECT_TRUE(isZoomStep(zoom)) << zoom;
    EXPECT_GE(shown.lowestShapeRow(), View::kLegibleShapeRow);
    EXPECT_FALSE(shown.shapesCramped()) << "at " << zoom;
    // The whole page would not do: the zoom was raised, and the zoom box
    // was told.
    EXPECT_GT(zoom, 1.0);
    EXPECT_EQ(shown.told.count(), 1);
    shown.view.OnZoomFit();
    EXPECT_TRUE(shown.lowestShapeRow() < View::kLegibleShapeRow || shown.shapesCramped());
}

INSTANTIATE_TEST_SUITE_P(SheetsOfShapes, SheetOpened,
                         ::testing::Values("配料单", "规格排序", "加工明细单", "加工汇总单",
                                           "钢筋用量表", "用量表排序"));

// Pages of straight bars, then bars of every shape of a few dimensions,
// each dimension graded.
void fillStraightThenCrowded(CVes_SetupTable& list)
{
    list.clearnAllLine();
    list.appendLine(test::elementLine(QStringLiteral("KL1"), 1));
    int number = 0;
    for (int i = 0; i < 60; ++i) {
        const QByteArray name = QByteArray::number(++number);
        list.Add(test::straightBar(name.constData(), 3, 20.0f, 3000 + 10 * i, 2));
    }
    for (const test::GradedShape& shape : test::gradedShapes())
        list.Add(test::gradedBar(shape, 16, ++number));
    list.refreshCurPage();
}

TEST(FittedZoom, RisesOnAPageThatNeedsItAndNeverFalls)
{
    CVes_SetupTable list;
    fillStraightThenCrowded(list);
    list.firstPage();
    ASSERT_GE(list.getPages(), 3);
    ShownSheet shown(list);
    double before = list.getScale();
    bool rose = false;
    for (int page = 2; page <= list.getPages(); ++page) {
        shown.view.OnNextPage();
        QCoreApplication::processEvents();
        ASSERT_EQ(list.getCurPage(), page);
        EXPECT_GE(list.getScale(), before) << "page " << page;
        EXPECT_FALSE(shown.shapesCramped()) << "page " << page << " at " << list.getScale();
        rose = rose || list.getScale() > before;
        before = list.getScale();
    }
    EXPECT_TRUE(rose) << "no page needed more than the first";
    EXPECT_EQ(shown.told.count(), 1);
    shown.view.OnFirstPage();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.getScale(), before);
}

// The sorted sheet of bars of every shape graded, opened above 100 %.
class SortedSheetShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::fillGradedShapesList(list);
        sheets = std::make_unique<test::EverySheet>(list);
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

// A window made larger shows the page at the least zoom that does there,
// one made smaller at a larger one; the scroll bars a zoom brings change
// nothing.
TEST_F(SortedSheetShown, FollowsTheWindowsSize)
{
    const double opened = table->getScale();
    View& view = shown->view;
    const QSize frame = view.size() - view.viewport()->size();
    const QSize opening(test::kOpenedViewWidth, test::kOpenedViewHeight);

    view.resize(frame + 2 * opening);
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    EXPECT_LT(table->getScale(), opened);
    EXPECT_FALSE(shown->shapesCramped());

    view.resize(frame + opening * 3 / 4);
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    EXPECT_GT(table->getScale(), opened);
    EXPECT_GE(shown->lowestShapeRow(), View::kLegibleShapeRow);
    EXPECT_FALSE(shown->shapesCramped());
}

TEST_F(SortedSheetShown, AZoomTheUserChoosesHolds)
{
    shown->view.OnZoomFit();
    for (int page = 2; page <= table->getPages(); ++page) {
        shown->view.OnNextPage();
        QCoreApplication::processEvents();
        EXPECT_EQ(table->getScale(), 1.0) << "page " << page;
    }
}

// A zoom no page is drawn at, as code may set one, is fitted from the zoom
// the page is drawn at instead (it once sent the fitting round for ever).
TEST(FittedZoom, StartsFromAZoomAPageIsDrawnAt)
{
    for (const double set : {std::nan(""), std::numeric_limits<double>::infinity(), -2.0, 1e9}) {
        CVes_SetupTable list;
        test::fillGradedShapesList(list);
        list.firstPage();
        list.m_zoom = set;
        ShownSheet shown(list);
        const double zoom = list.getScale();
        EXPECT_TRUE(zoom >= CVes_TableBase::kMinPageZoom && zoom <= CVes_TableBase::kMaxPageZoom)
            << set << " gave " << zoom;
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

// A processing sheet opened empty takes the bars imported into it: the
// page that showed no shape is fitted again once it shows some.
TEST(FittedZoom, FitsAPageThatGainsShapes)
{
    CVes_SetupTable list;
    test::fillGradedShapesList(list);
    CVes_ProcessTable sheet;
    sheet.firstPage();
    ShownSheet shown(sheet);
    EXPECT_EQ(sheet.getScale(), 1.0);

    sheet.import(list.transformProcess());
    sheet.firstPage();
    shown.view.viewport()->repaint();
    EXPECT_GT(sheet.getScale(), 1.0);
    EXPECT_GE(shown.lowestShapeRow(), View::kLegibleShapeRow);
    EXPECT_FALSE(shown.shapesCramped());
}

// Bars that come to a page that showed none may raise its zoom while only
// their rows are repainted: the window then shows the page drawn whole.
TEST(FittedZoom, ARiseWhileRowsRepaintRedrawsThePageWhole)
{
    CVes_SetupTable list;
    list.clearnAllLine();
    list.appendLine(test::elementLine(QStringLiteral("KL1"), 1));
    list.firstPage();
    // Read at 120 % (scrolled already), in a window low enough for the
    // list's rows to want more.
    list.m_zoom = 1.2;
    ShownSheet shown(list, QSize(test::kOpenedViewWidth, 400));
    ASSERT_EQ(list.getScale(), 1.2);

    test::fillGradedShapesList(list);
    list.firstPage();
    shown.view.repaintFormRows({2, 3});
    // The part painted, then what it asks for.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    ASSERT_GT(list.getScale(), 1.2);
    QBackingStore* store = shown.view.backingStore();
    auto* image = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    ASSERT_NE(image, nullptr) << "the window system keeps no picture of the window";
    const QPoint at = shown.view.viewport()->mapTo(&shown.view, QPoint(0, 0));
    const QImage onScreen =
        image->copy(QRect(at, shown.view.viewport()->size())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen, shown.view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

} // namespace
