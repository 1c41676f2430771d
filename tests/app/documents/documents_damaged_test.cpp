// Damaged sheet files opened the way the user opens them: every kind of sheet
// cut short, emptied, given an impossible row count or replaced by a folder
// is refused with one message naming it (scrambled bytes likewise, unless
// what they left still reads as a sheet); the file stays as it was and the
// sheet already open is neither closed nor changed. A file another program
// cuts short or writes again while it is opened is refused likewise.

#include "tests/app/support/documents_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct DamagedSheetKind {
    const char* name;
    const char* file; // the kind of sheet by its extension
};

struct SheetDamage {
    const char* name;
    const char* damage;   // "empty", "half", "tail", "scrambled", "count", "rowschema",
                          // "farrowschema", "folder"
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
    // Where the sheet's row count lies in its bytes: where a sheet with no
    // rows first differs from this one.
    qsizetype rowCountAt(const QByteArray& bytes)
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
        return at;
    }
    static QByteArray withNumber(QByteArray bytes, qsizetype at, std::int32_t value)
    {
        bytes.replace(at, 4, QByteArray(reinterpret_cast<const char*>(&value), 4));
        return bytes;
    }
    // The sheet's bytes with its row count made larger than any file holds.
    QByteArray withHugeCount(const QByteArray& bytes)
    {
        return withNumber(bytes, rowCountAt(bytes), 0x7ffffff0);
    }
    // The sheet's bytes with its first row's schema number `ahead` past the
    // one it was stored with: a row's number, not the file's own version,
    // so it is damage, never a newer program's file.
    QByteArray withLaterRowSchema(const QByteArray& bytes, std::int32_t ahead)
    {
        const qsizetype at = rowCountAt(bytes) + 4;
        std::int32_t schema = 0;
        std::memcpy(&schema, bytes.constData() + at, 4);
        EXPECT_GT(schema, 0) << "not a row's schema";
        EXPECT_LT(schema, 20) << "not a row's schema";
        return withNumber(bytes, at, schema + ahead);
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
    } else if (damage == QStringLiteral("rowschema")) {
        bytes = withLaterRowSchema(sound, 1);
    } else if (damage == QStringLiteral("farrowschema")) {
        bytes = withLaterRowSchema(sound, 40);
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
                                         SheetDamage{"LaterRowSchema", "rowschema", "已损坏", nullptr},
                                         SheetDamage{"FarLaterRowSchema", "farrowschema", "已损坏", nullptr},
                                         SheetDamage{"Folder", "folder", "文件夹", nullptr})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// Another program writes the list again in place (as `cp` over it does:
// cut to nothing or to half, then written whole) over and over while the
// user opens it: each open either reads the whole list or refuses it with
// the damaged file's message (or says it changed while it was read), and
// the program lives on, whether the list
// is read at once or, over a megabyte, behind the progress window.
struct RewrittenCase {
    const char* name;
    bool big;
    bool toNothing; // cut to nothing, else to half
};

class RewrittenWhileOpened : public test::DocumentsFixture,
                             public ::testing::WithParamInterface<RewrittenCase> {};

TEST_P(RewrittenWhileOpened, IsReadWholeOrRefusedAsDamaged)
{
    const RewrittenCase& c = GetParam();
    const QString saved = saveBarList("a.pld", [](CVes_SetupTable& list) {
        test::addElement(list, "被改写的构件", 2);
    });
    // Readers pass over bytes after the list, which make it big.
    const QByteArray whole = bytesOf(saved) + (c.big ? QByteArray(3 << 20, '\0') : QByteArray());
    const QString path = QFileInfo(saved).absoluteDir().filePath(QStringLiteral("rewritten.pld"));
    ASSERT_TRUE(platform::saveFile(path, whole));

    // The other program writes the list again, over and over, while an open
    // is under way, and waits for the next open between them.
    struct Writer {
        int fd = -1;
        std::mutex mutex;
        std::condition_variable wake;
        bool opening = false;
        bool stop = false;
        std::thread thread;

        void setOpening(bool now)
        {
            {
                const std::lock_guard lock(mutex);
                opening = now;
            }
            wake.notify_one();
        }
        void finish()
        {
            {
                const std::lock_guard lock(mutex);
                stop = true;
            }
            wake.notify_one();
            if (thread.joinable())
                thread.join();
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        ~Writer() { finish(); }
    } writer;
    const int fd = writer.fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const off_t cut = c.toNothing ? 0 : off_t(whole.size() / 2);
    int rewrites = 0;
    writer.thread = std::thread([&] {
        std::unique_lock lock(writer.mutex);
        for (;;) {
            writer.wake.wait(lock, [&] { return writer.opening || writer.stop; });
            if (writer.stop)
                return;
            lock.unlock();
            if (::ftruncate(fd, cut) != 0)
                return;
            for (qsizetype at = cut; at < whole.size();) {
                const ssize_t wrote = ::pwrite(fd, whole.constData() + at, std::size_t(whole.size() - at), off_t(at));
                if (wrote <= 0)
                    return;
                at += wrote;
            }
            lock.lock();
            ++rewrites;
        }
    });

    int read = 0, refused = 0, changedWhileRead = 0;
    for (int i = 0; i < 40; ++i) {
        host->clear();
        writer.setOpening(true);
        auto* doc = dynamic_cast<CRODOSetUpDoc*>(app->docManager().OpenDocumentFile(path));
        writer.setOpening(false);
        if (doc) {
            ++read;
            // Only the bytes after the list, when there are any, are told.
            if (c.big) {
                ASSERT_EQ(host->messageTexts().size(), 1u);
                EXPECT_TRUE(host->messageTexts().front().contains(QStringLiteral("不属于表格，没有读取")))
                    << host->messageTexts().front().toStdString();
            } else {
                EXPECT_TRUE(host->messageTexts().empty());
            }
            bool found = false;
            for (CVes_TableBaseLine* row : doc->setupTable()->lines())
                if (auto* line = dynamic_cast<CVes_SetupTableLine*>(row); line && line->isElementLine())
                    found = found || line->getElement() == QStringLiteral("被改写的构件");
            EXPECT_TRUE(found) << "a list read is the whole list";
            doc->OnCloseDocument();
            continue;
        }
        ++refused;
        // Caught changing while it was read, it is told so; read at a
        // moment when it was cut short, it reads as a damaged file.
        ASSERT_EQ(host->messageTexts().size(), 1u);
        const QString told = host->messageTexts().front();
        EXPECT_TRUE(told.contains(QStringLiteral("已损坏")) || told.contains(QStringLiteral("文件在读取时被其他程序改动。")))
            << told.toStdString();
        changedWhileRead += told.contains(QStringLiteral("文件在读取时被其他程序改动。"));
    }
    writer.finish();
    EXPECT_EQ(read + refused, 40);
    RecordProperty("changed while read", changedWhileRead);
    RecordProperty("written again", rewrites);
}

INSTANTIATE_TEST_SUITE_P(Cuts, RewrittenWhileOpened,
                         ::testing::Values(RewrittenCase{"SmallToNothing", false, true},
                                           RewrittenCase{"SmallToHalf", false, false},
                                           RewrittenCase{"BigToNothing", true, true},
                                           RewrittenCase{"BigToHalf", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
