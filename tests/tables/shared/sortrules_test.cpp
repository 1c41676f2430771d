// The sort rules: defaults, the stored record laid out by hand for every
// version the reader takes, the rules file and the loss rule.

#include "tables/shared/sortrules.h"

#include "core/geometry/datafolder.h"
#include "platform/archive.h"
#include "platform/folders.h"
#include "platform/savefile.h"
#include "tests/core/model/barcore_bytes.h"
#include "tests/support/fixtures.h"
#include "tests/support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

using test::Bytes;

// One stored field: its row number in the record, how it is written with a
// value that marks it, and how to read it back.
struct Field {
    int id;
    std::function<void(Bytes&)> write;
    std::function<bool(const CVes_SortRules&)> fromFile;  // holds the marked value
    std::function<bool(const CVes_SortRules&)> untouched; // still holds the default
};

// Builds the 25 fields 2 to 26 of a version-9 record. The version test relies on each marked value
// differing from the default, so that a field that was read can be told from one left untouched.
std::vector<Field> fields()
{
    // The defaults are taken once, from a default-constructed object. Each lambda copies its
    // member pointer and values, so nothing returned refers to d after fields() returns.
    const CVes_SortRules d;
    // There is one builder per stored type. The member pointer lets the same lambda set up any int
    // member, and `before` is read here, when the field is built.
    auto intField = [&d](int id, int CVes_SortRules::*member, int marked) {
        const int before = d.*member;
        return Field{id, [marked](Bytes& b) { b.i32(marked); },
                     [member, marked](const CVes_SortRules& r) { return r.*member == marked; },
                     [member, before](const CVes_SortRules& r) { return r.*member == before; }};
    };
    auto floatField = [&d](int id, float CVes_SortRules::*member, float marked) {
        const float before = d.*member;
        return Field{id, [marked](Bytes& b) { b.f32(marked); },
                     [member, marked](const CVes_SortRules& r) { return r.*member == marked; },
                     [member, before](const CVes_SortRules& r) { return r.*member == before; }};
    };
    auto doubleField = [&d](int id, double CVes_SortRules::*member, double marked) {
        const double before = d.*member;
        return Field{id, [marked](Bytes& b) { b.f64(marked); },
                     [member, marked](const CVes_SortRules& r) { return r.*member == marked; },
                     [member, before](const CVes_SortRules& r) { return r.*member == before; }};
    };
    // The listing follows the version-9 storage order. Field 25, the state style, is unsigned, so
    // it is written as u32 and has no typed builder.
    return {
        intField(2, &CVes_SortRules::m_dnOrder, 101),
        intField(3, &CVes_SortRules::m_lenOrder, 102),
        intField(4, &CVes_SortRules::m_sortZheshu, 103),
        intField(5, &CVes_SortRules::m_mergeSame, 104),
        intField(6, &CVes_SortRules::m_sumByDnClass, 105),
        floatField(7, &CVes_SortRules::m_wireDN, 16.5f),
        intField(8, &CVes_SortRules::m_showLoss, 107),
        intField(9, &CVes_SortRules::m_calcLossBar, 108),
        intField(10, &CVes_SortRules::m_calcLossWire, 109),
        doubleField(11, &CVes_SortRules::m_lossBar, 3.25),
        doubleField(12, &CVes_SortRules::m_lossWire, 4.75),
        intField(13, &CVes_SortRules::m_lossPlace, 112),
        intField(14, &CVes_SortRules::m_sumByGrade, 113),
        intField(15, &CVes_SortRules::m_autoPrice, 114),
        intField(16, &CVes_SortRules::m_calcStirrupFee, 115),
        floatField(17, &CVes_SortRules::m_stirrupFee, 0.75f),
        intField(18, &CVes_SortRules::m_autoStirrupCount, 117),
        intField(19, &CVes_SortRules::m_stirrupCount, 118),
        intField(20, &CVes_SortRules::m_sumInEleType, 119),
        intField(21, &CVes_SortRules::m_showZeroNum, 120),
        intField(22, &CVes_SortRules::m_autoMidConnect, 121),
        intField(23, &CVes_SortRules::m_reverseSleeve, 122),
        floatField(24, &CVes_SortRules::m_guigeDN, 22.0f),
        Field{25, [](Bytes& b) { b.u32(3); },
              [](const CVes_SortRules& r) { return r.m_dnStateStyle == 3u; },
              [](const CVes_SortRules& r) { return r.m_dnStateStyle == 0u; }},
        intField(26, &CVes_SortRules::m_guibingShow, 125),
    };
}

// Linear search by id. An id that a version lists but fields() lacks throws logic_error, which
// fails the test.
const Field& field(const std::vector<Field>& all, int id)
{
    for (const Field& f : all)
        if (f.id == id)
            return f;
    throw std::logic_error("no such field");
}

// The fields each version reads, in their order.
std::vector<int> fieldsOfVersion(int version)
{
    // Example: version 6 gives 2, 3, 5 to 20, 21, 22, 23, which is 21 fields.
    std::vector<int> v;
    auto range = [&v](int from, int to) {
        for (int i = from; i <= to; ++i)
            v.push_back(i);
    };
    // Versions 1 to 3 and 9 are spelled out. Versions 4 to 8, and any other number, take the
    // shared path below, so this function never rejects a version itself.
    switch (version) {
    case 1: v = {2, 5, 7}; range(9, 20); return v;
    case 2: v = {2, 5, 6, 7}; range(9, 20); return v;
    case 3: v = {2, 5, 6, 7}; range(8, 20); return v;
    // Version 9 is the only version that reads field 4.
    case 9: range(2, 26); return v;
    default: break;
    }
    // From version 4 on, the list starts 2, 3 and skips 4, so version 8 lacks only field 4
    // compared with version 9.
    v = {2, 3};
    range(5, 20);
    if (version >= 5) v.push_back(21);
    if (version >= 6) { v.push_back(22); v.push_back(23); }
    if (version >= 7) { v.push_back(24); v.push_back(25); }
    if (version >= 8) v.push_back(26);
    return v;
}

class SortRulesVersion : public testing::TestWithParam<int> {};

TEST_P(SortRulesVersion, ReadsExactlyTheFieldsOfItsVersion)
{
    const int version = GetParam();
    const std::vector<Field> all = fields();
    const std::vector<int> order = fieldsOfVersion(version);
    Bytes b;
    // The record is the version as i32, followed by each field's marked value in that version's
    // order, and nothing else.
    b.i32(version);
    for (int id : order)
        field(all, id).write(b);

    CVes_SortRules rules;
    // Grade and state are set to non-default values before reading. The checks at the end show
    // Serialize leaves both alone, because neither is stored.
    rules.setSortGrade(5);
    rules.setState(2);
    platform::Archive ar(b);
    rules.Serialize(ar);
    // atEnd proves the reader took every byte written; a reader that took one field fewer would
    // leave bytes over.
    EXPECT_TRUE(ar.atEnd());

    // Fields outside this set must still hold their defaults, so a reader that took a field its
    // version lacks fails here.
    const std::set<int> read(order.begin(), order.end());
    for (const Field& f : all) {
        if (read.count(f.id))
            EXPECT_TRUE(f.fromFile(rules)) << "field " << f.id << " not read";
        else
            EXPECT_TRUE(f.untouched(rules)) << "field " << f.id << " changed";
    }
    // Never in the file.
    EXPECT_EQ(rules.m_sortGrade, 5u);
    EXPECT_EQ(rules.m_state, 2u);
}

// Range's end is exclusive, so versions 1 through 9 run.
INSTANTIATE_TEST_SUITE_P(Versions, SortRulesVersion, testing::Range(1, 10));

TEST(SortRules, NewRulesHoldTheDefaults)
{
    const CVes_SortRules r;
    EXPECT_EQ(r.m_state, 7u);
    // Every grade shown, grade 5 (0x40) included.
    EXPECT_EQ(r.m_sortGrade, 127u);
    // 127 is 0x7F, so bit 0x40 is set and the grade-5 check answers 1.
    EXPECT_EQ(r.isSortGrade5(), 1);
    EXPECT_EQ(r.m_dnOrder, 0);
    EXPECT_EQ(r.m_lenOrder, 3);
    EXPECT_EQ(r.m_guibingShow, 2);
    EXPECT_FLOAT_EQ(r.m_wireDN, 12.0f);
    EXPECT_DOUBLE_EQ(r.m_lossBar, 2.5);
    EXPECT_DOUBLE_EQ(r.m_lossWire, 2.5);
    EXPECT_FLOAT_EQ(r.m_stirrupFee, 0.1f);
    EXPECT_FLOAT_EQ(r.m_guigeDN, 10.0f);
}

TEST(SortRules, StoresVersion9AsLaidOut)
{
    // The version and 19 int fields as i32, 3 floats, 2 doubles and one u32 make 20*4 + 3*4 + 2*8
    // + 4 = 112 bytes, which kRecordBytes must equal.
    const QByteArray expected = Bytes()
        .i32(9).i32(0).i32(3).i32(0).i32(0).i32(1).f32(12.0f).i32(1).i32(1).i32(1)
        .f64(2.5).f64(2.5).i32(1).i32(0).i32(1).i32(0).f32(0.1f).i32(1).i32(0).i32(1)
        .i32(1).i32(1).i32(1).f32(10.0f).u32(0).i32(2);
    // Checked first, so a size mismatch is reported as such and not only as a hex difference.
    ASSERT_EQ(expected.size(), CVes_SortRules::kRecordBytes);
    CVes_SortRules rules;
    // An archive built without bytes is written to; comparing hex text lets a failure print both
    // records readably.
    platform::Archive ar;
    rules.Serialize(ar);
    EXPECT_EQ(test::toHex(ar.data()), test::toHex(expected));
}

TEST(SortRules, UnknownVersionsThrowAndChangeNothing)
{
    // 0 and -1 lie below the first version and 10 above the last. Each must throw SchemaError with
    // code -100.
    for (int version : {0, -1, 10}) {
        CVes_SortRules rules;
        rules.m_dnOrder = 1;
        // The i32(0) after the version would set m_dnOrder back to 0 if the reader went past the
        // version, which the check below would catch.
        platform::Archive ar(Bytes().i32(version).i32(0));
        try {
            rules.Serialize(ar);
            ADD_FAILURE() << "version " << version << " was read";
        } catch (const platform::SchemaError& e) {
            EXPECT_EQ(e.code(), -100);
        }
        EXPECT_EQ(rules.m_dnOrder, 1);
    }
}

TEST(SortRules, ShortRecordChangesNothing)
{
    CVes_SortRules rules;
    // This is version 9 with only three values (1, 0, 1 for fields 2 to 4), after which the bytes
    // end and the reader throws. m_dnOrder staying 0 and m_lenOrder 3 shows values read before the
    // failure are not kept.
    platform::Archive ar(Bytes().i32(9).i32(1).i32(0).i32(1));
    EXPECT_THROW(rules.Serialize(ar), platform::ArchiveError);
    EXPECT_EQ(rules.m_dnOrder, 0);
    EXPECT_EQ(rules.m_lenOrder, 3);
}

// Rules holding a value that is no number are refused and change nothing:
// the patched number at a version-9 offset.
struct BadRuleCase {
    const char* name;
    // Byte offset in the 112-byte version-9 record: 24 is field 7, 40 and 48 are the two losses,
    // 72 is field 17 and 100 is field 24.
    qsizetype at;
    QByteArray bytes;
};
// Lets gtest name a case by its name instead of dumping the struct's bytes.
void PrintTo(const BadRuleCase& c, std::ostream* os) { *os << c.name; }

class SortRulesOutOfRange : public testing::TestWithParam<BadRuleCase> {};

TEST_P(SortRulesOutOfRange, IsRefusedAndChangesNothing)
{
    const BadRuleCase& c = GetParam();
    CVes_SortRules rules;
    // A sound version-9 record of the default rules, serialized from a copy.
    QByteArray bytes = [&] {
        platform::Archive ar;
        CVes_SortRules(rules).Serialize(ar);
        return ar.data();
    }();
    // The replacement is the same size, so the record stays 112 bytes and only the value, not the
    // length, can be refused.
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    // Set after the bytes were made, so the record holds 0 here. A reader that kept fields read
    // before the bad value would bring m_dnOrder back to 0.
    rules.m_dnOrder = 1;
    platform::Archive ar(bytes);
    EXPECT_THROW(rules.Serialize(ar), platform::ArchiveError);
    EXPECT_EQ(rules.m_dnOrder, 1);
    EXPECT_FLOAT_EQ(rules.m_wireDN, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SortRulesOutOfRange,
    testing::Values(BadRuleCase{"WireDiameterNaN", 24, Bytes().f32(std::nanf(""))},
                    BadRuleCase{"BarLossInfinite", 40, Bytes().f64(HUGE_VAL)},
                    BadRuleCase{"WireLossNegativeInfinite", 48, Bytes().f64(-HUGE_VAL)},
                    BadRuleCase{"StirrupFeeNaN", 72, Bytes().f32(std::nanf(""))},
                    BadRuleCase{"SizeDiameterInfinite", 100, Bytes().f32(HUGE_VALF)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortRules, StateBits)
{
    CVes_SortRules r;
    // State starts at 7, and clearing Gu gives 6, so Gu is the bit of value 1. Clearing it again
    // changes nothing.
    r.setStateGu(0);
    EXPECT_EQ(r.m_state, 6u);
    r.setStateGu(0);
    EXPECT_EQ(r.m_state, 6u);
    r.setStateGu(1);
    EXPECT_EQ(r.isStateGu(), 1);
    // Clearing Zhi leaves Guai set, so the two flags are separate bits.
    r.setStateZhi(0);
    EXPECT_EQ(r.isStateZhi(), 0);
    EXPECT_EQ(r.isStateGuai(), 1);
}

TEST(SortRules, LossRuleTakesTheWireRodLimitInclusive)
{
    // The default wire-rod limit is 12 mm. A diameter equal to it counts as wire rod, and 12.01
    // counts as bar.
    CVes_SortRules r;
    r.m_lossBar = 3.0;
    r.m_lossWire = 1.5;
    EXPECT_TRUE(r.isWireRod(12.0));
    EXPECT_FALSE(r.isWireRod(12.01));
    // Wire rod takes m_lossWire and bars take m_lossBar. Once a kind's calc switch is off, its
    // percent is 0.
    EXPECT_DOUBLE_EQ(r.lossPercent(12.0), 1.5);
    EXPECT_DOUBLE_EQ(r.lossPercent(12.01), 3.0);
    r.m_calcLossWire = 0;
    EXPECT_DOUBLE_EQ(r.lossPercent(8.0), 0.0);
    r.m_calcLossBar = 0;
    EXPECT_DOUBLE_EQ(r.lossPercent(25.0), 0.0);
}

class SortRulesFile : public testing::Test {
protected:
    QString path() const { return QDir(qEnvironmentVariable("RODO_HOME")).filePath(QStringLiteral("rodo-sortrules-test.rul")); }
    // Backup copies sit in the user-data folder, not beside the file, and are found by name
    // pattern.
    static QStringList keptCopies()
    {
        return QDir(platform::userDataFolder())
            .entryList({QStringLiteral("rodo-sortrules-test_损坏备份_*.rul")}, QDir::Files);
    }
    // Cleanup also runs before each test, so a file or backup left by an earlier run cannot change
    // the result.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        QFile::remove(path());
        for (const QString& kept : keptCopies())
            QFile::remove(platform::userDataFolder() + kept);
    }
};

// Saving the default rules over a file that does not read keeps that file
// in the user-data folder with the same bytes first, and tells the user
// where; a sound or missing file is written over with nothing kept.
TEST_F(SortRulesFile, AFileThatDoesNotReadIsKeptBeforeItIsWrittenOver)
{
    CVes_SortRules sound;
    // Saving default rules gives the exact bytes of one sound record, used as the base for the
    // damaged cases.
    ASSERT_TRUE(sound.saveFile(path()));
    QByteArray whole;
    ASSERT_TRUE(platform::readFile(path(), &whole));
    struct Case {
        const char* what;
        QByteArray bytes; // null: no file
        bool kept;
    };
    // Against the 112-byte sound file, half is 56 bytes and one short is 111. Four cases must keep
    // a copy; the sound and missing ones must not.
    const Case cases[] = {
        {"cut in half", whole.left(whole.size() / 2), true},
        {"one byte short", whole.left(whole.size() - 1), true},
        {"a newer program's", Bytes().i32(10).i32(0), true},
        {"text", QByteArray(500, 'x'), true},
        {"sound", whole, false},
        {"missing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file and any backups from the previous case, so each case counts only its own
        // copies.
        TearDown();
        // A null array marks the missing-file case, where no file is written.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(platform::saveFile(path(), c.bytes));
        }
        test::HostScope host;
        CVes_SortRules rules;
        rules.m_lossBar = 4.5;
        ASSERT_TRUE(rules.saveFile(path()));
        CVes_SortRules back;
        // Reading back proves the new rules reached the file, whatever was there before.
        ASSERT_TRUE(back.readFromFile(path()));
        EXPECT_DOUBLE_EQ(back.m_lossBar, 4.5) << "the rules were written";
        const QStringList kept = keptCopies();
        if (!c.kept) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(host->messages().empty());
            continue;
        }
        // There must be exactly one copy, byte for byte what was overwritten, and one message
        // whose text holds the copy's file name.
        ASSERT_EQ(kept.size(), 1);
        QByteArray keptBytes;
        ASSERT_TRUE(platform::readFile(platform::userDataFolder() + kept.front(), &keptBytes));
        EXPECT_EQ(keptBytes, c.bytes);
        ASSERT_EQ(host->messageTexts().size(), 1);
        EXPECT_TRUE(host->messageTexts().front().contains(kept.front())) << host->messageTexts().front().toStdString();
    }
}

TEST_F(SortRulesFile, SaveWritesOneRecordAndReplacesALongerFile)
{
    ASSERT_TRUE(platform::saveFile(path(), QByteArray(500, 'x')));
    CVes_SortRules rules;
    rules.m_guibingShow = 0;
    rules.m_lossBar = 3.5;
    ASSERT_TRUE(rules.saveFile(path()));
    // A 500-byte file shrinks to exactly one record, so saving replaces the old bytes and does not
    // just overwrite their start.
    EXPECT_EQ(QFileInfo(path()).size(), CVes_SortRules::kRecordBytes);

    CVes_SortRules back;
    // Grade is not stored, so a value set before reading survives it.
    back.setSortGrade(3);
    ASSERT_TRUE(back.readFromFile(path()));
    EXPECT_EQ(back.m_guibingShow, 0);
    EXPECT_DOUBLE_EQ(back.m_lossBar, 3.5);
    EXPECT_EQ(back.m_sortGrade, 3u);
}

TEST_F(SortRulesFile, MissingDamagedOrNewerFilesLeaveTheRules)
{
    CVes_SortRules rules;
    rules.m_dnOrder = 1;
    // Reading or saving with an empty path, and reading a missing file, all return false.
    EXPECT_FALSE(rules.readFromFile(QString()));
    EXPECT_FALSE(rules.readFromFile(path()));
    EXPECT_FALSE(rules.saveFile(QString()));

    // A newer program's file must not break every new table.
    ASSERT_TRUE(platform::saveFile(path(), Bytes().i32(10).i32(0)));
    EXPECT_FALSE(rules.readFromFile(path()));
    // Version 9 followed by only two values is a short record.
    ASSERT_TRUE(platform::saveFile(path(), Bytes().i32(9).i32(0).i32(2)));
    EXPECT_FALSE(rules.readFromFile(path()));
    EXPECT_EQ(rules.m_dnOrder, 1);
    EXPECT_EQ(rules.m_lenOrder, 3);
}

// What is wrong with a rules file that is not read, told in the user's
// words; the rules stay as they were.
TEST_F(SortRulesFile, AFileNotReadSaysWhy)
{
    CVes_SortRules sound;
    ASSERT_TRUE(sound.saveFile(path()));
    QByteArray whole;
    ASSERT_TRUE(platform::readFile(path(), &whole));
    // The sound file with one number put in at `at`: the wire-rod limit is
    // a float after the first five numbers, the losses doubles after it and
    // three switches.
    const auto withValue = [&](qsizetype at, auto value) {
        QByteArray bytes = whole;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        ASSERT_TRUE(platform::saveFile(path(), bytes));
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    // Five cases share the damaged-file reason: cut short, not a number, a negative loss, a huge
    // loss and a wire-rod limit of 5000. These show the reader checks ranges, not only that values
    // are finite.
    const Case cases[] = {
        {"missing", [] {}, "文件不存在。"},
        {"empty", [&] { ASSERT_TRUE(platform::saveFile(path(), QByteArray())); }, "文件是空的（0字节）。"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(path())); }, "这是一个文件夹，不是文件。"},
        {"cut in half", [&] { ASSERT_TRUE(platform::saveFile(path(), whole.left(whole.size() / 2))); },
         "文件内容不完整或已损坏，不是能读的钢筋汇总设置。"},
        {"a value that is no number", [&] { withValue(24, std::nanf("")); }, // the wire-rod limit
         "文件内容不完整或已损坏，不是能读的钢筋汇总设置。"},
        {"a negative loss", [&] { withValue(40, -2.5); }, // the bar loss
         "文件内容不完整或已损坏，不是能读的钢筋汇总设置。"},
        {"a loss of 1e39 %", [&] { withValue(48, 1e39); },
         "文件内容不完整或已损坏，不是能读的钢筋汇总设置。"},
        {"a wire-rod limit no bar has", [&] { withValue(24, 5000.0f); },
         "文件内容不完整或已损坏，不是能读的钢筋汇总设置。"},
        {"a newer program's", [&] { ASSERT_TRUE(platform::saveFile(path(), Bytes().i32(10).i32(0))); },
         "文件的版本不是本程序能读的（由更新版本的程序保存，或已损坏）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both a folder and a file are removed, because the folder case leaves a directory at the
        // path.
        QDir(path()).removeRecursively();
        QFile::remove(path());
        c.make();
        CVes_SortRules rules;
        // A non-default value that a partial read would change.
        rules.m_lossBar = 7;
        QString reason;
        EXPECT_FALSE(rules.readFromFile(path(), &reason));
        EXPECT_EQ(reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(rules.m_lossBar, 7);
    }
    // Removes the folder the last case may leave, since TearDown only calls QFile::remove.
    QDir(path()).removeRecursively();
}

TEST(SortRulesUser, UserRulesLieInTheUserDataFolder)
{
    // The user's rules file lies under the program folder given by GetRODOFilePath.
    EXPECT_EQ(CVes_SortRules::userRulesPath(), GetRODOFilePath() + "userdata/sortrule.rul");
    QFile::remove(CVes_SortRules::userRulesPath());
    CVes_SortRules rules;
    // With the file removed the read fails, and the userdata folder must exist afterwards.
    EXPECT_FALSE(rules.readUserRules());
    EXPECT_TRUE(QFileInfo(GetRODOFilePath() + "userdata").isDir());
}

} // namespace
