/*
 * Checks the program's stored settings through the envora functions: each user habit's default,
 * its change, its survival of a reload and the refusal of odd values, then the whole store's round
 * trip through XML, the copy shipped with the program, and how missing, damaged, unreadable or
 * unwritable files fall back to defaults with one message each. Every fixture starts from
 * test::DefaultSettings; test::HostScope collects the messages the code would show, and
 * envora::reloadSettings() makes the program read the file again. Threaded tests check that a
 * worker reads the current data folder's settings, leaves its message to the UI thread, and always
 * sees whole snapshots while the settings change.
 */
#include "envora/rules.h"
#include "envora/usercustom.h"

#include "tests/envora/envorafixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/recordinghost.h"
#include "tests/support/filefault.h"

#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <cctype>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using envora::Settings;

// Reads the settings file as it lies on disk; when it cannot be read the answer is empty, so a
// missing file and an empty one compare alike.
QByteArray fileBytes()
{
    QByteArray bytes;
    if (!platform::readFile(envora::settingsFilePath(), &bytes))
        return {};
    return bytes;
}

// Writes `bytes` as the settings file and makes the program read it again, so the next reader sees
// them; a failed write only returns from this helper, and the calling test goes on.
void writeSettingsFile(const QByteArray& bytes)
{
    ASSERT_TRUE(platform::saveFile(envora::settingsFilePath(), bytes));
    envora::reloadSettings();
}

// habits

struct Habit {
    const char* name;
    // The reader and writer of one habit; the writer answers whether the value was taken.
    int (*get)();
    bool (*set)(int);
    int defaultValue;
    int other;      // an allowed value that is not the default
    int odd;        // an unusual value
    int oddResult;  // what it becomes, or -100 when it is refused
};

class HabitPair : public test::DefaultSettings, public ::testing::WithParamInterface<Habit> {};

// Four steps per habit: its default, a change to `other` that must survive a reload, then `odd`,
// which is either refused, leaving value and file untouched, or taken and turned into `oddResult`.
TEST_P(HabitPair, DefaultSetRestartAndRefusal)
{
    const Habit& h = GetParam();
    EXPECT_EQ(h.get(), h.defaultValue);

    ASSERT_TRUE(h.set(h.other));
    EXPECT_EQ(h.get(), h.other);
    envora::reloadSettings();  // as a new start of the program would
    EXPECT_EQ(h.get(), h.other);

    const QByteArray before = fileBytes();
    // -100 is the value kRefused holds; it is spelled out here because kRefused is declared below
    // this test.
    if (h.oddResult == -100) {
        EXPECT_FALSE(h.set(h.odd));
        EXPECT_EQ(h.get(), h.other);
        // A refused value writes nothing: the file's bytes before and after are the same.
        EXPECT_EQ(fileBytes(), before);
    } else {
        EXPECT_TRUE(h.set(h.odd));
        EXPECT_EQ(h.get(), h.oddResult);
    }
}

// What a Habit's oddResult holds when its odd value must be refused.
constexpr int kRefused = -100;

// For example TableEditMode takes -3 and makes it 1, while EleNum refuses 0 and -2 and keeps 4 or
// 2; the name field also names each case, so each must be unique and fit a test name.
INSTANTIATE_TEST_SUITE_P(
    Envora, HabitPair,
    ::testing::Values(
        Habit{"SteelSelectMode", Info_GetUserCustomSteelSelectMode, Info_SetUserCustomSteelSelectMode, 0, 1, 7, 1},
        Habit{"TableEditMode", Info_GetUserCustomTableEditMode, Info_SetUserCustomTableEditMode, 0, 1, -3, 1},
        Habit{"GradeMode", Info_UserCustomGetGradeMode, Info_UserCustomSetGradeMode, 0, 1, 2, 1},
        Habit{"EleNum", Info_UserCustomGetEleNum, Info_UserCustomSetEleNum, 1, 4, 0, kRefused},
        Habit{"EleNumNegative", Info_UserCustomGetEleNum, Info_UserCustomSetEleNum, 1, 2, -2, kRefused},
        Habit{"MidConnectStat", Info_UserCustomMidConnectStat, Info_UserCustomSetMidConnectStat, 0, 1, 5, 1},
        Habit{"MidConnectStyle", Info_UserCustomMidConectStyle, Info_UserCustomSetMidConnectStyle, 8, 3, 9, kRefused},
        Habit{"MidConnectDingChi", Info_UserCustomMidConnectDingchi, Info_UserCustomSetMidConnectDingChi, 9000, 12000, 0, kRefused},
        Habit{"MidConnectDingChiNegative", Info_UserCustomMidConnectDingchi, Info_UserCustomSetMidConnectDingChi, 9000, 6000, -9000, kRefused},
        Habit{"GenshuJinwei", Info_UserCustomGenshuJinwei, Info_UserCustomSetGenshuJinwei, 1, 5, 10, kRefused},
        Habit{"GenshuJinweiZero", Info_UserCustomGenshuJinwei, Info_UserCustomSetGenshuJinwei, 1, 9, 0, kRefused},
        Habit{"ShowDingChi", Info_UserCustomShowDingChi, Info_UserCustomSetShowDingChi, 1, 0, 3, 1},
        Habit{"GunLun", Info_UserCustomGunLun, Info_UserCustomSetGunLun, 0, 2, 3, kRefused},
        Habit{"ShiftGunLun", Info_UserCustomShiftGunLun, Info_UserCustomSetShiftGunLun, 2, 0, -1, kRefused},
        Habit{"CtrlGunLun", Info_UserCustomCtrlGunLun, Info_UserCustomSetCtrlGunLun, 1, 2, 5, kRefused},
        Habit{"SteelRecordType", Info_UserCustomSteelRecordType, Info_UserCustomSetSteelRecordType, 0, 1, 9, 1},
        Habit{"SteelGroupShow", Info_UserCustomSteelGroupShow, Info_UserCustomSetSteelGroupShow, 0, 1, 9, 1},
        Habit{"TableBkColor", Info_UserCustomTableBkColor, Info_UserCustomSetTableBkColor, 0, 1, 2, kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

using Habits = test::DefaultSettings;

// With the default content, bits 0x01 and 0x80 are included and 0x04 and 0x20 are not; asking for
// 0 answers true only once the content is 0 itself.
TEST_F(Habits, ContentBits)
{
    // Number, grade and diameter, start, shape, count and remark.
    EXPECT_EQ(Info_UserCustomContentIsClude(0x01), 1);
    EXPECT_EQ(Info_UserCustomContentIsClude(0x04), 0);
    EXPECT_EQ(Info_UserCustomContentIsClude(0x20), 0);
    EXPECT_EQ(Info_UserCustomContentIsClude(0x80), 1);
    EXPECT_EQ(Info_UserCustomContentIsClude(0), 0);

    // Content 0 includes no bit; content 0x24 includes 0x20 but not 0x02.
    ASSERT_TRUE(Info_UserCustomSetContent(0));
    EXPECT_EQ(Info_UserCustomContentIsClude(0), 1);
    EXPECT_EQ(Info_UserCustomContentIsClude(0x01), 0);

    ASSERT_TRUE(Info_UserCustomSetContent(0x24));
    EXPECT_EQ(Info_UserCustomContentIsClude(0x20), 1);
    EXPECT_EQ(Info_UserCustomContentIsClude(0x02), 0);

    // Values above 0xFF and negative ones are refused and leave the content 0x24 as it was.
    EXPECT_FALSE(Info_UserCustomSetContent(0x100));
    EXPECT_FALSE(Info_UserCustomSetContent(-1));
    EXPECT_EQ(Info_UserCustomContentIsClude(0x20), 1);
}

TEST_F(Habits, TitleColour)
{
    // The default title background is 0x00F1E6DC; only values below 0x01000000 are taken, and a
    // refused one leaves the colour set before.
    EXPECT_EQ(Info_UserCustomGetTitleBk(), 0x00F1E6DCu);
    ASSERT_TRUE(Info_UserCustomSetTitleBk(0x00FF00FF));
    envora::reloadSettings();
    EXPECT_EQ(Info_UserCustomGetTitleBk(), 0x00FF00FFu);
    EXPECT_FALSE(Info_UserCustomSetTitleBk(0x01000000));
    EXPECT_EQ(Info_UserCustomGetTitleBk(), 0x00FF00FFu);
}

// the store

using SettingsStore = test::DefaultSettings;

// Changes at least one value in each part of Settings: the modes of both families, single cells of
// their tables, a by-diameter row removed from gu, one size's weights and grade, and three habits;
// the round-trip and restart tests use it.
Settings someChanges()
{
    Settings s = Settings::defaults();
    s.steel.calcType = 1;
    s.steel.adjustType = 2;
    s.gu.dimType = 1;
    s.gu.dataEnd = envora::dataend::kUp10;
    s.steel.bendDiameter[3] = {7.0, 6.5, 6.0};
    s.gu.straightAfterHook[1] = 11.5;
    s.steel.hookIncrement[0][2] = 80.0;  // millimetres
    s.gu.bendAdjust[2][3] = -2.29;
    s.steel.byDiameter[0].bendAdjust[3] = -7.5;
    s.gu.byDiameter.pop_back();
    s.sizes[3].weight = {0.222, 0.23, 0.232};
    s.sizes[3].grade = 3;
    s.habits.elementCount = 6;
    s.habits.content = 0x13;
    s.habits.titleBk = 0x00123456;
    return s;
}

TEST_F(SettingsStore, ChangesSurviveARestart)
{
    // The whole Settings are replaced at once; the older Info_ readers then answer from them, e.g.
    // hookIncrement[0][2] = 80 is what Info_GetWanGouZengJiaJiangYanData(180, 1) gives back.
    const Settings wanted = someChanges();
    change([&](Settings& s) { s = wanted; });
    EXPECT_EQ(*envora::settings(), wanted);
    EXPECT_EQ(Info_GetSteelLenCalType(), 1);
    EXPECT_DOUBLE_EQ(Info_GetWanGouZengJiaJiangYanData(180, 1), 80.0);

    envora::reloadSettings();
    EXPECT_EQ(*envora::settings(), wanted);
    EXPECT_EQ(Info_GetGuSteelDimType(), 1);
    // With gu.dataEnd set to kUp10, the reader is expected to round 1231 up to 1240.
    EXPECT_EQ(Info_GetSteelDataEnd(1231, 1, 1), 1240);
}

// Each data folder has settings of its own: a habit changed in one is not
// what another folder's reader gets, on this thread or a worker's, and is
// there again when the first folder is back.
TEST_F(SettingsStore, FollowTheDataFolder)
{
    // 6000 is set in the first folder; inside the block FreshDataFolder makes another folder
    // current, and on leaving the block the first is current again.
    ASSERT_TRUE(Info_UserCustomSetMidConnectDingChi(6000));
    {
        test::FreshDataFolder other;
        EXPECT_EQ(Info_UserCustomMidConnectDingchi(), Settings::defaults().habits.midConnectDingchi);
        int onWorker = 0;
        // A worker started while the other folder is current reads that folder's default too, not
        // 6000.
        std::thread([&] { onWorker = Info_UserCustomMidConnectDingchi(); }).join();
        EXPECT_EQ(onWorker, Settings::defaults().habits.midConnectDingchi);
    }
    EXPECT_EQ(Info_UserCustomMidConnectDingchi(), 6000);
}

// The defaults and someChanges both go to XML and back with nothing marked damaged or invalid and
// every value equal.
TEST_F(SettingsStore, FileFormRoundTrips)
{
    for (const Settings& s : {Settings::defaults(), someChanges()}) {
        const envora::SettingsFile read = envora::readSettingsXml(envora::toXml(s));
        EXPECT_FALSE(read.damaged);
        EXPECT_TRUE(read.invalidParts.isEmpty());
        EXPECT_EQ(read.settings, s);
    }
}

// The file installed with the program must be byte for byte what toXml writes for the defaults,
// and the defaults must pass their own check; on a mismatch the bytes wanted are printed.
TEST_F(SettingsStore, ShippedFileHoldsTheDefaults)
{
    QByteArray shipped;
    ASSERT_TRUE(platform::readFile(platform::installedDataFolder() + QLatin1String(envora::kSettingsFileName),
                                   &shipped));
    const QByteArray wanted = envora::toXml(Settings::defaults());
    EXPECT_EQ(shipped, wanted) << "data/seed/EnvoraSettings.xml must be:\n" << wanted.constData();
    EXPECT_TRUE(Settings::defaults().check().isEmpty());
}

// A named edit that updateSettings must refuse.
struct Refused {
    const char* what;
    std::function<void(Settings&)> edit;
};

class RefusedChange : public test::DefaultSettings, public ::testing::WithParamInterface<Refused> {};

// The edit is refused with an error text, and neither the settings in memory nor the file change.
TEST_P(RefusedChange, LeavesEverythingAsItWas)
{
    const QByteArray before = fileBytes();
    QString error;
    EXPECT_FALSE(envora::updateSettings(GetParam().edit, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(*envora::settings(), Settings::defaults());
    EXPECT_EQ(fileBytes(), before);
}

const double kNan = std::nan("");
const double kInf = INFINITY;

// Sizes must be non-empty, in order, each diameter once, with weights above zero and a grade other
// than 0; modes have ranges, so calcType 3, adjustType -1 and dataEnd 5 are refused.
INSTANTIATE_TEST_SUITE_P(
    Envora, RefusedChange,
    ::testing::Values(
        Refused{"zero bend diameter", [](Settings& s) { s.steel.bendDiameter[0][0] = 0; }},
        Refused{"negative bend diameter", [](Settings& s) { s.gu.bendDiameter[2][1] = -4; }},
        Refused{"bend diameter not a number", [](Settings& s) { s.steel.bendDiameter[1][2] = kNan; }},
        Refused{"negative straight length", [](Settings& s) { s.gu.straightAfterHook[1] = -10; }},
        Refused{"negative hook increment", [](Settings& s) { s.steel.hookIncrement[0][0] = -1; }},
        Refused{"infinite bend adjustment", [](Settings& s) { s.steel.bendAdjust[0][3] = kInf; }},
        Refused{"bend adjustment by diameter not a number",
                [](Settings& s) { s.gu.byDiameter[4].bendAdjust[0] = kNan; }},
        Refused{"calculation type 3", [](Settings& s) { s.steel.calcType = 3; }},
        Refused{"adjustment type -1", [](Settings& s) { s.gu.adjustType = -1; }},
        Refused{"rounding mode 5", [](Settings& s) { s.steel.dataEnd = 5; }},
        Refused{"no sizes", [](Settings& s) { s.sizes.clear(); }},
        Refused{"sizes out of order", [](Settings& s) { std::swap(s.sizes[0], s.sizes[1]); }},
        Refused{"a size twice", [](Settings& s) { s.sizes[1].d = s.sizes[0].d; }},
        Refused{"zero unit weight", [](Settings& s) { s.sizes[2].weight[0] = 0; }},
        Refused{"grade 0 as a default grade", [](Settings& s) { s.sizes[2].grade = 0; }},
        Refused{"zero stock length", [](Settings& s) { s.habits.midConnectDingchi = 0; }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_': "zero bend diameter" names the case zero_bend_diameter.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// With no file the settings are the defaults, one message names the file, and nothing is written
// back until a change.
TEST_F(SettingsStore, MissingFileGivesDefaultsAndOneMessage)
{
    test::HostScope host;
    ASSERT_TRUE(QFile::remove(envora::settingsFilePath()));
    envora::reloadSettings();
    EXPECT_EQ(*envora::settings(), Settings::defaults());
    EXPECT_EQ(Info_UserCustomGetEleNum(), 1);
    ASSERT_EQ(host->messages().size(), 1u);
    EXPECT_TRUE(host->messageTexts().front().contains(QLatin1String(envora::kSettingsFileName)));
    EXPECT_FALSE(QFile::exists(envora::settingsFilePath()));  // nothing is written until a change
}

struct Damaged {
    const char* what;
    QByteArray bytes;
    bool wholeFile;       // everything is taken from the defaults
    int elementCount;     // what the habits part gives
    const char* named;    // the part named in the message, or null for no message
};

class DamagedFile : public test::DefaultSettings, public ::testing::WithParamInterface<Damaged> {};

// Either the whole file falls back to the defaults, or only the bad part does and the rest is
// read; elementCount shows which.
TEST_P(DamagedFile, GivesDefaultsAndAMessage)
{
    const Damaged& d = GetParam();
    test::HostScope host;
    writeSettingsFile(d.bytes);
    const auto s = envora::settings();
    EXPECT_EQ(s->habits.elementCount, d.elementCount);
    // When only one part is bad, the others are kept: with "a mode out of range" the steel rules
    // are rejected while Habits still gives elementCount 3.
    if (d.wholeFile) {
        EXPECT_EQ(*s, Settings::defaults());
    }
    const QStringList messages = host->messageTexts();
    if (!d.named) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(QString::fromUtf8(d.named)))
            << messages.front().toStdString();
    }
    // Reading never rewrites the file: the damage stays for the user to see.
    EXPECT_EQ(fileBytes(), d.bytes);
}

// The defaults with elementCount 5, less their last 40 bytes; the case expects 1, not 5, so a
// cut-short file is not read in part.
QByteArray cutShort()
{
    Settings s = Settings::defaults();
    s.habits.elementCount = 5;
    const QByteArray full = envora::toXml(s);
    return full.left(full.size() - 40);
}

// Puts `attribute` on a steel Rules element beside Habits with elementCount 3, so a bad rule
// leaves the habits readable at 3.
QByteArray withSteelRule(const char* attribute)
{
    return QByteArray("<EnvoraSettings schema=\"1\"><Rules family=\"steel\" ") + attribute
        + "/><Habits elementCount=\"3\"/></EnvoraSettings>";
}

// A whole file that cannot be read names 已损坏; one bad part names that part; a part that is missing
// or unknown, as Future, brings no message. 2147483648 is one above the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Envora, DamagedFile,
    ::testing::Values(
        Damaged{"not XML", QByteArray("\x01\x02garbage", 9), true, 1, "已损坏"},
        Damaged{"empty", QByteArray(), true, 1, "已损坏"},
        Damaged{"another document", QByteArray("<Other/>"), true, 1, "已损坏"},
        Damaged{"cut short", cutShort(), true, 1, "已损坏"},
        Damaged{"a mode out of range", withSteelRule("calcType=\"7\""), false, 3, "纵筋计算规则"},
        Damaged{"a mode that is no number", withSteelRule("dataEnd=\"x\""), false, 3, "纵筋计算规则"},
        Damaged{"a table value that is no number",
                "<EnvoraSettings><Rules family=\"gu\"><Grade family=\"0\" bendDiameter=\"nan 2.5 2.5\" "
                "hookIncrement=\"1 2 3\" bendAdjust=\"1 2 3 4 5 6 7\"/></Rules>"
                "<Habits elementCount=\"2\"/></EnvoraSettings>",
                false, 2, "箍筋计算规则"},
        Damaged{"a table row too short",
                "<EnvoraSettings><Rules family=\"gu\"><StraightAfterHook values=\"5 10\"/></Rules>"
                "</EnvoraSettings>",
                false, 1, "箍筋计算规则"},
        Damaged{"a size twice",
                "<EnvoraSettings><Sizes><Size d=\"6\" weight=\"1 1 1\" grade=\"1\"/>"
                "<Size d=\"6\" weight=\"1 1 1\" grade=\"1\"/></Sizes></EnvoraSettings>",
                false, 1, "钢筋规格表"},
        Damaged{"a habit out of range", "<EnvoraSettings><Habits elementCount=\"0\"/></EnvoraSettings>",
                false, 1, "用户习惯"},
        Damaged{"a size of diameter 0",
                "<EnvoraSettings><Sizes><Size d=\"0\" weight=\"1 1 1\" grade=\"1\"/></Sizes>"
                "<Habits elementCount=\"2\"/></EnvoraSettings>",
                false, 2, "钢筋规格表"},
        Damaged{"a negative diameter",
                "<EnvoraSettings><Sizes><Size d=\"-12\" weight=\"1 1 1\" grade=\"1\"/></Sizes></EnvoraSettings>",
                false, 1, "钢筋规格表"},
        Damaged{"a unit weight of 1e39",
                "<EnvoraSettings><Sizes><Size d=\"12\" weight=\"1e39 1 1\" grade=\"1\"/></Sizes></EnvoraSettings>",
                false, 1, "钢筋规格表"},
        Damaged{"a blank unit weight",
                "<EnvoraSettings><Sizes><Size d=\"12\" weight=\"\" grade=\"1\"/></Sizes></EnvoraSettings>",
                false, 1, "钢筋规格表"},
        Damaged{"a stock length beyond any integer",
                "<EnvoraSettings><Habits midConnectDingchi=\"2147483648\"/></EnvoraSettings>", false, 1, "用户习惯"},
        Damaged{"a blank habit", "<EnvoraSettings><Habits elementCount=\"\"/></EnvoraSettings>", false, 1,
                "用户习惯"},
        Damaged{"a hook increment of -1e39",
                "<EnvoraSettings><Rules family=\"steel\"><Grade family=\"1\" bendDiameter=\"2.5 2.5 2.5\" "
                "hookIncrement=\"-1e39 2 3\" bendAdjust=\"1 2 3 4 5 6 7\"/></Rules></EnvoraSettings>",
                false, 1, "纵筋计算规则"},
        Damaged{"values it lacks keep their defaults quietly",
                "<EnvoraSettings schema=\"1\"><Habits elementCount=\"4\"/><Future x=\"1\"/></EnvoraSettings>",
                false, 4, nullptr}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A folder stands where the file should be: reading gives the defaults and one message, and a
// change is still taken for the session with a second message that it could not be saved; the
// folder is removed at the end to free the path.
TEST_F(SettingsStore, AFileThatCannotBeWrittenKeepsTheChangeForTheSession)
{
    test::HostScope host;
    const QString path = envora::settingsFilePath();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be
    envora::reloadSettings();
    EXPECT_EQ(Info_UserCustomGetEleNum(), 1);  // unreadable: defaults, told
    EXPECT_EQ(host->messages().size(), 1u);

    EXPECT_TRUE(Info_UserCustomSetEleNum(7));
    EXPECT_EQ(Info_UserCustomGetEleNum(), 7);
    ASSERT_EQ(host->messages().size(), 2u);
    EXPECT_TRUE(host->messageTexts().back().contains(QStringLiteral("无法保存")));
    ASSERT_TRUE(QDir().rmdir(path));
}

// What stands where the settings file should be: the message says why the
// defaults are used.
struct Unreadable {
    const char* what;
    std::function<void(const QString&)> make;
    const char* reason;
};

class UnreadableSettings : public test::DefaultSettings, public ::testing::WithParamInterface<Unreadable> {
protected:
    // Whatever make() left at the path, a folder, a pipe or a file, is removed before the
    // fixture's own TearDown runs.
    void TearDown() override
    {
        QDir(envora::settingsFilePath()).removeRecursively();
        QFile::remove(envora::settingsFilePath());
        DefaultSettings::TearDown();
    }
};

TEST_P(UnreadableSettings, TellsWhyTheDefaultsAreUsed)
{
    // The one message must name both the path and the reason given by the case.
    test::HostScope host;
    const QString path = envora::settingsFilePath();
    ASSERT_TRUE(QFile::remove(path));
    GetParam().make(path);
    envora::reloadSettings();
    EXPECT_EQ(*envora::settings(), Settings::defaults());
    ASSERT_EQ(host->messages().size(), 1u);
    const QString said = host->messageTexts().front();
    EXPECT_TRUE(said.contains(path)) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8(GetParam().reason))) << said.toStdString();
}

// A pipe made with mkfifo would block an open for reading until a writer comes; the case expects
// the message to call it not a plain file instead.
INSTANTIATE_TEST_SUITE_P(
    Envora, UnreadableSettings,
    ::testing::Values(
        Unreadable{"Folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "文件夹"},
        Unreadable{"Pipe",
                   [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                   "这不是一个普通文件（可能是管道或设备），不能读取。"},
        Unreadable{"Empty", [](const QString& p) { ASSERT_TRUE(platform::saveFile(p, QByteArray())); },
                   "文件是空的（0字节）。"},
        Unreadable{"Garbage", [](const QString& p) { ASSERT_TRUE(platform::saveFile(p, "\x01\x02\xff<<")); },
                   "文件内容不完整或已损坏"},
        Unreadable{"CutInHalf",
                   [](const QString& p) {
                       const QByteArray whole = envora::toXml(Settings::defaults());
                       ASSERT_TRUE(platform::saveFile(p, whole.left(whole.size() / 2)));
                   },
                   "文件内容不完整或已损坏"}),
    [](const auto& info) { return std::string(info.param.what); });

// A change made while the file could not be read whole is written, and the
// file as it was is kept aside first, telling the user where.
TEST_F(SettingsStore, AChangeKeepsTheUnreadableFileAsideBeforeWriting)
{
    // One file with a single bad part and one of plain garbage: both must be kept aside the same
    // way.
    for (const QByteArray& damaged :
         {QByteArray("<EnvoraSettings><Rules family=\"steel\" calcType=\"7\"/><Habits elementCount=\"3\"/>"
                     "</EnvoraSettings>"),
          QByteArray("\x01\x02garbage")}) {
        SCOPED_TRACE(damaged.toStdString());
        // Backups left by earlier rounds are removed first, so exactly one after the change can be
        // counted.
        for (const QString& old : QDir(platform::userDataFolder()).entryList({QStringLiteral("设置文件备份_*.xml")}))
            ASSERT_TRUE(QFile::remove(platform::userDataFolder() + old));
        test::HostScope host;
        writeSettingsFile(damaged);
        // Asking for the settings alone makes the read and its one message.
        envora::settings();
        EXPECT_EQ(fileBytes(), damaged) << "reading leaves the file as it is";
        ASSERT_EQ(host->messages().size(), 1u);

        // The first change keeps a backup named 设置文件备份_*.xml holding the damaged bytes, writes the
        // change, and gives a second message naming the backup.
        ASSERT_TRUE(Info_UserCustomSetEleNum(7));
        ASSERT_EQ(host->messages().size(), 2u);
        const QStringList kept = QDir(platform::userDataFolder())
                                     .entryList({QStringLiteral("设置文件备份_*.xml")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
        QByteArray keptBytes;
        ASSERT_TRUE(platform::readFile(platform::userDataFolder() + kept.front(), &keptBytes));
        EXPECT_EQ(keptBytes, damaged);
        EXPECT_TRUE(host->messageTexts().back().contains(kept.front())) << host->messageTexts().back().toStdString();
        envora::reloadSettings();
        EXPECT_EQ(Info_UserCustomGetEleNum(), 7) << "the change was written";

        // The file now reads: the next change keeps nothing more.
        ASSERT_TRUE(Info_UserCustomSetEleNum(8));
        // Still one backup and two messages after the second change.
        EXPECT_EQ(QDir(platform::userDataFolder()).entryList({QStringLiteral("设置文件备份_*.xml")}).size(), 1);
        EXPECT_EQ(host->messages().size(), 2u);
    }
}

// A damaged settings file that cannot be written over (the disk refuses
// it) is kept aside once, not again at every change; each change says why
// it was not written.
TEST_F(SettingsStore, AnUnreadableFileThatCannotBeWrittenOverIsKeptOnce)
{
    const QString userData = platform::userDataFolder();
    for (const QString& old : QDir(userData).entryList({QStringLiteral("设置文件备份_*.xml")}))
        ASSERT_TRUE(QFile::remove(userData + old));
    writeSettingsFile("\x01\x02garbage");
    // While readOnly lives, every write to the settings file fails with EROFS.
    const test::FileFaultScope readOnly(platform::FileAccess::Write, envora::settingsFilePath(), EROFS);

    test::HostScope host;
    envora::settings();
    ASSERT_EQ(host->messages().size(), 1u);
    // Each of the three changes is taken in memory, though none is written; 9 is the last.
    for (const int count : {7, 8, 9})
        ASSERT_TRUE(Info_UserCustomSetEleNum(count));
    EXPECT_EQ(Info_UserCustomGetEleNum(), 9) << "kept for the session";
    // Three failed writes leave only one backup; only one message says 已另存为, while each of the
    // three says 无法保存设置文件 and 只读.
    EXPECT_EQ(QDir(userData).entryList({QStringLiteral("设置文件备份_*.xml")}, QDir::Files).size(), 1);
    const QStringList said = host->messageTexts().mid(1);
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said.filter(QStringLiteral("已另存为")).size(), 1) << said.join(u'\n').toStdString();
    for (const QString& text : said)
        EXPECT_TRUE(text.contains(QStringLiteral("无法保存设置文件")) && text.contains(QStringLiteral("只读")))
            << text.toStdString();
    EXPECT_EQ(fileBytes(), QByteArray("\x01\x02garbage"));
}

// A worker loads the settings first, from a missing file: it gets the defaults (calcType 0), but
// no message shows until the UI thread processes its events.
TEST_F(SettingsStore, AWorkerThatLoadsFirstLeavesTheMessageToTheUiThread)
{
    test::HostScope host;
    ASSERT_TRUE(QFile::remove(envora::settingsFilePath()));
    envora::reloadSettings();
    int calcType = -1;
    std::thread worker([&] { calcType = Info_GetSteelLenCalType(); });
    worker.join();
    EXPECT_EQ(calcType, 0);
    EXPECT_TRUE(host->messages().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(host->messages().size(), 1u);
}

// Three readers loop while the main thread sets bendDiameter[0] to 3.0 or 2.5 twenty times; each
// value read must be one of the two, and one snapshot must hold three equal entries.
TEST_F(SettingsStore, ReadersSeeWholeValuesWhileTheSettingsChange)
{
    std::atomic<bool> stop{false};
    std::atomic<int> strange{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The two Info_ reads are separate calls and may see different versions, so each
                // is checked alone.
                const double d90 = Info_GetSteelWanHuNeiJing(1, 90);
                const double d180 = Info_GetSteelWanHuNeiJing(1, 180);
                if ((d90 != 2.5 && d90 != 3.0) || (d180 != 2.5 && d180 != 3.0))
                    ++strange;
                const auto s = envora::settings();
                // One snapshot never mixes two versions of the settings.
                if (s->steel.bendDiameter[0][0] != s->steel.bendDiameter[0][2])
                    ++strange;
            }
        });
    for (int i = 0; i < 20; ++i) {
        // Even i gives 3.0 and odd i gives 2.5; the last, i = 19, leaves 2.5.
        const double k = i % 2 ? 2.5 : 3.0;
        change([k](Settings& s) { s.steel.bendDiameter[0] = {k, k, k}; });
    }
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(strange.load(), 0);
}

} // namespace
