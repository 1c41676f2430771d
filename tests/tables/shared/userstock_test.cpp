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
                      CVes_SteelYuanCaiData::kDefaultLength}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
