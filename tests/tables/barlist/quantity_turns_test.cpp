// The quantity sheet and its sorted sheet draw a page the same however its
// pages were turned and zoomed before: the drawings its shapes' texts were
// fitted around, kept from other rows and other pages, give the page a
// first drawing of it would give, and a bar whose values were edited, or a
// page at another zoom, is fitted anew.

#include "drawn_records.h"
#include "every_sheet.h"

#include "core/model/barcore.h"
#include "core/model/modelrecord.h"
#include "platform/recordingdc.h"
#include "tables/quantity/sltable.h"
#include "tests/support/generatedbarlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Zooms a window shows a quantity sheet at: its shapes' values crowd at
// the first and find room at the second.
constexpr double kZoom = 1.6;
constexpr double kOtherZoom = 2.3;

// Where two drawings part, for a failure's message; empty where they agree.
std::string whereApart(const QStringList& drawn, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::max(drawn.size(), expected.size()); ++i) {
        if (drawn.value(i) != expected.value(i))
            return QStringLiteral("call %1 of %2: drew %3, from scratch %4")
                .arg(i)
                .arg(expected.size())
                .arg(drawn.value(i), expected.value(i))
                .toStdString();
    }
    return {};
}

class QuantityPageTurns : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Elements whose bars repeat bars of earlier elements: the same
        // shape with the same values stands in other rows and on other
        // pages.
        test::fillGeneratedList(list, 6, 14);
        const QString name = QString::fromUtf8(GetParam());
        sheets = std::make_unique<test::EverySheet>(list, QStringList{name});
        table = sheets->named(name);
        ASSERT_TRUE(table);
        // The pages are counted as the sheet is drawn.
        const QStringList firstPage = drawn(1, kZoom);
        ASSERT_TRUE(firstPage.join(u'\n').contains(QStringLiteral("TextOut")));
        CVes_ModelRecord::forgetFittedDrawings();
        ASSERT_GE(table->getPages(), 3);
    }
    void TearDown() override { CVes_ModelRecord::forgetFittedDrawings(); }

    // Page `page` as a window at `zoom` draws it: every call that puts
    // something on the window, with the font, alignment, colours and clip it
    // is drawn with. The calls that only set those, many of them made as a
    // shape's texts are measured for a layout and never drawn, are not
    // compared: a layout kept draws with fewer of them than a search.
    QStringList drawn(int page, double zoom)
    {
        table->setScale(zoom);
        platform::RecordingDc dc = test::deviceFor(test::Device::Screen);
        setTableMapping(&dc, 1);
        platform::Rect client(0, 0, test::kOpenedViewWidth, test::kOpenedViewHeight);
        dc.DPtoLP(&client);
        table->setPageTo(page, 1);
        table->Draw(&dc, client);
        QStringList out;
        for (const platform::DcRecord& record : dc.drawing()) {
            out << record.toString();
            if (!record.state)
                continue;
            const platform::DcState& state = *record.state;
            const QString clip = state.clip ? QStringLiteral("%1,%2,%3,%4")
                                                  .arg(state.clip->left)
                                                  .arg(state.clip->top)
                                                  .arg(state.clip->right)
                                                  .arg(state.clip->bottom)
                                            : QStringLiteral("none");
            out.back() += QStringLiteral(" | font %1 %2 align %3 colour %4 mode %5 back %6 clip %7")
                              .arg(state.font.logFont().lfHeight)
                              .arg(state.font.logFont().lfFaceName)
                              .arg(state.textAlign)
                              .arg(state.textColor)
                              .arg(state.bkMode)
                              .arg(state.bkColor)
                              .arg(clip);
        }
        return out;
    }
    // The page drawn as if no shape had been drawn before it.
    QStringList fromScratch(int page, double zoom)
    {
        CVes_ModelRecord::forgetFittedDrawings();
        return drawn(page, zoom);
    }
    // The bars of the page shown.
    std::vector<CVes_BarCore*> barsShown()
    {
        std::vector<CVes_BarCore*> bars;
        for (CVes_TableBaseLine* row : table->pageLines()) {
            if (row && row->isSteelLine() && row->getSteel())
                bars.push_back(row->getSteel());
        }
        return bars;
    }

    CVes_SetupTable list;
    std::unique_ptr<test::EverySheet> sheets;
    CVes_TableBase* table = nullptr;
};

TEST_P(QuantityPageTurns, APageDrawsAsFromScratchAfterTurnsAndZooms)
{
    const int pages = table->getPages();
    std::vector<QStringList> first(std::size_t(pages + 1));
    for (int page = 1; page <= pages; ++page)
        first[std::size_t(page)] = fromScratch(page, kZoom);

    CVes_ModelRecord::forgetFittedDrawings();
    // Forward at one zoom, back at the other, forward again.
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(whereApart(drawn(page, kZoom), first[std::size_t(page)]), "")
            << "page " << page << " turned to";
    for (int page = pages; page >= 1; --page)
        drawn(page, kOtherZoom);
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(whereApart(drawn(page, kZoom), first[std::size_t(page)]), "")
            << "page " << page << " after the other zoom";
    // And the other zoom as its own first drawing gives it.
    for (int page = pages; page >= 1; --page) {
        const QStringList turned = drawn(page, kOtherZoom);
        EXPECT_EQ(whereApart(turned, fromScratch(page, kOtherZoom)), "")
            << "page " << page << " at the other zoom";
    }
}

TEST_P(QuantityPageTurns, ABarWhoseValuesWereEditedIsFittedAnew)
{
    const int pages = table->getPages();
    for (int page = 1; page <= pages; ++page)
        drawn(page, kZoom);
    const int page = 2;
    drawn(page, kZoom);
    const std::vector<CVes_BarCore*> bars = barsShown();
    ASSERT_FALSE(bars.empty());
    // Every value of every bar of the page gets two digits more, one bar's
    // values the same as another's elsewhere no longer.
    for (CVes_BarCore* bar : bars) {
        std::vector<std::pair<QString, double>> values;
        for (const auto& var : bar->getVarArray()) {
            if (isLengthVariable(*var) && var->m_value > 0)
                values.emplace_back(var->m_text, var->m_value * 100 + 7);
        }
        for (const auto& [name, value] : values)
            bar->setVarValue(name, value);
    }
    const QStringList edited = drawn(page, kZoom);
    EXPECT_EQ(whereApart(edited, fromScratch(page, kZoom)), "");
    // The next page, which the edit did not touch, draws as before.
    const QStringList next = drawn(page + 1, kZoom);
    EXPECT_EQ(whereApart(next, fromScratch(page + 1, kZoom)), "");
}

// Printed: a page of the quantity sheet of graded shapes in metres
// printed after the quantity sheet of every shape in millimetres, its
// shapes drawn as drawings kept from shapes drawn alike in other rows, on
// other pages and in the other list, is the page printed first, to the
// pixel.
TEST(QuantityPagesPrinted, APagePrintsAsFromScratchAfterAnotherList)
{
    const QString name = QString::fromUtf8("钢筋用量表");
    CVes_SetupTable every;
    test::fillEveryShapeList(every);
    test::EverySheet everySheets(every, QStringList{name});
    CVes_SetupTable graded;
    test::fillGradedShapesList(graded);
    test::toUnit(graded, CVes_Template::kMetre);
    test::EverySheet gradedSheets(graded, QStringList{name});
    CVes_TableBase* before = everySheets.named(name);
    CVes_TableBase* table = gradedSheets.named(name);
    ASSERT_TRUE(before && table);
    const auto printed = [](CVes_TableBase& sheet, int page) {
        platform::RecordingDc dc = test::deviceFor(test::Device::Printer);
        test::drawPage(dc, sheet, page, test::Device::Printer);
        QStringList out;
        for (const platform::DcRecord& record : dc.drawing())
            out << record.toString();
        return out;
    };
    printed(*before, 1);
    printed(*table, 1);
    ASSERT_GE(table->getPages(), 2);
    for (int page = 1; page <= table->getPages(); ++page) {
        CVes_ModelRecord::forgetFittedDrawings();
        const QStringList first = printed(*table, page);
        CVes_ModelRecord::forgetFittedDrawings();
        for (int other = 1; other <= before->getPages(); ++other)
            printed(*before, other);
        for (int other = 1; other <= table->getPages(); ++other) {
            if (other != page)
                printed(*table, other);
        }
        EXPECT_EQ(whereApart(printed(*table, page), first), "") << "page " << page;
    }
    CVes_ModelRecord::forgetFittedDrawings();
}

INSTANTIATE_TEST_SUITE_P(Sheets, QuantityPageTurns, testing::Values("钢筋用量表", "用量表排序"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("quantity")
                                                    : std::string("sorted");
                         });

} // namespace
