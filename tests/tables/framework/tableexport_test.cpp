#include "tabledraw_support.h"

#include "tests/support/exportedbook.h"
#include "tests/support/freedblocks.h"
#include "tests/support/recordinghost.h"

#include "platform/xlsx/workbook.h"
#include "tables/framework/tableexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using test::ExportedBook;

class TableExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::canReadWorkbooks())
            GTEST_SKIP() << "unzip is not installed";
        ASSERT_TRUE(m_temp.isValid());
    }
    // Exports the sheet and answers the workbook shown to the user.
    QString exportSheet()
    {
        host->clear();
        sheet.exportExcel();
        const QStringList opened = host->opened();
        if (opened.size() != 1 || !QFileInfo::exists(opened.first())
            || !opened.first().startsWith(m_temp.path()))
            return {};
        return opened.first();
    }

    test::ExportFolder m_temp;
    test::HostScope host;
    test::DrawSheet sheet;
};

TEST_F(TableExport, TitleBlockRowsAndBordersOfAQuantitySummary)
{
    sheet.m_type = 31;
    sheet.m_excelRows = {QStringLiteral("一"), QStringLiteral("二")};
    const QString path = exportSheet();
    ASSERT_FALSE(path.isEmpty()) << host->messageTexts().join(u'|').toStdString();
    // The user is told where the workbook went, and nothing else.
    EXPECT_EQ(host->messageTexts(), QStringList{QStringLiteral("工作簿已保存到：\n") + QDir::toNativeSeparators(path)});

    // 钢筋用量汇总表 is the only sheet of its workbook: the template's
    // others would stay empty.
    const ExportedBook book(path, 1);
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("钢筋用量汇总表")});
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("钢筋配料单"));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral("工程名称：综合楼"));
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral("施工部位：一层"));
    // Text 4 has neither name nor value: its row stays empty, no lone "：".
    EXPECT_EQ(book.cell(QStringLiteral("A4")), QString());
    EXPECT_EQ(book.text(QStringLiteral("A6")), QStringLiteral("一"));
    EXPECT_EQ(book.text(QStringLiteral("A7")), QStringLiteral("二"));

    // Two rows answer 3: the table is bordered from A5 to F8.
    for (const char* name : {"A5", "F5", "C6", "A8", "F8"})
        EXPECT_TRUE(book.bordered(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(book.bordered(QStringLiteral("A9")));
    EXPECT_FALSE(book.bordered(QStringLiteral("G6")));
    EXPECT_FALSE(book.bordered(QStringLiteral("A1")));
    EXPECT_TRUE(book.sheet().contains(QStringLiteral("<selection activeCell=\"A6\" sqref=\"A6\"/>")));
}

// A title text with a value but no name shows its value alone.
TEST_F(TableExport, ATitleTextWithoutANameShowsItsValueAlone)
{
    sheet.m_type = 31;
    sheet.setText(4, QString(), QStringLiteral("二〇二六年三月"));
    const QString path = exportSheet();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(ExportedBook(path, 1).text(QStringLiteral("A4")), QStringLiteral("二〇二六年三月"));
}

TEST_F(TableExport, EmptyValuesLeaveA2AndStillWriteA3AndA4)
{
    sheet.m_type = 1;
    sheet.setText(0, QStringLiteral("表单标题"), QString());
    sheet.setText(2, QStringLiteral("工程名称"), QString());
    sheet.setText(3, QStringLiteral("施工部位"), QString());
    sheet.setText(4, QStringLiteral("构件"), QString());
    const QString path = exportSheet();
    ASSERT_FALSE(path.isEmpty());
    const ExportedBook book(path, 1);
    EXPECT_EQ(book.text(QStringLiteral("A1")), QString());
    EXPECT_EQ(book.text(QStringLiteral("A2")), QString());
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral("施工部位："));
    EXPECT_EQ(book.text(QStringLiteral("A4")), QStringLiteral("构件："));
}

struct TypeCase {
    unsigned int type;
    const char* sheetName;
    const char* lastColumn;
    const char* pastLastColumn;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << "type " << c.type; }

class TableExportByType : public TableExport, public ::testing::WithParamInterface<TypeCase> {};

// A sheet that keeps the base fillExcel (answering 1) gets A5 to row 6.
TEST_P(TableExportByType, TemplateSheetAndLastColumnFollowTheTableType)
{
    const TypeCase& c = GetParam();
    sheet.m_type = c.type;
    const QString path = exportSheet();
    ASSERT_FALSE(path.isEmpty()) << host->messageTexts().join(u'|').toStdString();
    // The workbook holds the sheet filled alone.
    const ExportedBook book(path, 1);
    EXPECT_EQ(book.sheetNames(), QStringList{QString::fromUtf8(c.sheetName)});
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("钢筋配料单"));
    const QString last = QString::fromLatin1(c.lastColumn);
    const QString past = QString::fromLatin1(c.pastLastColumn);
    EXPECT_TRUE(book.bordered(QStringLiteral("A6")));
    EXPECT_TRUE(book.bordered(last + u'5'));
    EXPECT_TRUE(book.bordered(last + u'6'));
    EXPECT_FALSE(book.bordered(last + u'7'));
    EXPECT_FALSE(book.bordered(past + u'6'));
}

INSTANTIATE_TEST_SUITE_P(Types, TableExportByType,
                         ::testing::Values(TypeCase{1, "配料单", "K", "L"},
                                           TypeCase{2, "加工明细单", "I", "J"},
                                           TypeCase{20, "加工汇总单", "J", "K"},
                                           TypeCase{3, "钢筋用量明细表", "J", "K"},
                                           TypeCase{31, "钢筋用量汇总表", "F", "G"},
                                           TypeCase{32, "钢筋接头汇总表", "F", "G"},
                                           TypeCase{6, "钢筋进（提）货单", "G", "H"}),
                         [](const auto& info) { return std::to_string(info.param.type); });

TEST_F(TableExport, SheetTypeWithoutTemplateOrMissingTemplateShowsTheMessageAndReturns)
{
    // The optimised cutting list (type 0) has no workbook.
    sheet.m_type = 0;
    EXPECT_TRUE(exportSheet().isEmpty());
    EXPECT_EQ(host->messageTexts(), QStringList{platform::xlsx::createFailedText()});

    // The template file has gone from the data folder.
    sheet.m_type = 3;
    const QString file = platform::xlsx::templatePath(QStringLiteral("ylb.xlt"));
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    const QString moved = file + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(file, moved));
    EXPECT_TRUE(exportSheet().isEmpty());
    EXPECT_EQ(host->messageTexts(), QStringList{platform::xlsx::createFailedText()});
    ASSERT_TRUE(QFile::rename(moved, file));
    EXPECT_FALSE(exportSheet().isEmpty());
}

// A sheet of a few rows that gives a working copy, as the long sheets do:
// its workbook is filled on a worker.
class CopiedSheet : public test::DrawSheet {
public:
    explicit CopiedSheet(int rows)
    {
        for (int i = 0; i < rows; ++i)
            appendLine(new test::KeyLine(i, i));
    }

protected:
    RowCopier workerRowCopier() const override
    {
        return [](const CVes_TableBaseLine& row) -> std::unique_ptr<CVes_TableBaseLine> {
            return std::make_unique<test::KeyLine>(static_cast<const test::KeyLine&>(row));
        };
    }
};

// Saves to `path` and runs a job's steps in turn on this thread, with a
// cancel button whose flag the test sets (cancel) while the work runs.
class CancellingHost final : public test::SavingHost {
public:
    using SavingHost::SavingHost;
    bool runWithProgress(const QString&, bool, const platform::ProgressJob& job) override
    {
        while (job.take && !job.take()) {
        }
        const bool finished = job.work(cancel, [](int, int) {});
        if (!finished || cancel)
            return false;
        while (job.give && !job.give()) {
        }
        return true;
    }

    std::atomic<bool> cancel{false};
};

struct CancelWhileFillingCase {
    const char* name;
    std::size_t sheet; // the worksheet being filled when the user cancels
    int row;           // after this many of its rows
};

class CancelWhileFilling : public TableExport,
                           public ::testing::WithParamInterface<CancelWhileFillingCase> {};

// A cancel while a worksheet's rows are filled stops the fill at its next
// row: no later row and no later worksheet is filled, nothing is written,
// and the workbook saved before at that place is left as it was.
TEST_P(CancelWhileFilling, StopsAtTheNextRowAndWritesNothing)
{
    constexpr int kRows = 12;
    const CancelWhileFillingCase& c = GetParam();
    const QString path = QDir(m_temp.path()).filePath(QStringLiteral("older.xlsx"));
    {
        QFile older(path);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("the workbook of last week");
    }
    CopiedSheet table(kRows);
    CancellingHost user(path);
    int filled[2] = {0, 0};
    const auto fill = [&](std::size_t index) {
        return [&, index](CVes_TableBase& copy, platform::xlsx::Worksheet& sheet) {
            for (int i = 0; i < int(copy.lines().size()); ++i) {
                sheet.setText(6 + i, 1, QString::number(i));
                ++filled[index];
                if (index == c.sheet && filled[index] == c.row)
                    user.cancel = true;
            }
        };
    };
    test::RecordingHost& recorder = test::RecordingHost::current();
    platform::setHost(&user);
    exportWorkbook(table, QStringLiteral("jgd.xlt"),
                   {{QStringLiteral("加工明细单"), fill(0)}, {QStringLiteral("加工汇总单"), fill(1)}}, 0,
                   QStringLiteral("加工明细单"));
    platform::setHost(&recorder);

    for (std::size_t i = 0; i < 2; ++i) {
        const int expected = i < c.sheet ? kRows : i == c.sheet ? c.row : 0;
        EXPECT_EQ(filled[i], expected) << "worksheet " << i;
    }
    EXPECT_EQ(user.messages, 0);
    EXPECT_EQ(user.opened, 0);
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("the workbook of last week"));
    EXPECT_EQ(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("older.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(
    Places, CancelWhileFilling,
    ::testing::Values(CancelWhileFillingCase{"FirstRowOfTheFirstWorksheet", 0, 1},
                      CancelWhileFillingCase{"MidwayThroughTheFirstWorksheet", 0, 5},
                      CancelWhileFillingCase{"MidwayThroughTheLastWorksheet", 1, 7},
                      CancelWhileFillingCase{"AtTheLastRowOfTheLastWorksheet", 1, 12}),
    [](const auto& info) { return std::string(info.param.name); });


#if defined(RODO_TEST_LIBC_POOL)
// A row whose working copy holds blocks between blocks the test keeps, so
// that those it frees cannot merge with their neighbours; as the copies
// go, every `kEvery`th reads how many freed blocks wait unsorted.
class ScatteredCopy : public test::KeyLine {
public:
    static constexpr int kBlocks = 8;
    static constexpr int kEvery = 500;

    static inline test::UnsortedBlocks* unsorted = nullptr;
    static inline std::vector<void*>* kept = nullptr;
    static inline std::atomic<int> freed{0};
    static inline std::atomic<long long> mostUnsorted{0};

    explicit ScatteredCopy(const test::KeyLine& row) : test::KeyLine(row)
    {
        for (int i = 0; i < kBlocks; ++i) {
            m_blocks[i] = std::malloc(std::size_t(200 + i * 24));
            kept->push_back(std::malloc(std::size_t(200 + i * 24)));
        }
    }
    ~ScatteredCopy() override
    {
        for (void* block : m_blocks)
            std::free(block);
        if (++freed % kEvery == 0 && unsorted)
            mostUnsorted = std::max(mostUnsorted.load(), unsorted->count());
    }

private:
    void* m_blocks[kBlocks] = {};
};

class ScatteredSheet : public test::DrawSheet {
public:
    explicit ScatteredSheet(int rows)
    {
        for (int i = 0; i < rows; ++i)
            appendLine(new test::KeyLine(i, i));
    }

protected:
    RowCopier workerRowCopier() const override
    {
        return [](const CVes_TableBaseLine& row) -> std::unique_ptr<CVes_TableBaseLine> {
            return std::make_unique<ScatteredCopy>(static_cast<const test::KeyLine&>(row));
        };
    }
};
#endif

// The worker's copy of a long sheet goes with the worker once the
// workbook is filled, a few rows at a time, each few rows' blocks sorted
// into the pool before the next: a request of the window's meanwhile never
// finds more than a few rows' blocks to sort. Freed at once, every row's
// waited unsorted until some request sorted them.
TEST(TableExportMemory, TheWorkersCopyGoesWithFewBlocksUnsortedAtAnyTime)
{
    test::runInAChildWithTheProgramsAllocator(
        "TableExportMemoryInChild.TheWorkersCopyGoesWithFewBlocksUnsortedAtAnyTime");
}

TEST(TableExportMemoryInChild, TheWorkersCopyGoesWithFewBlocksUnsortedAtAnyTime)
{
#if !defined(RODO_TEST_LIBC_POOL)
    GTEST_SKIP() << "the C library's pool only";
#else
    if (!test::inAChildWithTheProgramsAllocator())
        GTEST_SKIP() << "run by TableExportMemory.TheWorkersCopyGoesWithFewBlocksUnsortedAtAnyTime";
    if (!test::canReadWorkbooks())
        GTEST_SKIP() << "unzip is not installed";
    constexpr int kRows = 20000;
    test::ExportFolder temp;
    ScatteredSheet table(kRows);
    test::UnsortedBlocks unsorted;
    std::vector<void*> kept;
    kept.reserve(std::size_t(kRows) * ScatteredCopy::kBlocks);
    ScatteredCopy::kept = &kept;
    ScatteredCopy::freed = 0;
    ScatteredCopy::mostUnsorted = 0;
    int filled = 0;
    test::SavingHost user(QDir(temp.path()).filePath(QStringLiteral("一层柱.xlsx")));
    test::RecordingHost& recorder = test::RecordingHost::current();
    platform::setHost(&user);
    exportWorkbook(table, QStringLiteral("jgd.xlt"),
                   {{QStringLiteral("加工明细单"),
                     [&](CVes_TableBase& copy, platform::xlsx::Worksheet& sheet) {
                         filled = int(copy.lines().size());
                         sheet.setText(6, 1, QString::number(filled));
                         // The copy's rows are read from here on as they go.
                         ScatteredCopy::unsorted = &unsorted;
                     }}},
                   0, QStringLiteral("加工明细单"));
    platform::setHost(&recorder);
    ScatteredCopy::unsorted = nullptr;
    for (void* block : kept)
        std::free(block);
    EXPECT_EQ(filled, kRows);
    EXPECT_EQ(ScatteredCopy::freed, kRows);
    EXPECT_EQ(user.opened, 1);
    RecordProperty("mostUnsorted", std::to_string(ScatteredCopy::mostUnsorted.load()));
    // A few rows' blocks at most.
    EXPECT_LT(ScatteredCopy::mostUnsorted, 2000);
#endif
}

} // namespace
