// The user's raw-stock file as every sheet that prices or cuts a size reads
// it: a missing, empty or damaged file gives no records and no message (the
// program tells of a damaged one when a document opens), and a size the
// list's own library lacks then gets the unpriced 12 m record.

#include "tables/shared/userstock.h"

#include "platform/folders.h"
#include "tables/shared/sumhelpers.h"
#include "tests/support/datafolder.h"
#include "tests/support/recordinghost.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

const char kOneSize[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<STEELYUANCAI>
  <STEEL DN="25" TYPE="0" GRADE="3">
    <NAME>直条</NAME>
    <PRICE>4100</PRICE>
    <LENGTH>9000</LENGTH>
  </STEEL>
</STEELYUANCAI>
)";

struct StockFileCase {
    const char* name;
    std::optional<QByteArray> file; // none: no file at all
    int records;
    float price; // of the 25 mm grade-3 size a summary takes
    int length;
};

void PrintTo(const StockFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class UserStockFile : public ::testing::TestWithParam<StockFileCase> {
protected:
    test::FreshDataFolder folder;
    test::HostScope host;
};

TEST_P(UserStockFile, GivesItsRecordsOrNoneWithoutAWord)
{
    const StockFileCase& c = GetParam();
    // The folder is prepared (its shipped files copied in) before the file
    // is taken away or replaced, as it is by the time a sheet is made.
    const QString path = platform::dataFolder() + QStringLiteral("KUCUN.xml");
    ASSERT_EQ(platform::dataFolder(), folder.path());
    QFile::remove(path);
    if (c.file) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*c.file);
    }
    EXPECT_EQ(barsum::userStockFile().count(), c.records);

    SumLengthItems sizes;
    CVes_SumLengthItem size;
    size.grade = 3;
    size.diameter = 25.0f;
    size.length = 10.0;
    sizes.push_back(size);
    CVes_SteelYuanCaiDataLib own;
    int visits = 0;
    barsum::forEachSize(sizes, 1, own,
                        [&](const CVes_SumLengthItem&, int, const CVes_SteelYuanCaiData& stock) {
                            ++visits;
                            EXPECT_EQ(stock.price, c.price);
                            EXPECT_EQ(stock.length, c.length);
                        });
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(own.count(), 1) << "the size's record is kept in the list's own library";
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserStockFile,
    ::testing::Values(
        StockFileCase{"normal", QByteArray(kOneSize), 1, 4100.0f, 9000},
        StockFileCase{"missing", std::nullopt, 0, 0.0f, CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"empty", QByteArray(), 0, 0.0f, CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"cutShort", QByteArray(kOneSize).left(120), 0, 0.0f,
                      CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"notStock", QByteArray("<BARS><STEEL DN=\"25\" GRADE=\"3\"/></BARS>"), 0, 0.0f,
                      CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"diameterBeyondAnyBar",
                      QByteArray(kOneSize).replace("DN=\"25\"", "DN=\"1e30\""), 0, 0.0f,
                      CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"gradeTheProgramLacks",
                      QByteArray(kOneSize).replace("GRADE=\"3\"", "GRADE=\"99\""), 0, 0.0f,
                      CVes_SteelYuanCaiData::kDefaultLength},
        StockFileCase{"lengthZero",
                      QByteArray(kOneSize).replace("<LENGTH>9000", "<LENGTH>0"), 0, 0.0f,
                      CVes_SteelYuanCaiData::kDefaultLength}),
    [](const auto& info) { return std::string(info.param.name); });

// The file as it is at each call: rewritten between two sheets (a new price
// of the same width, so that its size stays the same; damaged; made sound
// again), each call gives what the file holds then.
TEST(UserStockFileRewritten, EachCallGivesTheFileAsItIsThen)
{
    test::FreshDataFolder folder;
    test::HostScope host;
    const QString path = platform::dataFolder() + QStringLiteral("KUCUN.xml");
    const QByteArray repriced = QByteArray(kOneSize).replace("<PRICE>4100", "<PRICE>4200");
    struct Step {
        QByteArray file;
        int records;
        float price;
    };
    const Step steps[] = {
        {QByteArray(kOneSize), 1, 4100.0f},
        {repriced, 1, 4200.0f},
        {QByteArray(kOneSize), 1, 4100.0f},
        {QByteArray(kOneSize).left(120), 0, 0.0f},
        {repriced, 1, 4200.0f},
        {repriced, 1, 4200.0f},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(s.file);
        out.close();
        const CVes_SteelYuanCaiDataLib stock = barsum::userStockFile();
        ASSERT_EQ(stock.count(), s.records);
        if (s.records) {
            EXPECT_EQ(stock.at(0)->price, s.price);
        }
    }
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

// What the program tells of a file that cannot be used: the record's line
// and what is wrong with it, the grades being those the program knows.
struct StockCheckCase {
    const char* name;
    const char* from;
    const char* to;
    const char* reason; // empty: the file is used
};

void PrintTo(const StockCheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class UserStockCheck : public ::testing::TestWithParam<StockCheckCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(UserStockCheck, NamesTheLineOfARecordNoStockBarCanBe)
{
    const StockCheckCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral("KUCUN.xml"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray text(kOneSize);
    if (*c.from)
        text.replace(c.from, c.to);
    out.write(text);
    out.close();
    CVes_SteelYuanCaiDataLib lib;
    QString reason;
    const bool used = barsum::readUserStock(path, &lib, &reason);
    EXPECT_EQ(used, *c.reason == 0);
    EXPECT_EQ(reason, QString::fromUtf8(c.reason));
    EXPECT_EQ(lib.count(), used ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, UserStockCheck,
    ::testing::Values(
        StockCheckCase{"sound", "", "", ""},
        StockCheckCase{"epoxyCoated", "TYPE=\"0\"", "TYPE=\"1\"", ""},
        StockCheckCase{"coil", "<LENGTH>9000", "<LENGTH>-1000", ""},
        StockCheckCase{"coilMarkedByTheLeastLength", "<LENGTH>9000", "<LENGTH>-1", ""},
        StockCheckCase{"negativeLengthOfAStockBar", "<LENGTH>9000", "<LENGTH>-9000",
                       "第3行：原材长度-9000毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。"},
        StockCheckCase{"gradeOutOfRange", "GRADE=\"3\"", "GRADE=\"99\"",
                       "第3行：级别GRADE为99，不是程序中的钢筋级别。"},
        // A grade no bar may be given that a list's file may still carry.
        StockCheckCase{"gradeAFileMayCarry", "GRADE=\"3\"", "GRADE=\"32\"", ""},
        StockCheckCase{"gradeZero", "GRADE=\"3\"", "GRADE=\"0\"",
                       "第3行：级别GRADE为0，不是程序中的钢筋级别。"},
        StockCheckCase{"negativeGrade", "GRADE=\"3\"", "GRADE=\"-3\"",
                       "第3行：级别GRADE为-3，不是程序中的钢筋级别。"},
        StockCheckCase{"lengthZero", "<LENGTH>9000", "<LENGTH>0",
                       "第3行：原材长度0毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
