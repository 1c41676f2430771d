// The processing sheet's file: the bytes of its own part, a round trip that
// writes the same bytes again, files of every older version laid out by
// hand, files that must be refused without touching the sheet, and sheets
// made by the program whose first file reads back as it was written.

#include "tests/tables/processing/processing_support.h"

#include "platform/archive.h"
#include "core/geometry/datafolder.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/setuptableline.h"
#include "tests/support/fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using test::Bytes;
using test::EditLine;

QByteArray saveBytes(CVes_ProcessTable& sheet)
{
    platform::Archive ar;
    sheet.Serialize(ar);
    return ar.data();
}

class ProcessTableFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A sheet of every row kind with two empty rows at its end.
    static void fill(CVes_ProcessTable& sheet)
    {
        sheet.appendLine(test::headingRow(EditLine::kProjectRow, QStringLiteral("综合楼")));
        sheet.appendLine(test::headingRow(EditLine::kStoryRow, QStringLiteral("一层")));
        sheet.appendLine(test::headingRow(EditLine::kEleTypeRow, QStringLiteral("框架梁")));
        sheet.appendLine(test::headingRow(EditLine::kEleRow, QStringLiteral("KL1|KL2")));
        sheet.appendLine(test::barRow(test::shapedBar("1", test::kStraight, "L", 3000, 4)));
        sheet.appendLine(test::emptyRow());
        auto* tagged = test::barRow(test::processBar("2", 2, 20.0f, 6, 5200.0f));
        for (int i = 1; i <= 4; ++i)
            tagged->getProcessSteel()->AddLp(1, 2, i, QStringLiteral("9m"), 0);
        tagged->setRows(2);
        tagged->setLock(1);
        sheet.appendLine(tagged);
        sheet.appendLine(test::emptyRow());
        sheet.appendLine(test::emptyRow());
        sheet.m_liaoPaiDirect = 5;
        sheet.m_sortOrder = CVes_ProcessListTable::kSortNone;
        sheet.m_filter = 5;
        sheet.m_reserved = 9;
        sheet.m_zoom = 1.5;
        sheet.m_texts[3].m_formula = QStringLiteral("JG-01");
    }

    QTemporaryDir m_dir;
    test::ProcessingShapes m_shapes;
};

TEST_F(ProcessTableFile, WritesItsPartAfterTheTablePartWithoutTheEmptyRowsAtTheEnd)
{
    CVes_ProcessTable sheet;
    fill(sheet);
    const QByteArray bytes = saveBytes(sheet);

    platform::Archive tablePart;
    sheet.CVes_TableBase::Serialize(tablePart);
    Bytes own;
    own.i32(4).i32(5).i32(2).i32(9).i32(5).i32(7);
    for (int i = 0; i < 7; ++i) {
        platform::Archive row;
        sheet.lineAt(i)->Serialize(row);
        own.raw(row.data());
    }
    own.f64(1.5);
    EXPECT_EQ(test::toHex(bytes).toStdString(),
              test::toHex(tablePart.data() + own.data()).toStdString());
}

// A sheet read from a file writes that file again, byte for byte.
TEST_F(ProcessTableFile, RoundTripWritesTheSameBytesAgain)
{
    CVes_ProcessTable sheet;
    fill(sheet);
    const QString made = m_dir.filePath(QStringLiteral("made.jgd"));
    ASSERT_EQ(sheet.SaveFile(made), 1);
    CVes_ProcessTable read;
    ASSERT_EQ(read.OpenFile(made), 1);
    const QString first = m_dir.filePath(QStringLiteral("a.jgd"));
    ASSERT_EQ(read.SaveFile(first), 1);

    CVes_ProcessTable back;
    ASSERT_EQ(back.OpenFile(first), 1);
    EXPECT_EQ(test::lineTexts(back),
              (std::vector<std::string>{"P:综合楼", "S:一层", "T:框架梁", "E:KL1|KL2", "1x4", "-",
                                        "2x6"}));
    EXPECT_EQ(back.m_liaoPaiDirect, 5);
    EXPECT_EQ(back.m_filter, 5);
    EXPECT_EQ(back.getScale(), 1.5);
    EXPECT_EQ(back.lineAt(6)->getLock(), 1);
    EXPECT_EQ(back.lineAt(6)->getRows(), 2);
    EXPECT_EQ(back.m_texts[3].m_formula, "JG-01");
    EXPECT_EQ(back.isModified(), 0);

    const QString second = m_dir.filePath(QStringLiteral("b.jgd"));
    ASSERT_EQ(back.SaveFile(second), 1);
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(test::toHex(a.readAll()).toStdString(), test::toHex(b.readAll()).toStdString());
}

// older versions, laid out by hand

struct VersionCase {
    const char* name;
    int version;
    int layout;      // -1: not in this version
    int sortOrder;   // -1: not in this version
    double zoom;     // 0: not in this version
    // What a new sheet holds when the file does not say.
    int expectedLayout;
    int expectedOrder;
    int expectedFilter;
    double expectedZoom;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableVersions : public ProcessTableFile,
                             public ::testing::WithParamInterface<VersionCase> {};

// Two rows: an element heading "KZ1" and a bar "7" of count 3 with one tag.
QByteArray versionFile(const VersionCase& c)
{
    Bytes b;
    b.raw(test::tablePartBytes()).i32(c.version);
    if (c.layout >= 0)
        b.i32(c.layout);
    if (c.sortOrder >= 0)
        b.i32(c.sortOrder).i32(1).i32(3);
    b.i32(2)
        .raw(test::rowBytes(1, 1, 0, "03 4B 5A 31", test::processBarBytes("", 1, 0, 1, 0)))
        .raw(test::rowBytes(0, 1, 1, nullptr, test::processBarBytes("7", 3, 4, 0, 1)));
    if (c.zoom > 0)
        b.f64(c.zoom);
    return b;
}

TEST_P(ProcessTableVersions, ReadsTheFieldsOfItsVersion)
{
    const VersionCase& c = GetParam();
    const QString path = write(QStringLiteral("v.jgd"), versionFile(c));
    CVes_ProcessTable sheet;
    ASSERT_EQ(sheet.OpenFile(path), 1);

    EXPECT_EQ(test::lineTexts(sheet), (std::vector<std::string>{"E:KZ1", "7x3"}));
    EXPECT_EQ(sheet.lineAt(1)->getLock(), 1);
    EXPECT_EQ(sheet.lineAt(1)->getProcessSteel()->getPID(), 4);
    EXPECT_EQ(sheet.m_liaoPaiDirect, c.expectedLayout);
    EXPECT_EQ(sheet.m_sortOrder, c.expectedOrder);
    EXPECT_EQ(sheet.m_filter, c.expectedFilter);
    EXPECT_EQ(sheet.getScale(), c.expectedZoom);
    // What was read is the state the first undo step goes back to.
    EXPECT_EQ(sheet.CanUndo(), 0);
    EXPECT_EQ(sheet.CanRedo(), 0);
}

TEST_F(ProcessTableFile, HandMadeFileOfTheCurrentVersionIsWrittenBackUnchanged)
{
    const QByteArray bytes = versionFile({"version4", 4, 1, 2, 0.75, 1, 2, 3, 0.75});
    CVes_ProcessTable sheet;
    ASSERT_EQ(sheet.OpenFile(write(QStringLiteral("v4.jgd"), bytes)), 1);
    EXPECT_EQ(test::toHex(saveBytes(sheet)).toStdString(), test::toHex(bytes).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Versions, ProcessTableVersions,
    ::testing::Values(VersionCase{"version1", 1, -1, -1, 0, 3, 1, 7, 1.0},
                      VersionCase{"version2", 2, 2, -1, 0, 2, 1, 7, 1.0},
                      VersionCase{"version3", 3, 0, -1, 2.5, 0, 1, 7, 2.5},
                      VersionCase{"version4", 4, 1, 2, 0.75, 1, 2, 3, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

// refused files leave the sheet as it was

struct RefusedCase {
    const char* name;
    QByteArray (*bytes)();
    bool schema; // refused with -100; otherwise as damaged
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ProcessTableRefused : public ProcessTableFile,
                            public ::testing::WithParamInterface<RefusedCase> {};

QByteArray newerSheet()
{
    return Bytes().raw(test::tablePartBytes()).i32(5).i32(3).i32(1).i32(1).i32(7).i32(0).f64(1.0);
}

QByteArray newerRow()
{
    return Bytes()
        .raw(test::tablePartBytes())
        .i32(2)
        .i32(3)
        .i32(1)
        .raw(test::rowBytes(0, 1, 0, nullptr, test::processBarBytes("7", 3, 4, 0, 1), 2));
}

QByteArray truncatedRow()
{
    const QByteArray whole = Bytes()
                                 .raw(test::tablePartBytes())
                                 .i32(2)
                                 .i32(3)
                                 .i32(1)
                                 .raw(test::rowBytes(0, 1, 0, nullptr,
                                                     test::processBarBytes("7", 3, 4, 0, 1)));
    return whole.left(whole.size() - 3);
}

QByteArray hugeRowCount()
{
    return Bytes().raw(test::tablePartBytes()).i32(2).i32(3).i32(0x7FFFFFFF);
}

TEST_P(ProcessTableRefused, LeavesTheSheetAsItWas)
{
    const RefusedCase& c = GetParam();
    const QString path = write(QStringLiteral("bad.jgd"), c.bytes());
    CVes_ProcessTable sheet;
    fill(sheet);
    sheet.firstPage();
    const QByteArray before = saveBytes(sheet);
    if (c.schema) {
        try {
            sheet.OpenFile(path);
            ADD_FAILURE() << "the file was read";
        } catch (const platform::SchemaError& e) {
            EXPECT_EQ(e.code(), -100);
        }
    } else {
        EXPECT_EQ(sheet.OpenFile(path), 0);
    }
    EXPECT_EQ(test::toHex(saveBytes(sheet)).toStdString(), test::toHex(before).toStdString());
    EXPECT_EQ(sheet.getCurPage(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ProcessTableRefused,
    ::testing::Values(RefusedCase{"newer_sheet_version", &newerSheet, true},
                      RefusedCase{"newer_row_version", &newerRow, true},
                      RefusedCase{"truncated_row", &truncatedRow, false},
                      RefusedCase{"row_count_beyond_the_file", &hugeRowCount, false}),
    [](const auto& info) { return std::string(info.param.name); });

// saving and the undo history

TEST_F(ProcessTableFile, AfterASaveTheNextEditCanBeUndone)
{
    CVes_ProcessTable sheet;
    fill(sheet);
    // The edits are made on the page shown.
    sheet.setPageTo(1, 1);
    sheet.AddUndo();
    sheet.AddUndo();
    ASSERT_EQ(sheet.SaveFile(m_dir.filePath(QStringLiteral("s.jgd"))), 1);
    EXPECT_EQ(sheet.CanUndo(), 0);
    EXPECT_EQ(sheet.CanRedo(), 0);

    sheet.lineAt(4)->getProcessSteel()->count = 9;
    sheet.AddUndo();
    ASSERT_EQ(sheet.CanUndo(), 1);
    sheet.Undo();
    EXPECT_EQ(sheet.lineAt(4)->getProcessSteel()->count, 4);
}

TEST_F(ProcessTableFile, WritingTheStreamChangesNothing)
{
    CVes_ProcessTable sheet;
    fill(sheet);
    sheet.AddUndo();
    sheet.setModified(1);
    saveBytes(sheet);
    EXPECT_EQ(sheet.isModified(), 1);
    EXPECT_EQ(sheet.CanUndo(), 1);
    EXPECT_EQ(sheet.lines().size(), 9) << "the empty rows stay in the sheet";
}

// Sheets made by the program: the first file, read and written again, gives
// the same bytes. A bar read from a file always carries the standard lengths
// (lle, lae, la, bhc); the rows the program makes, headings and bars without
// a shape among them, carry them from the start.

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where two byte strings first differ; -1 when they are equal.
qsizetype firstDifference(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : n;
}

class ProgramMadeSheet : public ProcessTableFile {
protected:
    void SetUp() override { QFile::remove(GetRODOFilePath() + QStringLiteral("KUCUN.xml")); }
    void TearDown() override { QFile::remove(GetRODOFilePath() + QStringLiteral("KUCUN.xml")); }

    // Writes the sheet, reads the file into a new sheet and writes that: the
    // two files must be the same. Returns the sheet read back.
    std::unique_ptr<CVes_ProcessTable> expectResavedAlike(CVes_ProcessTable& sheet)
    {
        const QString first = m_dir.filePath(QStringLiteral("first.jgd"));
        const QString again = m_dir.filePath(QStringLiteral("again.jgd"));
        EXPECT_EQ(sheet.SaveFile(first), 1);
        auto read = std::make_unique<CVes_ProcessTable>();
        EXPECT_EQ(read->OpenFile(first), 1);
        EXPECT_EQ(read->SaveFile(again), 1);
        const QByteArray written = fileBytes(first);
        const QByteArray rewritten = fileBytes(again);
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(rewritten.size(), written.size());
        EXPECT_EQ(firstDifference(written, rewritten), -1);
        return read;
    }
};

// A bar list of one element "KL1" of two pieces, under the given project
// and storey, with the case's bars.
struct MadeFromListCase {
    const char* name;
    void (*bars)(CVes_SetupTable&);
    std::vector<std::string> rows; // of the sheet read back
};

void PrintTo(const MadeFromListCase& c, std::ostream* os) { *os << c.name; }

CVes_Steel& listBar(CVes_SetupTable& list, const char* number, int count, CSteelRecordId shape,
                    const char* dimension, double value)
{
    CVes_Steel bar;
    bar.number = QString::fromUtf8(number);
    bar.grade = 3;
    bar.setDN(20.0f);
    bar.count = count;
    if (!shape.isNull()) {
        bar.setRecordId(shape);
        bar.setVarValue(QString::fromUtf8(dimension), value);
    }
    return list.Add(bar)->m_steel;
}

void noBars(CVes_SetupTable&) {}

void barWithoutAShape(CVes_SetupTable& list)
{
    CVes_Steel& bar = listBar(list, "1", 3, CSteelRecordId(), nullptr, 0);
    bar.calcLength = 0;
    bar.length = 5200.0f;
}

void hookedBar(CVes_SetupTable& list)
{
    // The shape hooks the left end; the user adds a hook at the right.
    CVes_Steel& bar = listBar(list, "1", 4, test::kBent, "A", 1200);
    CVes_Hook right = bar.getHookLeft();
    right.enabled = 1;
    bar.setHookRight(right);
}

void couplers(CVes_SetupTable& list)
{
    // A taper-thread coupler to a 22 at the left, a straight-thread one to a
    // 28 at the right; a second bar tied at both ends.
    CVes_Steel& bar = listBar(list, "1", 2, test::kStraight, "L", 6000);
    bar.getLConnect()->type = 7;
    bar.getLConnect()->farDN = 22.0f;
    bar.getRConnect()->type = 8;
    bar.getRConnect()->farDN = 28.0f;
    CVes_Steel& tied = listBar(list, "2", 1, test::kStraight, "L", 4000);
    tied.getLConnect()->type = 1;
    tied.getRConnect()->type = 1;
}

void gradedBar(CVes_SetupTable& list)
{
    // Eight groups of five bars, 1000 to 1800 mm.
    CVes_Steel& bar = listBar(list, "1", 8, test::kStraight, "L", 1000);
    bar.setMultiVal(1);
    bar.setMultiGroup(5);
    bar.setVarValueE(QStringLiteral("L"), 1800);
}

class SheetMadeFromBarList : public ProgramMadeSheet,
                             public ::testing::WithParamInterface<MadeFromListCase> {};

TEST_P(SheetMadeFromBarList, ReadsBackAsItsFirstFileWasWritten)
{
    CVes_SetupTable list;
    list.clearnAllLineOnly();
    list.setLiaoPaiType(0);
    list.m_texts[2].m_formula = QStringLiteral("综合楼");
    list.m_texts[3].m_formula = QStringLiteral("一层");
    list.m_texts[4].m_formula = QString();
    auto* element = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
    element->setNull(0);
    element->setElement(QStringLiteral("KL1"));
    element->setEleNum(2);
    list.appendLine(element);
    GetParam().bars(list);

    CVes_ProcessTable sheet;
    sheet.import(list.transformProcess(1, 1));
    std::unique_ptr<CVes_ProcessTable> read = expectResavedAlike(sheet);
    EXPECT_EQ(test::lineTexts(*read), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SheetMadeFromBarList,
    ::testing::Values(
        MadeFromListCase{"headings_only", &noBars, {"P:综合楼", "S:一层", "E:KL1"}},
        MadeFromListCase{"bar_without_a_shape", &barWithoutAShape, {"P:综合楼", "S:一层", "E:KL1", "1x6"}},
        MadeFromListCase{"hooked_bar", &hookedBar, {"P:综合楼", "S:一层", "E:KL1", "1x8"}},
        MadeFromListCase{"couplers", &couplers, {"P:综合楼", "S:一层", "E:KL1", "1x4", "2x2"}},
        MadeFromListCase{"graded_bar", &gradedBar, {"P:综合楼", "S:一层", "E:KL1", "1x16"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sheet's own new rows: headings, an empty row between bars and a new
// bar with nothing above it to take its values from.
TEST_F(ProgramMadeSheet, RowsInsertedIntoTheSheetReadBackAsWritten)
{
    CVes_ProcessTable sheet;
    sheet.appendLine(test::barRow(test::shapedBar("A1", test::kStraight, "L", 2400, 6)));
    sheet.appendLine(test::barRow(test::shapedBar("A2", test::kStraight, "L", 3000, 4)));
    sheet.Add(nullptr);
    sheet.appendLine(test::barRow(test::shapedBar("A3", test::kStraight, "L", 2000, 2)));
    sheet.firstPage();
    const auto select = [&sheet](int row) {
        sheet.clearSelect();
        sheet.AddSelect(row, 0);
    };
    select(2);
    sheet.InsertRow(1);
    select(1);
    ASSERT_NE(sheet.InsertRow(), nullptr);
    select(1);
    ASSERT_NE(sheet.InsertEleRow(QStringLiteral("KL1")), nullptr);
    select(1);
    ASSERT_NE(sheet.InsertStoryRow(QStringLiteral("二层")), nullptr);
    select(1);
    ASSERT_NE(sheet.InsertProjectRow(QStringLiteral("综合楼")), nullptr);

    std::unique_ptr<CVes_ProcessTable> read = expectResavedAlike(sheet);
    EXPECT_EQ(test::lineTexts(*read), (std::vector<std::string>{"P:综合楼", "S:二层", "E:KL1", "x1",
                                                              "A1x6", "-", "A2x4", "-", "A3x2"}));
}

} // namespace
