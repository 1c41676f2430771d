// Damaged sheet files opened the way the user opens them: every kind of sheet
// cut short, emptied, given an impossible row count or replaced by a folder
// is refused with one message naming it (scrambled bytes likewise, unless
// what they left still reads as a sheet); the file stays as it was and the
// sheet already open is neither closed nor changed.

#include "tests/app/support/documents_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

struct DamagedSheetKind {
    const char* name;
    const char* file; // the kind of sheet by its extension
};

struct SheetDamage {
    const char* name;
    const char* damage;   // "empty", "half", "tail", "scrambled", "count", "folder"
    const char* reason;   // in the message
    const char* readsAs;  // the one kind whose sheet still reads past this damage
};

class DamagedOpen : public test::DocumentsFixture,
                    public ::testing::WithParamInterface<std::tuple<DamagedSheetKind, SheetDamage>> {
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
            QStringLiteral("none.%1").arg(QFileInfo(QString::fromUtf8(std::get<0>(GetParam()).file)).suffix()).toUtf8().constData(),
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
    const auto& [kind, c] = GetParam();
    const bool refused = !c.readsAs || !QString::fromUtf8(kind.file).endsWith(QString::fromUtf8(c.readsAs));
    CRODOSetUpDoc* other = open<CRODOSetUpDoc>(saveBarList("other.pld"));
    ASSERT_TRUE(other);
    const qsizetype othersRows = other->setupTable()->lines().size();
    const std::size_t openBefore = app->docManager().documents().size();

    const QString file = saveSheet(kind.file, false);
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
    if (refused) {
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
    ::testing::Combine(::testing::Values(DamagedSheetKind{"BarList", "a.pld"},
                                         DamagedSheetKind{"ProcessingSheet", "a.jgd"},
                                         DamagedSheetKind{"QuantitySheet", "a.ylb"}),
                       ::testing::Values(SheetDamage{"Empty", "empty", "已损坏", nullptr},
                                         SheetDamage{"Half", "half", "已损坏", nullptr},
                                         SheetDamage{"Tail", "tail", "已损坏", nullptr},
                                         // Inverted bytes inside the bar list's rows make
                                         // other values still in range.
                                         SheetDamage{"Scrambled", "scrambled", "已损坏", "pld"},
                                         SheetDamage{"HugeCount", "count", "已损坏", nullptr},
                                         SheetDamage{"Folder", "folder", "文件夹", nullptr})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
