// Where a quantity sheet puts the rows of imported bar lists: at the cursor,
// but never between an element and its bars, every row already on the sheet
// keeping the element type and element it was counted under; and which
// imported elements the sheet holds already.

#include "tables/quantity/sltable.h"

#include "sltable_support.h"
#include "tests/core/model/barcore_shapes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Line = CVes_SLTableLine;

const CSteelRecordId kImportedShape{150, 24};

// Builds a bar whose record id is kImportedShape, so it resolves to the straight shape each test
// registers. The length handed to slBar is 0, calcLength is set and variable A carries the length,
// so the bar's size comes through the shape.
CVes_SLTableLine* shapedBar(const char* number, int count, double length)
{
    CVes_SLTableLine* line = test::slBar(number, 3, 20.0f, count, 0.0f);
    line->m_steel.setRecordId(kImportedShape);
    line->m_steel.calcLength = 1;
    line->m_steel.setVarValue(QStringLiteral("A"), length);
    return line;
}

// 柱: KZ1 of one piece, KZ2 of two; 梁: KL1; two empty rows.
void fillTypedSheet(CVes_SLTable& t)
{
    // Twenty rows a page keeps all eleven rows on page 1, so selection rows 1 to 11 (1-based) are:
    // 柱, KZ1, B1, B2, KZ2, B3, 梁, KL1, B4 and two empty rows.
    t.clearnAllLine();
    t.m_rowNum = 20;
    t.appendLine(test::slEleType("柱"));
    t.appendLine(test::slElement("KZ1", 1));
    t.appendLine(shapedBar("B1", 4, 3000));
    t.appendLine(shapedBar("B2", 4, 1200));
    t.appendLine(test::slElement("KZ2", 2));
    t.appendLine(shapedBar("B3", 2, 3946));
    t.appendLine(test::slEleType("梁"));
    t.appendLine(test::slElement("KL1", 1));
    t.appendLine(shapedBar("B4", 1, 6000));
    t.appendLine(test::slEmpty());
    t.appendLine(test::slEmpty());
    // The undo history is reset after filling, so CanUndo reflects only what the test itself does
    // afterwards.
    t.setPageTo(1, 1);
    t.resetUndo();
}

// KL3 of one piece with its bar B9. With typed set, underElementType puts the pair under 梁, and
// the expected texts show a T:梁 row leading the list.
QList<Line*> beamList(bool typed)
{
    QList<Line*> rows{test::slElement("KL3", 1), shapedBar("B9", 3, 2000)};
    return typed ? CVes_SLTable::underElementType(QStringLiteral("梁"), rows) : rows;
}

// Empty rows are skipped, so how many trailing empty rows the import leaves has no effect on the
// text compared.
std::string placedRowsText(const CVes_SLTable& t)
{
    std::string text;
    for (CVes_TableBaseLine* base : t.lines()) {
        auto* row = static_cast<Line*>(base);
        if (row->isNull())
            continue;
        if (!text.empty())
            text += ' ';
        if (row->isEleTypeRow())
            text += "T:" + row->getEleType().toStdString();
        else if (row->isEleRow())
            text += "E:" + row->getElement().toStdString() + "x" + std::to_string(row->getEleNum());
        else
            text += "B:" + row->m_steel.number.toStdString();
    }
    return text;
}

// What each bar row is counted under: "type|element×pieces".
std::map<const CVes_TableBaseLine*, std::string> placesOfBars(const TableLineList& rows)
{
    std::map<const CVes_TableBaseLine*, std::string> places;
    std::string type = "其它";
    std::string element;
    for (CVes_TableBaseLine* base : rows) {
        auto* row = static_cast<Line*>(base);
        if (row->isNull())
            continue;
        if (row->isEleTypeRow()) {
            type = row->getEleType().toStdString();
            element.clear();
        } else if (row->isEleRow()) {
            element = row->getElement().toStdString() + "x" + std::to_string(row->getEleNum());
        } else {
            places[base] = type + "|" + element;
        }
    }
    return places;
}

// Each element row gets the bars that follow it, up to the next element or type row. `bars[element
// = base]` creates an entry even for an element with no bars. Bars after a type row and before any
// element fall under nullptr and are dropped.
std::map<const CVes_TableBaseLine*, TableLineList> barsOfElements(const TableLineList& rows)
{
    std::map<const CVes_TableBaseLine*, TableLineList> bars;
    const CVes_TableBaseLine* element = nullptr;
    for (CVes_TableBaseLine* base : rows) {
        auto* row = static_cast<Line*>(base);
        if (row->isNull())
            continue;
        if (row->isEleRow())
            bars[element = base];
        else if (row->isEleTypeRow())
            element = nullptr;
        else if (element)
            bars[element].append(base);
    }
    return bars;
}

struct PlaceCase {
    const char* name;
    // A 1-based row, as AddSelect takes it; 0 means nothing is selected.
    int row; // the selected row of page 1; 0 none
    QList<Line*> (*rows)();
    const char* expected;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class QuantityImportPlace : public testing::TestWithParam<PlaceCase> {
protected:
    void SetUp() override
    {
        // The shape lives in the cache for as long as scope does. scope is declared before t, so t
        // is destroyed first and never outlives the shape its bars refer to.
        scope.add(test::ShapeBuilder(kImportedShape).var("A", 1000).straight({1300, 150}, "0", "A").build());
        fillTypedSheet(t);
    }
    test::CacheScope scope;
    CVes_SLTable t;
};

TEST_P(QuantityImportPlace, RowsGoBeforeOrAfterTheElement)
{
    const PlaceCase& c = GetParam();
    // The selection is cleared first so that only c.row is selected, or nothing at all when c.row
    // is 0.
    t.clearSelect();
    if (c.row > 0)
        t.AddSelect(c.row, 0);
    t.import(c.rows());
    EXPECT_EQ(placedRowsText(t), c.expected);
    // The sheet's undo history was reset in fillTypedSheet, so this 1 can only come from the
    // import.
    EXPECT_EQ(t.CanUndo(), 1);
}

// Row 6 (B3 of KZ2): the list goes before KZ2, and a T:柱 row is added back after it so KZ2 stays a
// column. Row 3 (B1): it goes before T:柱 itself, so nothing needs adding. Row 7 (the 梁 type row):
// it goes before that row. Row 10 (empty): it goes after B4. An untyped list on row 5 takes no
// type row. A lone bar gets an unnamed element "E:x1" so it is not counted under KZ1.
INSTANTIATE_TEST_SUITE_P(
    Cursor, QuantityImportPlace,
    testing::Values(
        // KZ2 is counted as 柱 still.
        PlaceCase{"beams_on_a_bar_of_a_column", 6, [] { return beamList(true); },
                  "T:柱 E:KZ1x1 B:B1 B:B2 T:梁 E:KL3x1 B:B9 T:柱 E:KZ2x2 B:B3 T:梁 E:KL1x1 B:B4"},
        PlaceCase{"beams_on_the_first_columns_bar", 3, [] { return beamList(true); },
                  "T:梁 E:KL3x1 B:B9 T:柱 E:KZ1x1 B:B1 B:B2 E:KZ2x2 B:B3 T:梁 E:KL1x1 B:B4"},
        PlaceCase{"beams_on_the_beams_type_row", 7, [] { return beamList(true); },
                  "T:柱 E:KZ1x1 B:B1 B:B2 E:KZ2x2 B:B3 T:梁 E:KL3x1 B:B9 T:梁 E:KL1x1 B:B4"},
        PlaceCase{"beams_on_an_empty_row", 10, [] { return beamList(true); },
                  "T:柱 E:KZ1x1 B:B1 B:B2 E:KZ2x2 B:B3 T:梁 E:KL1x1 B:B4 T:梁 E:KL3x1 B:B9"},
        PlaceCase{"a_list_of_no_type_on_an_element_row", 5, [] { return beamList(false); },
                  "T:柱 E:KZ1x1 B:B1 B:B2 E:KL3x1 B:B9 E:KZ2x2 B:B3 T:梁 E:KL1x1 B:B4"},
        // A bar under no element of its own is not KZ2's, nor KZ1's.
        PlaceCase{"a_bar_before_any_element", 6,
                  [] { return QList<Line*>{shapedBar("B9", 3, 2000)}; },
                  "T:柱 E:KZ1x1 B:B1 B:B2 E:x1 B:B9 E:KZ2x2 B:B3 T:梁 E:KL1x1 B:B4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever row the cursor is on, every element keeps its bars right after
// it and every bar its element type and element; the beams are counted as
// beams.
TEST(QuantityImportEveryPlace, KeepsElementsWithTheirBars)
{
    // Row runs from 0 (nothing selected) up to the sheet's line count. Each pass builds a fresh
    // sheet, because the import changes it.
    test::CacheScope scope;
    scope.add(test::ShapeBuilder(kImportedShape).var("A", 1000).straight({1300, 150}, "0", "A").build());
    CVes_SLTable original;
    fillTypedSheet(original);
    const int rows = int(original.lines().size());
    for (int row = 0; row <= rows; ++row) {
        SCOPED_TRACE(row);
        CVes_SLTable t;
        fillTypedSheet(t);
        const auto places = placesOfBars(t.lines());
        const auto elements = barsOfElements(t.lines());
        t.clearSelect();
        if (row > 0)
            t.AddSelect(row, 0);
        const QList<Line*> list = beamList(true);
        // The imported bar's pointer is kept before the import, so it can be found in the sheet
        // afterwards. If that row object is not in the sheet, at() throws and the test fails.
        const CVes_TableBaseLine* imported = list.last();
        t.import(list);

        const auto placesAfter = placesOfBars(t.lines());
        // Every bar that was there keeps its string. For example, B3 stays "柱|KZ2x2" even when KL3
        // lands just before KZ2.
        for (const auto& [bar, place] : places)
            EXPECT_EQ(placesAfter.at(bar), place);
        EXPECT_EQ(placesAfter.at(imported), "梁|KL3x1");
        const auto elementsAfter = barsOfElements(t.lines());
        // The bar lists are compared by pointer and in order, so an element that lost, gained or
        // reordered a bar fails here.
        for (const auto& [element, bars] : elements)
            EXPECT_EQ(elementsAfter.at(element), bars);
    }
}

// A row matches only when type, pieces and the bar's count all equal the sheet's KZ2: 柱, 2 pieces
// and B3 ×2.
struct HeldCase {
    const char* name;
    const char* type;
    int pieces;
    int count;
    QStringList expected;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class QuantityImportHeld : public testing::TestWithParam<HeldCase> {};

TEST_P(QuantityImportHeld, AreNamed)
{
    const HeldCase& c = GetParam();
    test::CacheScope scope;
    scope.add(test::ShapeBuilder(kImportedShape).var("A", 1000).straight({1300, 150}, "0", "A").build());
    CVes_SLTable t;
    fillTypedSheet(t);
    t.clearSelect();
    // The list mirrors KZ2 under c.type. heldAlready reports each match as "type element(n件)". The
    // rows stay the test's to delete afterwards.
    const QList<Line*> rows = CVes_SLTable::underElementType(
        QString::fromUtf8(c.type), {test::slElement("KZ2", c.pieces), shapedBar("B3", c.count, 3946)});
    EXPECT_EQ(t.heldAlready(rows), c.expected);
    qDeleteAll(rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, QuantityImportHeld,
    testing::Values(HeldCase{"the_same_element", "柱", 2, 2, {"柱 KZ2(2件)"}},
                    HeldCase{"another_type", "梁", 2, 2, {}},
                    HeldCase{"other_pieces", "柱", 3, 2, {}},
                    HeldCase{"another_count", "柱", 2, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
