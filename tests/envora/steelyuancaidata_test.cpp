/*
 * Tests the raw stock library CVes_SteelYuanCaiDataLib along its two storage paths: an XML file
 * handled by readFile and writeFile, and a binary block that Serialize stores or loads depending
 * on the platform::Archive it is given. A file with any bad record is refused as a whole, with a
 * reason naming the line, and the library keeps what it held. getYuanCai matches diameter, grade
 * and type exactly and gives the first match in order. The library owns deep copies of its
 * records, and each record keeps its length in millimetres, negative lengths being accepted only
 * from -1 to -1000.
 */
#include "envora/steelyuancaidata.h"

#include "tests/support/fixtures.h"

#include "platform/archive.h"
#include "platform/folders.h"
#include "platform/savefile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

QString fixturePath(const char* name)
{
    // RODO_FIXTURES_DIR must expand to a string literal, since it is joined to "/" by literal
    // concatenation at compile time.
    return QStringLiteral(RODO_FIXTURES_DIR "/") + QLatin1String(name);
}

TEST(YuanCaiFile, ReadsChineseNamesAndTheRulesOfTheFile)
{
    CVes_SteelYuanCaiDataLib lib;
    ASSERT_TRUE(lib.readFile(fixturePath("kucun_chinese.xml")));
    ASSERT_EQ(lib.count(), 4);

    const CVes_SteelYuanCaiData* coil = lib.at(0);
    EXPECT_EQ(coil->name, QStringLiteral("盘圆（首钢）"));
    EXPECT_EQ(coil->DN, 6.5f);
    EXPECT_EQ(coil->grade, 1);
    // Lengths are in millimetres, so -1000 reads back from lengthMetres as -1.0.
    EXPECT_EQ(coil->length, -1000);
    EXPECT_FLOAT_EQ(coil->price, 4350.5f);
    EXPECT_DOUBLE_EQ(coil->lengthMetres(), -1.0);

    EXPECT_EQ(lib.at(1)->name, QStringLiteral("环氧涂层直条"));
    EXPECT_EQ(lib.at(1)->steelType, 1);
    // Without LENGTH a stock bar is 12 m long; without NAME it has none.
    EXPECT_EQ(lib.at(2)->length, 12000);
    EXPECT_TRUE(lib.at(2)->name.isEmpty());
    // at() gives null for any index outside 0 to count()-1; 4 equals the count here.
    EXPECT_EQ(lib.at(4), nullptr);
    EXPECT_EQ(lib.at(-1), nullptr);
}

TEST(YuanCaiFile, ReadsAFileWrittenInGbk)
{
    CVes_SteelYuanCaiDataLib lib;
    ASSERT_TRUE(lib.readFile(fixturePath("kucun_gbk.xml")));
    ASSERT_EQ(lib.count(), 1);
    // The GBK fixture holds one record whose name must decode to the same characters a UTF-8 file
    // would give.
    EXPECT_EQ(lib.at(0)->name, QStringLiteral("盘螺"));
}

// A failed load keeps what the library held, as every other reader does;
// a new library stays empty.
TEST(YuanCaiFile, MissingOrDamagedFileLeavesTheLibraryAsItWas)
{
    // Each test writes into its own temporary directory, removed when dir goes out of scope.
    QTemporaryDir dir;
    CVes_SteelYuanCaiDataLib fresh;
    // A file that does not exist is a failure, not an empty success.
    EXPECT_FALSE(fresh.readFile(dir.filePath(QStringLiteral("KUCUN.xml"))));
    EXPECT_EQ(fresh.count(), 0);

    QByteArray text;
    ASSERT_TRUE(platform::readFile(fixturePath("kucun_chinese.xml"), &text));
    const QString cut = dir.filePath(QStringLiteral("cut.xml"));
    // Keeping only the first half of a valid file yields an unterminated document.
    ASSERT_TRUE(platform::saveFile(cut, text.left(text.size() / 2)));
    // A well-formed document whose root is not STEELYUANCAI.
    const QString other = dir.filePath(QStringLiteral("other.xml"));
    ASSERT_TRUE(platform::saveFile(other, "<LIBRARY><STEEL DN=\"8\"/></LIBRARY>"));
    // A size no bar can have (a list holding it could not be opened again).
    const QString tooLarge = dir.filePath(QStringLiteral("large.xml"));
    // The first record is valid; the file still fails as a whole because the second is 1000.5 mm,
    // above the 1000 mm limit.
    ASSERT_TRUE(platform::saveFile(
        tooLarge, "<STEELYUANCAI><STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\"/>"
                  "<STEEL DN=\"1000.5\" TYPE=\"0\" GRADE=\"1\"/></STEELYUANCAI>"));
    const QString negative = dir.filePath(QStringLiteral("negative.xml"));
    // A diameter of -8 is below the allowed range.
    ASSERT_TRUE(platform::saveFile(negative, "<STEELYUANCAI><STEEL DN=\"-8\"/></STEELYUANCAI>"));

    CVes_SteelYuanCaiDataLib lib;
    ASSERT_TRUE(lib.readFile(fixturePath("kucun_chinese.xml")));
    const CVes_SteelYuanCaiDataLib before = lib;
    ASSERT_GT(before.count(), 0);
    // Each path is read into the same library in turn, so after every failure it must still equal
    // the copy made before.
    for (const QString& path : {dir.filePath(QStringLiteral("KUCUN.xml")), cut, other, tooLarge, negative}) {
        EXPECT_FALSE(lib.readFile(path)) << path.toStdString();
        EXPECT_TRUE(lib == before) << path.toStdString();
    }
}

// A refused file says why, and where, so that the user can mend it.
struct RefusalCase {
    const char* name;
    const char* text;
    const char* reason;
};

class YuanCaiRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(YuanCaiRefusal, SaysWhyTheFileIsRefused)
{
    const RefusalCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KUCUN.xml"));
    ASSERT_TRUE(platform::saveFile(path, QByteArray(c.text)));
    CVes_SteelYuanCaiDataLib lib;
    QString reason;
    // The optional second argument receives the reason; the library must stay empty in every case.
    EXPECT_FALSE(lib.readFile(path, &reason));
    EXPECT_EQ(reason, QString::fromUtf8(c.reason));
    EXPECT_EQ(lib.count(), 0);
}

// A blank DN is reported as 0 mm, 1e39, beyond any float, still gets the range message, and
// 2147483648, one past the largest int, is refused as not an integer.
INSTANTIATE_TEST_SUITE_P(
    Files, YuanCaiRefusal,
    ::testing::Values(
        RefusalCase{"other_root", "<LIBRARY/>", "不是原材库文件。"},
        RefusalCase{"diameter",
                    "<STEELYUANCAI>\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\"/>\n"
                    "<STEEL DN=\"1000.5\" TYPE=\"0\" GRADE=\"1\"/></STEELYUANCAI>",
                    "第3行：直径1000.5毫米不能使用：应大于0且不超过1000毫米。"},
        // Values no stock bar can have are told with their line, never used.
        RefusalCase{"zero_diameter", "<STEELYUANCAI>\n<STEEL DN=\"0\" TYPE=\"0\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：直径0毫米不能使用：应大于0且不超过1000毫米。"},
        RefusalCase{"blank_diameter", "<STEELYUANCAI>\n<STEEL DN=\"\" TYPE=\"0\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：直径0毫米不能使用：应大于0且不超过1000毫米。"},
        RefusalCase{"diameter_beyond_any_float",
                    "<STEELYUANCAI>\n<STEEL DN=\"1e39\" TYPE=\"0\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：直径1e+39毫米不能使用：应大于0且不超过1000毫米。"},
        RefusalCase{"fractional_type",
                    "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"1000.0001\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：TYPE的值“1000.0001”不是整数。"},
        RefusalCase{"blank_type", "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：没有给出TYPE。"},
        RefusalCase{"type_of_no_kind", "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"2\" GRADE=\"3\"/></STEELYUANCAI>",
                    "第2行：种类TYPE为2，只能是0（普通钢筋）或1（环氧树脂涂层钢筋）。"},
        RefusalCase{"blank_grade", "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\"/></STEELYUANCAI>",
                    "第2行：没有给出GRADE。"},
        RefusalCase{"zero_length",
                    "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"3\">\n<LENGTH>0</LENGTH></STEEL>"
                    "</STEELYUANCAI>",
                    "第2行：原材长度0毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。"},
        RefusalCase{"negative_length_not_a_coil",
                    "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"3\">\n<LENGTH>-9000</LENGTH></STEEL>"
                    "</STEELYUANCAI>",
                    "第2行：原材长度-9000毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。"},
        RefusalCase{"length_beyond_any_int",
                    "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"3\">\n<LENGTH>2147483648</LENGTH></STEEL>"
                    "</STEELYUANCAI>",
                    "第2行：LENGTH的值“2147483648”不是整数。"},
        RefusalCase{"length_beyond_any_stock_bar",
                    "<STEELYUANCAI>\n<STEEL DN=\"12\" TYPE=\"0\" GRADE=\"3\">\n<LENGTH>100001</LENGTH></STEEL>"
                    "</STEELYUANCAI>",
                    "第2行：原材长度100001毫米不能使用：直条应在1到100000毫米之间，盘条写作-1到-1000。"},
        RefusalCase{"emoji_name",
                    "<STEELYUANCAI>\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\"><NAME>\xE7\x9B\x98\xF0\x9F\x98\x80</NAME></STEEL>"
                    "</STEELYUANCAI>",
                    "第2行：名称“盘😀”含有钢筋表文件不能保存的字符。"},
        RefusalCase{"latin1_declared",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<STEELYUANCAI>\n"
                    "<STEEL DN=\"10\" TYPE=\"0\" GRADE=\"1\"><NAME>\xE7\x9B\xB4</NAME></STEEL></STEELYUANCAI>",
                    "第3行：名称“ç\xC2\x9B\xC2\xB4”含有钢筋表文件不能保存的字符。"},
        RefusalCase{"cut_short", "<STEELYUANCAI><STEEL DN=\"8\">",
                    "第1行：文件在这里中断，内容不完整。"},
        RefusalCase{"not_xml_inside", "<STEELYUANCAI>\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\"/>\n<<\x01\x02",
                    "第3行：这里的内容不是正确的XML格式。"},
        // A number the file cannot mean is not read as 0.
        RefusalCase{"hex_length",
                    "<STEELYUANCAI>\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\">\n<LENGTH>0x10</LENGTH>"
                    "</STEEL></STEELYUANCAI>",
                    "第2行：LENGTH的值“0x10”不是数字。"},
        RefusalCase{"price_with_unit",
                    "<STEELYUANCAI>\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"1\"><PRICE>4200元</PRICE></STEEL></STEELYUANCAI>",
                    "第2行：PRICE的值“4200元”不是数字。"},
        RefusalCase{"hex_grade", "<STEELYUANCAI>\n\n<STEEL DN=\"8\" TYPE=\"0\" GRADE=\"0x3\"/></STEELYUANCAI>",
                    "第3行：GRADE的值“0x3”不是数字。"},
        RefusalCase{"words_for_diameter", "<STEELYUANCAI>\n<STEEL DN=\"不是数字\"/></STEELYUANCAI>",
                    "第2行：DN的值“不是数字”不是数字。"},
        RefusalCase{"comma_diameter", "<STEELYUANCAI>\n<STEEL DN=\"8,5\"/></STEELYUANCAI>",
                    "第2行：DN的值“8,5”不是数字。"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full round trip through writeFile must give a library equal to the one written.
TEST(YuanCaiFile, WriteThenReadGivesTheSameRecords)
{
    QTemporaryDir dir;
    CVes_SteelYuanCaiDataLib lib;
    ASSERT_TRUE(lib.readFile(fixturePath("kucun_chinese.xml")));
    const QString path = dir.filePath(QStringLiteral("KUCUN.xml"));
    ASSERT_TRUE(lib.writeFile(path));
    CVes_SteelYuanCaiDataLib again;
    ASSERT_TRUE(again.readFile(path));
    EXPECT_TRUE(again == lib);
}

TEST(YuanCaiFile, ShippedLibraryIsSeededIntoTheDataFolder)
{
    CVes_SteelYuanCaiDataLib lib;
    // Needs defaultYuanCaiPath to name a readable library that holds records.
    ASSERT_TRUE(lib.readFile(envora::defaultYuanCaiPath()));
    ASSERT_GT(lib.count(), 0);
    // Same grade and type, different diameters: 8 mm is expected to be a coil with a negative
    // length, 20 mm a 12000 mm straight bar.
    const CVes_SteelYuanCaiData* coil = lib.getYuanCai(8.0f, 3, 0);
    ASSERT_NE(coil, nullptr);
    EXPECT_LT(coil->length, 0);
    EXPECT_EQ(coil->name, QStringLiteral("盘螺"));
    const CVes_SteelYuanCaiData* straight = lib.getYuanCai(20.0f, 3, 0);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->length, 12000);
    EXPECT_EQ(straight->name, QStringLiteral("直条"));
}

struct Lookup {
    float d;
    unsigned grade;
    unsigned type;
    int expectedIndex;  // -1: none
};

class YuanCaiLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(YuanCaiLookup, ExactKey)
{
    CVes_SteelYuanCaiDataLib lib;
    ASSERT_TRUE(lib.readFile(fixturePath("kucun_chinese.xml")));
    const Lookup& l = GetParam();
    const CVes_SteelYuanCaiData* found = lib.getYuanCai(l.d, l.grade, l.type);
    // Compared by pointer: the lookup must return the very record at() gives, not a copy.
    EXPECT_EQ(found, l.expectedIndex < 0 ? nullptr : lib.at(l.expectedIndex));
}

// Keys must match exactly: 20.000002f, the float just above 20, finds nothing, as do grade 4, type
// 2, unsigned(-1) and diameter 0; where two records match 20 mm, grade 3, type 0, the first in
// file order, index 2, is returned.
INSTANTIATE_TEST_SUITE_P(Envora, YuanCaiLookup,
                         ::testing::Values(Lookup{20.0f, 3, 0, 2},  // the first of two
                                           Lookup{20.0f, 3, 1, 1}, Lookup{6.5f, 1, 0, 0},
                                           Lookup{20.000002f, 3, 0, -1}, Lookup{20.0f, 4, 0, -1},
                                           Lookup{20.0f, 3, 2, -1}, Lookup{6.5f, unsigned(-1), 0, -1},
                                           Lookup{0.0f, 3, 0, -1}));

// Built in code so the block tests depend on no file; the straight bar keeps the default length
// and type.
CVes_SteelYuanCaiDataLib twoRecords()
{
    CVes_SteelYuanCaiDataLib lib;
    CVes_SteelYuanCaiData straight;
    straight.DN = 20.0f;
    straight.grade = 3;
    straight.price = 4000.0f;
    straight.name = QStringLiteral("直条");
    lib.append(straight);
    CVes_SteelYuanCaiData coil;
    coil.DN = 6.5f;
    coil.steelType = 1;
    coil.grade = 1;
    coil.length = -1;
    lib.append(coil);
    return lib;
}

// schema 1, count 2, then per record DN, type, grade, length, price, note.
const QByteArray kTwoRecords = test::hex(
    "01 00 00 00  02 00 00 00"
    "00 00 A0 41  00 00 00 00  03 00 00 00  E0 2E 00 00  00 00 7A 45  04 D6 B1 CC F5"
    "00 00 D0 40  01 00 00 00  01 00 00 00  FF FF FF FF  00 00 00 00  00");

TEST(YuanCaiBlock, StoresTheLayoutByteForByte)
{
    CVes_SteelYuanCaiDataLib lib = twoRecords();
    platform::Archive out;
    lib.Serialize(out);
    // Compared as hex text so a mismatch prints readable bytes.
    EXPECT_EQ(test::toHex(out.data()), test::toHex(kTwoRecords));
}

TEST(YuanCaiBlock, StoreLoadStoreIsIdentical)
{
    platform::Archive in(kTwoRecords);
    CVes_SteelYuanCaiDataLib lib;
    lib.Serialize(in);
    // The load must consume the whole block, leaving no trailing bytes.
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(lib == twoRecords());
    EXPECT_EQ(lib.at(0)->name, QStringLiteral("直条"));

    platform::Archive out;
    lib.Serialize(out);
    EXPECT_EQ(out.data(), kTwoRecords);

    platform::Archive emptyOut;
    CVes_SteelYuanCaiDataLib empty;
    empty.Serialize(emptyOut);
    // An empty library still writes the schema word and a zero count.
    EXPECT_EQ(emptyOut.data(), test::hex("01 00 00 00 00 00 00 00"));
}

struct BadBlock {
    const char* what;
    QByteArray bytes;
    bool schema;  // a SchemaError rather than an ArchiveError
};

class YuanCaiBadBlock : public ::testing::TestWithParam<BadBlock> {};

TEST_P(YuanCaiBadBlock, ThrowsAndKeepsTheRecords)
{
    const BadBlock& b = GetParam();
    CVes_SteelYuanCaiDataLib lib = twoRecords();
    platform::Archive in(b.bytes);
    // The two schema cases must raise SchemaError with code -100; the truncated and bad-count
    // cases raise ArchiveError instead.
    if (b.schema) {
        try {
            lib.Serialize(in);
            ADD_FAILURE() << "no schema error";
        } catch (const platform::SchemaError& e) {
            EXPECT_EQ(e.code(), -100);
        }
    } else {
        EXPECT_THROW(lib.Serialize(in), platform::ArchiveError) << b.what;
    }
    // A failed load of either kind must leave the two records already held untouched.
    EXPECT_TRUE(lib == twoRecords());
}

INSTANTIATE_TEST_SUITE_P(
    Envora, YuanCaiBadBlock,
    ::testing::Values(BadBlock{"schema 2", test::hex("02 00 00 00 00 00 00 00"), true},
                      BadBlock{"schema 0", test::hex("00 00 00 00 00 00 00 00"), true},
                      BadBlock{"cut in a record", kTwoRecords.left(kTwoRecords.size() - 3), false},
                      BadBlock{"no count", test::hex("01 00 00 00"), false},
                      BadBlock{"negative count", test::hex("01 00 00 00 FF FF FF FF"), false},
                      BadBlock{"count beyond the bytes", test::hex("01 00 00 00 00 00 10 00 00"), false}));

// A record's diameter in the table files' block: 0 up to the largest a bar
// may hold, nothing else (a list holding it could not be opened again).
struct BlockDiameter {
    const char* name;
    float diameter;
    bool read;
};

class YuanCaiBlockDiameter : public ::testing::TestWithParam<BlockDiameter> {};

TEST_P(YuanCaiBlockDiameter, IsReadOnlyWithinTheRangeOfBars)
{
    CVes_SteelYuanCaiDataLib one;
    CVes_SteelYuanCaiData record;
    record.DN = GetParam().diameter;
    one.append(record);
    platform::Archive out;
    one.Serialize(out);
    // The bytes come from storing, so only the loader decides which diameters it takes.
    platform::Archive in(out.data());
    CVes_SteelYuanCaiDataLib lib = twoRecords();
    if (GetParam().read) {
        // On success the loaded block replaces the two records rather than adding to them.
        lib.Serialize(in);
        EXPECT_TRUE(lib == one);
    } else {
        EXPECT_THROW(lib.Serialize(in), platform::ArchiveError);
        EXPECT_TRUE(lib == twoRecords());
    }
}

// Accepted range is 0 to 1000 inclusive; the float just above 1000, 2000, -6 and NaN are all
// refused, NaN failing every comparison.
INSTANTIATE_TEST_SUITE_P(
    Edges, YuanCaiBlockDiameter,
    ::testing::Values(BlockDiameter{"Zero", 0.0f, true}, BlockDiameter{"Largest", 1000.0f, true},
                      BlockDiameter{"JustAbove", std::nextafter(1000.0f, 2000.0f), false},
                      BlockDiameter{"TwoThousand", 2000.0f, false},
                      BlockDiameter{"Negative", -6.0f, false},
                      BlockDiameter{"NotANumber", std::nanf(""), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YuanCaiLibrary, CopiesAreDeepAndAppendedRecordsOwned)
{
    CVes_SteelYuanCaiDataLib lib = twoRecords();
    CVes_SteelYuanCaiDataLib copy(lib);
    // Changing the copy's record leaves the original at 4000, showing the copy holds records of
    // its own.
    copy.at(0)->price = 1.0f;
    EXPECT_FLOAT_EQ(lib.at(0)->price, 4000.0f);

    CVes_SteelYuanCaiData extra;
    extra.DN = 25.0f;
    // append stores its own copy and returns a pointer to it.
    CVes_SteelYuanCaiData* added = lib.append(extra);
    extra.DN = 28.0f;  // the library holds its own copy
    EXPECT_EQ(added->DN, 25.0f);
    // The lookup finds that same pointer; grade 0 and type 0 match the fields left unset on extra.
    EXPECT_EQ(lib.getYuanCai(25.0f, 0, 0), added);

    copy = lib;
    EXPECT_TRUE(copy == lib);
    lib.removeAt(0);
    EXPECT_EQ(lib.count(), 2);
    EXPECT_EQ(copy.count(), 3);
    lib.removeAt(7);
    lib.removeAll();
    EXPECT_EQ(lib.count(), 0);
}

TEST(YuanCaiRecord, LengthInMetres)
{
    CVes_SteelYuanCaiData r;
    // A new record defaults to 12000 mm, hence 12.0.
    EXPECT_DOUBLE_EQ(r.lengthMetres(), 12.0);
    // setLengthMetres scales by 1000: 9 gives 9000, -1 gives -1000, 7.5 gives 7500.
    r.setLengthMetres(9);
    EXPECT_EQ(r.length, 9000);
    r.setLengthMetres(-1);
    EXPECT_EQ(r.length, -1000);
    r.setLengthMetres(7.5);
    EXPECT_EQ(r.length, 7500);
    // A result beyond int range is clamped to INT_MAX, and NaN, which has no integer value, also
    // gives INT_MAX.
    r.setLengthMetres(1e300);
    EXPECT_EQ(r.length, std::numeric_limits<int>::max());
    r.setLengthMetres(std::nan(""));
    EXPECT_EQ(r.length, std::numeric_limits<int>::max());
}

} // namespace
