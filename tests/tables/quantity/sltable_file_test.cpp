// The quantity sheet's file: bytes laid out by hand for every version the
// reader takes with the old summary settings moved into the rules, the
// bytes the writer lays down, round trips without the empty rows at the
// end, newer and damaged files that leave the sheet as it was, and the undo
// history after loading and saving.

#include "tables/quantity/sltable.h"

#include "platform/archive.h"
#include "platform/savefile.h"
#include "sltable_support.h"
#include "tests/core/model/barcore_bytes.h"
#include "tests/core/model/barcore_shapes.h"
#include "tests/support/fixtures.h"

#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using test::Bytes;

// The table part of a new sheet, as it is written.
QByteArray tablePart()
{
    CVes_SLTable t;
    platform::Archive ar;
    // Calling the base class's Serialize writes only the table part, so these bytes end just where
    // the sheet's own version number begins; every hand-laid file below starts with them, and the
    // damaged-file cut measures from their size.
    t.CVes_TableBase::Serialize(ar);
    return ar.data();
}

QByteArray barBytes(const char* number)
{
    // The bar is serialized by CVes_Steel itself, so the row bytes carry its layout without
    // spelling it out; calcLength 0 keeps the plain length of 2500 mm.
    CVes_Steel bar;
    bar.number = QString::fromUtf8(number);
    bar.DN = 16.0f;
    bar.count = 4;
    bar.calcLength = 0;
    bar.length = 2500.0f;
    platform::Archive ar;
    bar.Serialize(ar);
    return ar.data();
}

// The rows the files hold: an element type, an element of 3 pieces and a bar.
QByteArray rowBytes()
{
    Bytes b;
    // The row count comes first. Each row then opens with its row version (1; a 2 is refused
    // below), its kind (2 reads back as an element type row, 1 as an element, 0 as a bar), a field
    // left 0, the lock flag and the number of table rows it takes, then its text.
    b.i32(3);
    b.i32(1).i32(2).i32(0).i32(1).i32(1).str("ZHU");
    // An element row ends with its piece count, read back as getEleNum 3.
    b.i32(1).i32(1).i32(0).i32(0).i32(1).str("KZ1").i32(3);
    // The bar row is locked and takes two table rows; its text is the location, and the bar's own
    // bytes follow.
    b.i32(1).i32(0).i32(0).i32(1).i32(2).str("east").raw(barBytes("A1"));
    return b;
}

QByteArray rulesBytes(const CVes_SortRules& rules)
{
    platform::Archive ar;
    // A temporary copy is serialized, so the caller's const rules can be passed in.
    CVes_SortRules(rules).Serialize(ar);
    return ar.data();
}

// The trailer of `version`, with legacy values F 1.5, D 3.5, I1…I6 = 11…16
// (I6 = `i6`), K1…K5 = 21…25, J1…J5 = 31…35 and the scale 1.25.
QByteArray trailer(int version, int i6)
{
    Bytes b;
    // Version 1 has no trailer at all, so every rule keeps its sentinel value.
    if (version == 1)
        return b;
    // From version 9 the rules record is stored whole, then the scale; the 1 and 4.5 let the read
    // tell the record's values from the sentinels.
    if (version == 9) {
        CVes_SortRules rules;
        rules.m_guibingShow = 1;
        rules.m_lossBar = 4.5;
        return b.raw(rulesBytes(rules)).f64(1.25);
    }
    // Version 2 holds an int where later versions hold the float F.
    if (version == 2)
        b.i32(7);
    else
        b.f32(1.5f);
    b.f64(3.5).i32(11);
    if (version >= 3)
        b.i32(12);
    // Worked layout for version 4 with i6 16: F 1.5, D 3.5, then 11, 12, 14, 15, 16 and K 21…25.
    // I3 (13) joins only from version 5, ahead of I4.
    if (version >= 4) {
        if (version >= 5)
            b.i32(13);
        b.i32(14).i32(15).i32(i6);
        // The K block exists only when I6 is non-zero, which is why i6 0 shortens the file.
        if (i6 != 0)
            b.i32(21).i32(22).i32(23).i32(24).i32(25);
    }
    if (version >= 7)
        b.i32(31).i32(32).i32(33).i32(34);
    if (version >= 8)
        b.i32(35);
    // The scale comes last from version 6 on, after any J values.
    if (version >= 6)
        b.f64(1.25);
    return b;
}

// Rules whose every moved field differs from the legacy values above.
CVes_SortRules sentinelRules()
{
    // Every moved field gets 99 or 9.5, which no trailer holds, so a field the reader leaves alone
    // shows as its sentinel. m_guibingShow 3 is absent from all older layouts and must survive.
    CVes_SortRules r;
    r.m_lossBar = r.m_lossWire = 9.5;
    r.m_calcLossBar = r.m_dnOrder = r.m_lossPlace = r.m_calcLossWire = 99;
    r.m_sumByGrade = r.m_autoPrice = r.m_calcStirrupFee = r.m_autoStirrupCount = 99;
    r.m_stirrupCount = r.m_sumInEleType = 99;
    r.m_stirrupFee = 9.5f;
    r.m_guibingShow = 3;
    return r;
}

struct VersionCase {
    int version;
    // With i6 0 the trailer carries I6 0 and no K block.
    int i6;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << "v" << c.version << (c.i6 ? "" : "-noK");
}

class ReadVersion : public testing::TestWithParam<VersionCase> {};

TEST_P(ReadVersion, RowsScaleAndSettingsFieldByField)
{
    const auto [v, i6] = GetParam();
    const QString path = test::slTempPath("rodo-sl-version.ylb");
    Bytes b;
    // The file is the table part, the sheet version, the rows and the trailer of that version.
    b.raw(tablePart()).i32(v).raw(rowBytes()).raw(trailer(v, i6));
    ASSERT_TRUE(platform::saveFile(path, b));

    CVes_SLTable t;
    // The sentinel rules and the scale 2.0 set a state the file must override, or keep where the
    // version lacks the field. The size check below shows that the opened rows replace whatever
    // the sheet held.
    t.m_rules = sentinelRules();
    t.setScale(2.0);
    t.Add(nullptr);
    ASSERT_EQ(t.OpenFile(path), 1);
    QFile::remove(path);

    ASSERT_EQ(t.lines().size(), 3);
    EXPECT_EQ(test::slRow(t, 0).getType(), CVes_SLTableLine::kEleTypeRow);
    EXPECT_EQ(test::slRow(t, 0).getEleType(), "ZHU");
    EXPECT_EQ(test::slRow(t, 0).getLock(), 1);
    EXPECT_EQ(test::slRow(t, 1).getElement(), "KZ1");
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 3);
    const CVes_SLTableLine& bar = test::slRow(t, 2);
    EXPECT_EQ(bar.getLocString(), "east");
    EXPECT_EQ(bar.getRows(), 2);
    EXPECT_EQ(bar.getSLSteel()->number, "A1");
    EXPECT_EQ(bar.getSLSteel()->count, 4);

    const CVes_SortRules& r = t.m_rules;
    // Only versions 6 and later store a scale; older files keep the 2.0 set before opening.
    EXPECT_DOUBLE_EQ(t.getScale(), v >= 6 ? 1.25 : 2.0);
    if (v == 9) {
        EXPECT_EQ(r.m_guibingShow, 1);
        EXPECT_DOUBLE_EQ(r.m_lossBar, 4.5);
        // The default record's value, not the sentinel 99, shows that the whole record replaced
        // the rules.
        EXPECT_EQ(r.m_calcLossBar, 1); // the record's own value
        return;
    }
    // A field read since version `since` holds its legacy value, otherwise the sentinel 99;
    // version 1 has no trailer. For v = 4, moved(5, 13) gives 99 and moved(4, 14) gives 14.
    const auto moved = [v = v](int since, double value) { return v >= since && v >= 2 ? value : 99; };
    // The single legacy D value 3.5 feeds both loss fields.
    EXPECT_DOUBLE_EQ(r.m_lossBar, v >= 2 ? 3.5 : 9.5);
    EXPECT_DOUBLE_EQ(r.m_lossWire, v >= 2 ? 3.5 : 9.5);
    EXPECT_EQ(r.m_calcLossBar, moved(2, 11));
    EXPECT_EQ(r.m_dnOrder, moved(3, 12));
    EXPECT_EQ(r.m_lossPlace, moved(5, 13));
    EXPECT_EQ(r.m_calcLossWire, moved(4, 14));
    EXPECT_EQ(r.m_sumByGrade, moved(4, 15));
    // I6 itself may be 0, and then 0 is what lands in m_autoPrice.
    EXPECT_EQ(r.m_autoPrice, moved(4, i6));
    EXPECT_EQ(r.m_calcStirrupFee, moved(7, 31));
    // J2 (32) lands in a float field, hence the separate comparison.
    EXPECT_FLOAT_EQ(r.m_stirrupFee, v >= 7 ? 32.0f : 9.5f);
    EXPECT_EQ(r.m_autoStirrupCount, moved(7, 33));
    EXPECT_EQ(r.m_stirrupCount, moved(7, 34));
    EXPECT_EQ(r.m_sumInEleType, moved(8, 35));
    // Settings the old files never held stay.
    EXPECT_EQ(r.m_guibingShow, 3);
    if (v >= 2) {
        // K1 (21) reaches the legacy settings only when the K block was written, that is from
        // version 4 with a non-zero I6; otherwise it reads 0.
        EXPECT_EQ(t.legacySettings().k[0], (v >= 4 && i6) ? 21 : 0);
    }
}

// Versions 4 and 5 also run without the K block, covering both trailer lengths there.
INSTANTIATE_TEST_SUITE_P(Versions, ReadVersion,
                         testing::Values(VersionCase{1, 16}, VersionCase{2, 16},
                                         VersionCase{3, 16}, VersionCase{4, 16},
                                         VersionCase{4, 0}, VersionCase{5, 16},
                                         VersionCase{5, 0}, VersionCase{6, 16},
                                         VersionCase{7, 16}, VersionCase{8, 16},
                                         VersionCase{9, 16}),
                         [](const auto& info) {
                             // Names such as V4WithoutK.
                             return "V" + std::to_string(info.param.version)
                                 + (info.param.i6 ? "" : "WithoutK");
                         });

// A sheet of an element type, an element of 3 and a bar, then empty rows.
void fillSample(CVes_SLTable& t)
{
    // Ends with two empty rows, which the writer leaves out; the bar takes two table rows.
    t.clearnAllLine();
    t.appendLine(test::slEleType("ZHU"));
    t.appendLine(test::slElement("KZ1", 3));
    auto* bar = test::slBar("A1", 3, 16.0f, 4, 2500.0f, "east");
    bar->setRows(2);
    t.appendLine(bar);
    t.appendLine(test::slEmpty());
    t.appendLine(test::slEmpty());
}

TEST(SLTableFile, WritesTheLayoutByteForByte)
{
    CVes_SLTable t;
    fillSample(t);
    // The lock on row 0 makes its fourth field read 1 in the expected bytes.
    t.lineAt(0)->setLock(1);
    t.setScale(1.25);
    platform::Archive ar;
    t.Serialize(ar);

    // The bar is taken from the sheet, so the expected bytes hold whatever the sheet set on it.
    CVes_Steel bar = t.lineAt(2)->m_steel;
    platform::Archive barAr;
    bar.Serialize(barAr);
    Bytes expected;
    // Version 9 and a count of 3: the two trailing empty rows are not written.
    expected.raw(tablePart()).i32(9).i32(3);
    expected.i32(1).i32(2).i32(0).i32(1).i32(1).str("ZHU");
    expected.i32(1).i32(1).i32(0).i32(0).i32(1).str("KZ1").i32(3);
    // This bar row is unlocked, unlike the one in rowBytes.
    expected.i32(1).i32(0).i32(0).i32(0).i32(2).str("east").raw(barAr.data());
    // The version 9 trailer: the sheet's rules record, then the scale 1.25.
    expected.raw(rulesBytes(t.m_rules)).f64(1.25);
    EXPECT_EQ(test::toHex(ar.data()), test::toHex(expected));
}

TEST(SLTableFile, RoundTripDropsOnlyTheEmptyRowsAtTheEnd)
{
    const QString path = test::slTempPath("rodo-sl-roundtrip.ylb");
    test::CacheScope scope;
    scope.add(test::ShapeBuilder({150, 27}).var("A", 2500).straight({1300, 150}, "0", "A").build());
    CVes_SLTable t;
    fillSample(t);
    t.lineAt(2)->m_steel.setRecordId({150, 27});
    // An empty row between rows is kept.
    t.m_lines.insert(1, test::slEmpty());
    // 0 differs from the value m_guibingShow was set to in the version files above, so reading it
    // back shows the rules came from the file.
    t.m_rules.m_guibingShow = 0;
    ASSERT_EQ(t.SaveFile(path), 1);

    CVes_SLTable back;
    ASSERT_EQ(back.OpenFile(path), 1);
    ASSERT_EQ(back.lines().size(), 4);
    EXPECT_EQ(test::slRow(back, 1).isNull(), 1);
    EXPECT_EQ(test::slRow(back, 3).getLocString(), "east");
    EXPECT_EQ(test::slRow(back, 3).m_steel.getRecordId(), CSteelRecordId(150, 27));
    EXPECT_EQ(back.m_rules.m_guibingShow, 0);
    // A freshly opened sheet is not marked modified.
    EXPECT_EQ(back.isModified(), 0);

    // A bar never read gains the standard lengths (lle, lae, la, bhc) when it
    // is read; from then on the file comes back byte for byte.
    ASSERT_EQ(back.SaveFile(path), 1);
    QByteArray first;
    ASSERT_TRUE(platform::readFile(path, &first));
    CVes_SLTable again;
    ASSERT_EQ(again.OpenFile(path), 1);
    ASSERT_EQ(again.SaveFile(path), 1);
    QByteArray second;
    ASSERT_TRUE(platform::readFile(path, &second));
    QFile::remove(path);
    // The second save of a sheet already read once must equal the first byte for byte.
    EXPECT_EQ(test::toHex(first).toStdString(), test::toHex(second).toStdString());
}

// Bars the sheet makes without a shape (a bar added, an empty row between
// rows, a row inserted) are saved the first time as every later save writes
// them: reading a bar gives it the standard lengths, which they already have.
TEST(SLTableFile, BarsWithoutAShapeSaveAsTheyReadBack)
{
    const QString first = test::slTempPath("rodo-sl-shapeless-a.ylb");
    const QString second = test::slTempPath("rodo-sl-shapeless-b.ylb");
    CVes_SLTable made;
    made.appendLine(test::slElement("KZ1", 3));
    CVes_Steel bar;
    bar.number = "A1";
    bar.setSteel(3, 16.0f, 0);
    bar.count = 4;
    // Add places the bar after the element; addPage then adds rows, of which row 3 is made a bar
    // so that row 2 stays an empty row between rows.
    made.Add(&bar);
    made.addPage();
    made.lineAt(3)->m_steel.number = "A2";
    made.lineAt(3)->setNull(0);
    ASSERT_EQ(made.SaveFile(first), 1);

    CVes_SLTable back;
    ASSERT_EQ(back.OpenFile(first), 1);
    ASSERT_EQ(back.lines().size(), 4);
    EXPECT_EQ(test::slRow(back, 1).m_steel.number, "A1");
    EXPECT_EQ(test::slRow(back, 3).m_steel.number, "A2");
    ASSERT_EQ(back.SaveFile(second), 1);

    QByteArray a, b;
    ASSERT_TRUE(platform::readFile(first, &a));
    ASSERT_TRUE(platform::readFile(second, &b));
    QFile::remove(first);
    QFile::remove(second);
    // The size check makes a length difference show before the full hex comparison.
    EXPECT_EQ(b.size(), a.size());
    EXPECT_EQ(test::toHex(a).toStdString(), test::toHex(b).toStdString());
}

struct RefusedCase {
    const char* name;
    int version;
    int rowVersion;
};

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NewerFileThrowsAndLeavesTheSheetAlone)
{
    const RefusedCase& c = GetParam();
    const QString path = test::slTempPath("rodo-sl-newer.ylb");
    Bytes b;
    // The sheet version comes from the case; one row follows, with the case's row version.
    b.raw(tablePart()).i32(c.version).i32(1);
    b.i32(c.rowVersion).i32(1).i32(0).i32(0).i32(1).str("KZ9").i32(3);
    b.raw(trailer(9, 0));
    ASSERT_TRUE(platform::saveFile(path, b));

    CVes_SLTable t;
    fillSample(t);
    t.m_rules.m_guibingShow = 0;
    t.setPageTo(1, 1);
    const qsizetype rows = t.lines().size();
    try {
        // Sheet versions 0 and 10 and row version 2 each throw a SchemaError with code -100
        // instead of returning.
        t.OpenFile(path);
        ADD_FAILURE() << "no error for a newer file";
    } catch (const platform::SchemaError& e) {
        EXPECT_EQ(e.code(), -100);
    }
    QFile::remove(path);
    // After the throw the rows, the rules and the current page are as they were before OpenFile.
    EXPECT_EQ(t.lines().size(), rows);
    EXPECT_EQ(test::slRow(t, 1).getElement(), "KZ1");
    EXPECT_EQ(t.m_rules.m_guibingShow, 0);
    EXPECT_EQ(t.getCurPage(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, Refused,
                         testing::Values(RefusedCase{"SheetVersion10", 10, 1},
                                         RefusedCase{"SheetVersion0", 0, 1},
                                         RefusedCase{"RowVersion2", 9, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SLTableFile, DamagedFileIsNotOpenedAndChangesNothing)
{
    const QString path = test::slTempPath("rodo-sl-damaged.ylb");
    CVes_SLTable source;
    fillSample(source);
    ASSERT_EQ(source.SaveFile(path), 1);
    QByteArray bytes;
    ASSERT_TRUE(platform::readFile(path, &bytes));

    CVes_SLTable t;
    t.clearnAllLine();
    t.appendLine(test::slElement("KEEP", 2));
    // One cut lands three bytes before the end, inside the scale; the other lands six bytes past
    // the table part, two bytes into the row count. Both must return 0 and keep the single KEEP
    // row.
    for (const qsizetype cut : {qsizetype(bytes.size() - 3), qsizetype(tablePart().size() + 6)}) {
        ASSERT_TRUE(platform::saveFile(path, bytes.left(cut)));
        EXPECT_EQ(t.OpenFile(path), 0);
        ASSERT_EQ(t.lines().size(), 1);
        EXPECT_EQ(test::slRow(t, 0).getElement(), "KEEP");
    }
    QFile::remove(path);
}

struct ImpossibleCase {
    const char* name;
    QByteArray tail;  // what follows the table part
};

void PrintTo(const ImpossibleCase& c, std::ostream* os) { *os << c.name; }

// An element row of `pieces` pieces taking `rows` table rows.
QByteArray elementRowBytes(int rows, int pieces)
{
    // The same element layout as in rowBytes, with the table rows and pieces chosen by the caller.
    return Bytes().i32(1).i32(1).i32(0).i32(0).i32(rows).str("KZ1").i32(pieces);
}

QByteArray version9(const QByteArray& row, double zoom)
{
    // A one-row version 9 file with default rules and the given zoom.
    return Bytes().i32(9).i32(1).raw(row).raw(rulesBytes(CVes_SortRules())).f64(zoom);
}

QByteArray version6(double loss, double zoom)
{
    // A one-row version 6 trailer: F 1.5, D = loss, I1…I6 = 1, 0, 1, 1, 0, 0. I6 0 leaves out the
    // K block, and version 6 has no J values, so the zoom follows directly.
    return Bytes().i32(6).i32(1).raw(elementRowBytes(1, 3)).f32(1.5f).f64(loss).i32(1).i32(0)
        .i32(1).i32(1).i32(0).i32(0).f64(zoom);
}

class ImpossibleValue : public testing::TestWithParam<ImpossibleCase> {};

TEST_P(ImpossibleValue, MakesADamagedFileThatLeavesTheSheetAlone)
{
    const QString path = test::slTempPath("rodo-sl-impossible.ylb");
    ASSERT_TRUE(platform::saveFile(path, tablePart() + GetParam().tail));
    CVes_SLTable t;
    t.clearnAllLine();
    t.appendLine(test::slElement("KEEP", 2));
    // The scale 1.5 is checked after the failed open, to show a rejected file leaves the zoom
    // untouched.
    t.setScale(1.5);
    EXPECT_EQ(t.OpenFile(path), 0);
    QFile::remove(path);
    ASSERT_EQ(t.lines().size(), 1);
    EXPECT_EQ(test::slRow(t, 0).getElement(), "KEEP");
    EXPECT_DOUBLE_EQ(t.getScale(), 1.5);
}

// Row heights of -1 and 1001, 200000000 pieces, a NaN zoom, an infinite old zoom and a NaN loss
// each make OpenFile return 0. A finite zoom out of range is held instead (next suite).
INSTANTIATE_TEST_SUITE_P(
    Files, ImpossibleValue,
    testing::Values(
        ImpossibleCase{"NegativeRowHeight", version9(elementRowBytes(-1, 3), 1.0)},
        ImpossibleCase{"RowTallerThanAnyPage", version9(elementRowBytes(1001, 3), 1.0)},
        ImpossibleCase{"PieceCount", version9(elementRowBytes(1, 200000000), 1.0)},
        ImpossibleCase{"ZoomNotANumber", version9(elementRowBytes(1, 3), std::nan(""))},
        ImpossibleCase{"OldZoomInfinite", version6(2.5, HUGE_VAL)},
        ImpossibleCase{"OldLossNotANumber", version6(std::nan(""), 1.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A zoom beyond what pages are drawn at (a view can zoom a window within a
// window that far) is held to the nearest one, as every sheet's file holds
// it: the sheet opens.
struct HeldZoomCase {
    const char* name;
    QByteArray tail;
    double zoom;
};

class HeldZoom : public testing::TestWithParam<HeldZoomCase> {};

TEST_P(HeldZoom, OpensAtTheNearestPageZoom)
{
    const QString path = test::slTempPath("rodo-sl-zoom.ylb");
    ASSERT_TRUE(platform::saveFile(path, tablePart() + GetParam().tail));
    CVes_SLTable t;
    EXPECT_EQ(t.OpenFile(path), 1);
    QFile::remove(path);
    EXPECT_EQ(test::slRow(t, 0).getElement(), "KZ1");
    EXPECT_DOUBLE_EQ(t.getScale(), GetParam().zoom);
}

// Zoom 0 and -2 are held to 0.01, and 1e9 and 1e300 to 1000, while an infinite zoom is refused
// above.
INSTANTIATE_TEST_SUITE_P(
    Files, HeldZoom,
    testing::Values(HeldZoomCase{"Zero", version9(elementRowBytes(1, 3), 0.0), 0.01},
                    HeldZoomCase{"Negative", version9(elementRowBytes(1, 3), -2.0), 0.01},
                    HeldZoomCase{"Huge", version9(elementRowBytes(1, 3), 1e9), 1000.0},
                    HeldZoomCase{"OldHuge", version6(2.5, 1e300), 1000.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SLTableFile, TheLimitsThemselvesAreRead)
{
    const QString path = test::slTempPath("rodo-sl-limits.ylb");
    // 1000 table rows, 9999 pieces and zoom 1000 are the highest values accepted.
    ASSERT_TRUE(platform::saveFile(path, tablePart() + version9(elementRowBytes(1000, 9999), 1000.0)));
    CVes_SLTable t;
    ASSERT_EQ(t.OpenFile(path), 1);
    QFile::remove(path);
    EXPECT_EQ(test::slRow(t, 0).getRows(), 1000);
    EXPECT_EQ(test::slRow(t, 0).getEleNum(), 9999);
    EXPECT_DOUBLE_EQ(t.getScale(), 1000.0);
}

// Pieces beyond what the cell takes are damage, as typing them is refused.
TEST(SLTableFile, PiecesBeyondTheLimitsAreRefused)
{
    const QString path = test::slTempPath("rodo-sl-pieces.ylb");
    // -1 and 10000 lie just outside the piece range, whose upper end 9999 is accepted above.
    for (const int pieces : {-1, 10000}) {
        ASSERT_TRUE(platform::saveFile(path, tablePart() + version9(elementRowBytes(1, pieces), 1.0)));
        CVes_SLTable t;
        EXPECT_EQ(t.OpenFile(path), 0) << pieces;
    }
    QFile::remove(path);
}

// Undo after loading and saving

TEST(SLTableUndo, AfterLoadingNothingToUndoAndOneEditGoesBack)
{
    const QString path = test::slTempPath("rodo-sl-undo.ylb");
    CVes_SLTable source;
    fillSample(source);
    ASSERT_EQ(source.SaveFile(path), 1);

    CVes_SLTable t;
    ASSERT_EQ(t.OpenFile(path), 1);
    QFile::remove(path);
    // Opening starts a fresh history: nothing to undo or redo.
    EXPECT_EQ(t.CanUndo(), 0);
    EXPECT_EQ(t.CanRedo(), 0);
    // The edits are made on the page shown.
    t.setPageTo(1, 1);
    t.lineAt(1)->setElement(QStringLiteral("KZ2"));
    // AddUndo after the edit records the new state, so one Undo returns to the loaded KZ1.
    t.AddUndo();
    ASSERT_EQ(t.CanUndo(), 1);
    t.Undo();
    EXPECT_EQ(test::slRow(t, 1).getElement(), "KZ1");
    EXPECT_EQ(t.CanRedo(), 1);
    t.Redo();
    EXPECT_EQ(test::slRow(t, 1).getElement(), "KZ2");
}

TEST(SLTableUndo, TheFirstEditAfterASaveCanBeUndone)
{
    const QString path = test::slTempPath("rodo-sl-saved.ylb");
    CVes_SLTable t;
    fillSample(t);
    // The edits are made on the page shown.
    t.setPageTo(1, 1);
    // This AddUndo records the starting state before the edit.
    t.AddUndo();
    t.lineAt(1)->setElement(QStringLiteral("KZ2"));
    t.AddUndo();
    // Saving clears the undo history; CanUndo reads 0 afterwards.
    ASSERT_EQ(t.SaveFile(path), 1);
    QFile::remove(path);
    EXPECT_EQ(t.CanUndo(), 0);

    t.lineAt(1)->setElement(QStringLiteral("KZ3"));
    t.AddUndo();
    ASSERT_EQ(t.CanUndo(), 1);
    t.Undo();
    EXPECT_EQ(test::slRow(t, 1).getElement(), "KZ2");
    // The saved state KZ2 is now the oldest, so nothing further can be undone.
    EXPECT_EQ(t.CanUndo(), 0);
}

TEST(SLTableUndo, TenEditsLeaveEightStepsBack)
{
    CVes_SLTable t;
    fillSample(t);
    // The edits are made on the page shown.
    t.setPageTo(1, 1);
    // resetUndo gives a clean history, so the counts below come from the ten edits alone.
    t.resetUndo();
    for (int i = 1; i <= 10; ++i) {
        t.lineAt(1)->setEleNum(i);
        t.AddUndo();
    }
    // Ten recorded edits leave 9 undo entries, of which 8 steps can be taken, ending at the state
    // with 2 pieces.
    EXPECT_EQ(t.m_history.undoCount(), 9u);
    int steps = 0;
    while (t.CanUndo()) {
        t.Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 2);
    // Every undone state can be redone, and a redo keeps eight steps back.
    while (t.CanRedo())
        t.Redo();
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 10);
    EXPECT_EQ(t.m_history.undoCount(), 9u);
}

// After an undo a new edit is the newest state: Redo has nothing left to
// bring back, and the new edit stays.
TEST(SLTableUndo, AnEditAfterAnUndoEndsTheRedo)
{
    CVes_SLTable t;
    fillSample(t);
    // The edits are made on the page shown.
    t.setPageTo(1, 1);
    t.resetUndo();
    t.lineAt(1)->setEleNum(2);
    t.AddUndo();
    t.Undo();
    ASSERT_EQ(t.CanRedo(), 1);
    // The undone edit returns to fillSample's 3 pieces.
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 3);
    t.lineAt(1)->setEleNum(5);
    t.AddUndo();
    // The new edit discards the undone state: Redo has nothing left, and a later Undo skips the 2
    // back to 3.
    EXPECT_EQ(t.CanRedo(), 0);
    t.Redo();
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 5);
    t.Undo();
    EXPECT_EQ(test::slRow(t, 1).getEleNum(), 3);
}

TEST(SLTableSettings, SwitchesOfTheRules)
{
    CVes_SLTable t;
    t.m_rules.m_showZeroNum = 0;
    // showZeroNum turns 0 into 1 and 1 into 0, and any other value (5 here) into 0.
    t.showZeroNum();
    EXPECT_EQ(t.m_rules.m_showZeroNum, 1);
    t.showZeroNum();
    EXPECT_EQ(t.m_rules.m_showZeroNum, 0);
    t.m_rules.m_showZeroNum = 5;
    t.showZeroNum();
    EXPECT_EQ(t.m_rules.m_showZeroNum, 0);

    // Each sort switch sets a fixed value: sortDown order 1, sortShot length order 1, sortLenNone
    // length order 2.
    t.sortDown();
    EXPECT_EQ(t.getSortOrder(), 1u);
    t.sortShot();
    EXPECT_EQ(t.getSortOrderLen(), 1u);
    t.sortLenNone();
    EXPECT_EQ(t.getSortOrderLen(), 2u);
    t.guibingShow3();
    EXPECT_EQ(t.m_rules.m_guibingShow, 3);
}

TEST(SLTableSettings, NewSheetLayout)
{
    CVes_SLTable t;
    EXPECT_EQ(t.getTableType(), 3u);
    EXPECT_EQ(t.m_orientation, CVes_Template::kLandscape);
    EXPECT_EQ(t.getRealW(), 297);
    EXPECT_EQ(t.getRowNum(), 28);
    EXPECT_EQ(t.m_texts[0].m_text, "表单标题");
    EXPECT_EQ(t.m_texts[0].m_formula, "钢筋用量明细表");
    const QStringList labels{"工程名称", "统计范围", "统计说明", "编制", "审核", "编制日期"};
    // Texts 2 to 7 carry the title block's six labels; text 0 is the sheet title.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t.m_texts[std::size_t(i + 2)].m_text, labels[i]);
    // The formula of text 7 defaults to two spaces, not an empty string.
    EXPECT_EQ(t.m_texts[7].m_formula, "  ");
    EXPECT_EQ(t.m_widths, (QList<int>{15, 7, 7, 22, 7, 6, 7, 7, 7, 16}));
    // -1 marks the columns without a unit. Shape 0, cut length 0, total length 2 and weight 4
    // match the export's default headings: mm, mm, m and kg.
    EXPECT_EQ(t.m_units, (QList<int>{-1, -1, -1, 0, 0, -1, -1, 2, 4, -1}));
    EXPECT_EQ(t.m_captions.value(0), "钢  筋\n\n部  位");
}

} // namespace
