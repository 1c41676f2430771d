// Damaged sheet files opened the way the user opens them: every kind of sheet
// cut short, emptied, scrambled, given an impossible row count or replaced by
// a folder is refused with one message naming it, the file stays as it was
// and the sheet already open is neither closed nor changed.

#include "tests/app/support/documents_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct DamageCase {
    const char* name;
    const char* file;   // the kind of sheet by its extension
    const char* damage; // "empty", "half", "tail", "scrambled", "count", "folder"
    const char* reason; // in the message; nullptr: what is left reads as a sheet
};

class DamagedOpen : public test::DocumentsFixture,
                    public ::testing::WithParamInterface<DamageCase> {
protected:
    // The sheet saved with its rows, or with none when `empty`.
    QString saveSheet(const char* name, bool empty)
    {
        const auto clear = [empty](CVes_SetupTable& list) {
            if (empty)
                list.clearnAllLine();
        };
        const QString kind = QFileInfo(QString::fromUtf8(name)).suffix();
        if (kind == QStringLiteral("pld"))
            return saveBarList(name, clear);
        if (kind == QStringLiteral("jgd"))
            return saveProcessSheet(name, clear);
        return saveQuantitySheet(name, clear);
    }
    // The sheet's bytes with its row count made larger than any file holds:
    // the count is where a sheet with no rows first differs from this one.
    QByteArray withHugeCount(const QByteArray& bytes)
    {
        const QByteArray none = bytesOf(saveSheet(
            QStringLiteral("none.%1").arg(QFileInfo(QString::fromUtf8(GetParam().file)).suffix()).toUtf8().constData(),
            true));
        qsizetype at = 0;
        while (at < none.size() && at < bytes.size() && none[at] == bytes[at])
            ++at;
        std::int32_t stored = 0, zero = 0;
        std::memcpy(&stored, bytes.constData() + at, 4);
        std::memcpy(&zero, none.constData() + at, 4);
        EXPECT_GE(zero, 0) << "not the row count";
        EXPECT_GT(stored, zero) << "not the row count";
        QByteArray damaged = bytes;
        const std::int32_t huge = 0x7ffffff0;
        damaged.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&huge), 4));
        return damaged;
    }
};

TEST_P(DamagedOpen, IsRefusedWithAMessageAndNothingIsLost)
{
    const DamageCase& c = GetParam();
    CRODOSetUpDoc* other = open<CRODOSetUpDoc>(saveBarList("other.pld"));
    ASSERT_TRUE(other);
    const qsizetype othersRows = other->setupTable()->lines().size();
    const std::size_t openBefore = app->docManager().documents().size();

    const QString file = saveSheet(c.file, false);
    const QByteArray sound = bytesOf(file);
    const QString damage = QString::fromUtf8(c.damage);
    QByteArray bytes;
    if (damage == QStringLiteral("half")) {
        bytes = sound.left(sound.size() / 2);
    } else if (damage == QStringLiteral("tail")) {
        bytes = sound.left(sound.size() - 3);
    } else if (damage == QStringLiteral("scrambled")) {
        bytes = sound;
        for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 48; ++i)
            bytes[i] = char(~bytes[i]);
    } else if (damage == QStringLiteral("count")) {
        bytes = withHugeCount(sound);
    }
    if (damage == QStringLiteral("folder")) {
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkdir(file));
    } else {
        ASSERT_TRUE(platform::saveFile(file, bytes));
    }
    host->clear();

    platform::Document* opened = app->docManager().OpenDocumentFile(file);
    if (c.reason) {
        EXPECT_EQ(opened, nullptr);
        ASSERT_EQ(host->messageTexts().size(), 1u);
        const QString message = host->messageTexts().front();
        EXPECT_TRUE(message.contains(QFileInfo(file).fileName())) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_EQ(app->docManager().documents().size(), openBefore);
    } else {
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(host->messageTexts().empty());
        EXPECT_FALSE(opened->IsModified());
        EXPECT_EQ(app->docManager().documents().size(), openBefore + 1);
    }

    if (damage == QStringLiteral("folder"))
        EXPECT_TRUE(QFileInfo(file).isDir());
    else
        EXPECT_EQ(bytesOf(file), bytes);
    EXPECT_FALSE(other->IsModified());
    EXPECT_EQ(other->setupTable()->lines().size(), othersRows);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedOpen,
    ::testing::Values(DamageCase{"BarListEmpty", "a.pld", "empty", "已损坏"},
                      DamageCase{"BarListHalf", "a.pld", "half", "已损坏"},
                      DamageCase{"BarListTail", "a.pld", "tail", "已损坏"},
                      DamageCase{"BarListScrambled", "a.pld", "scrambled", nullptr},
                      DamageCase{"BarListHugeCount", "a.pld", "count", "已损坏"},
                      DamageCase{"BarListFolder", "a.pld", "folder", "文件夹"},
                      DamageCase{"ProcessingSheetEmpty", "a.jgd", "empty", "已损坏"},
                      DamageCase{"ProcessingSheetHalf", "a.jgd", "half", "已损坏"},
                      DamageCase{"ProcessingSheetTail", "a.jgd", "tail", "已损坏"},
                      DamageCase{"ProcessingSheetScrambled", "a.jgd", "scrambled", "已损坏"},
                      DamageCase{"ProcessingSheetHugeCount", "a.jgd", "count", "已损坏"},
                      DamageCase{"ProcessingSheetFolder", "a.jgd", "folder", "文件夹"},
                      DamageCase{"QuantitySheetEmpty", "a.ylb", "empty", "已损坏"},
                      DamageCase{"QuantitySheetHalf", "a.ylb", "half", "已损坏"},
                      DamageCase{"QuantitySheetTail", "a.ylb", "tail", "已损坏"},
                      DamageCase{"QuantitySheetScrambled", "a.ylb", "scrambled", "已损坏"},
                      DamageCase{"QuantitySheetHugeCount", "a.ylb", "count", "已损坏"},
                      DamageCase{"QuantitySheetFolder", "a.ylb", "folder", "文件夹"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
