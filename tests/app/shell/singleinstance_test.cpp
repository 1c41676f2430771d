// One running copy: a second copy of the program hands its files to the
// running one, which opens them, and ends; the message between them.

#include "app/shell/myrdapp.h"
#include "app/shell/openrequest.h"
#include "app/shell/singleinstance.h"
#include "platform/profile.h"
#include "platform/ui/document.h"
#include "tables/barlist/setuptable.h"
#include "tests/support/recordinghost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include "tests/app/support/appfixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <cstring>

namespace {

// What gdb reads from the core a copy left in `folder`: every
// thread's stack. Empty when there is none (core files are off, or the
// system hands them to a collector of its own) or gdb is not there.
QString stacksFromCore(const QString& program, const QString& folder)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    const QFileInfoList cores = QDir(folder).entryInfoList({QStringLiteral("core*")}, QDir::Files);
    if (gdb.isEmpty() || cores.isEmpty())
        return {};
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(gdb, {QStringLiteral("-batch"), QStringLiteral("-ex"), QStringLiteral("thread apply all bt"),
                       program, cores.first().filePath()});
    if (!reader.waitForFinished(60000))
        reader.kill();
    return QString::fromLocal8Bit(reader.readAll());
}

// Starts the program as a second copy with `arguments` and waits for it to
// end, serving the running copy meanwhile. Succeeds when the copy ends by
// itself with exit code 0. Otherwise tells how it ended (its exit code, the
// signal that ended it, or that it did not end and was aborted), what it
// wrote to its error output and, when it left a core, the stacks of its
// threads: a copy that fails once in many runs is then understood from that
// one run.
::testing::AssertionResult secondCopyEnds(const QStringList& arguments, const QString& temporaryFolder = {})
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/Rd");
    QTemporaryDir workFolder;
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!temporaryFolder.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    copy.setProcessEnvironment(env);
    // A crashed copy leaves its core in a folder of its own.
    copy.setWorkingDirectory(workFolder.path());
    copy.setChildProcessModifier([] {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_CORE, &unlimited);
    });
    copy.start(program, arguments);
    if (!copy.waitForStarted(10000))
        return ::testing::AssertionFailure() << "the copy did not start: "
                                             << copy.errorString().toStdString();
    QElapsedTimer timer;
    timer.start();
    while (copy.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    const qint64 ran = timer.elapsed();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (copy.state() != QProcess::NotRunning) {
        // Aborted, it leaves a core that shows where it waits.
        ::kill(pid_t(copy.processId()), SIGABRT);
        if (!copy.waitForFinished(20000)) {
            copy.kill();
            copy.waitForFinished(5000);
        }
        failure << "the copy did not end by itself within " << ran << " ms and was aborted";
    } else if (copy.exitStatus() == QProcess::CrashExit) {
        // QProcess gives the number of the signal as the exit code.
        failure << "the copy was ended by signal " << copy.exitCode() << " (" << strsignal(copy.exitCode())
                << ") after " << ran << " ms";
    } else if (copy.exitCode() != 0) {
        failure << "the copy ended with exit code " << copy.exitCode() << " after " << ran << " ms";
    } else {
        return ::testing::AssertionSuccess();
    }
    failure << "\nits error output:\n" << copy.readAllStandardError().toStdString();
    if (copy.exitStatus() == QProcess::CrashExit) {
        const QString stacks = stacksFromCore(program, workFolder.path());
        failure << (stacks.isEmpty() ? QStringLiteral("\nit left no core to read its stacks from")
                                     : QStringLiteral("\nits stacks:\n") + stacks)
                       .toStdString();
    }
    return failure;
}

class TwoCopies : public test::AppFixture {
protected:

    QTemporaryDir dir;
};

TEST_F(TwoCopies, ASecondCopyHandsItsFileToTheRunningOneAndEnds)
{
    ASSERT_TRUE(app->InitInstance({}));
    const QString path = dir.filePath(QStringLiteral("转交.pld"));
    CVes_SetupTable table;
    ASSERT_EQ(table.SaveFile(path), 1);
    EXPECT_TRUE(secondCopyEnds({path}));
    QCoreApplication::processEvents();
    ASSERT_EQ(app->docManager().documents().size(), 2u);
    platform::Document* opened = app->docManager().activeDocument();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->GetPathName(), path);
}

TEST_F(TwoCopies, ASecondCopyWithoutAFileOnlyEnds)
{
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(secondCopyEnds({}));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->docManager().documents().size(), 1u);
}

// The copies meet in the data folder: one started with a temporary folder
// of its own still hands its file over and ends.
TEST_F(TwoCopies, ACopyWithAnotherTemporaryFolderStillHandsOver)
{
    ASSERT_TRUE(app->InitInstance({}));
    QTemporaryDir otherTemporary;
    const QString path = dir.filePath(QStringLiteral("转交.pld"));
    CVes_SetupTable table;
    ASSERT_EQ(table.SaveFile(path), 1);
    EXPECT_TRUE(secondCopyEnds({path}, otherTemporary.path()));
    QCoreApplication::processEvents();
    ASSERT_EQ(app->docManager().documents().size(), 2u);
    EXPECT_EQ(app->docManager().activeDocument()->GetPathName(), path);
}

// A copy that was killed leaves its lock in the data folder; the next start
// takes it over.
TEST_F(TwoCopies, ALockLeftByAKilledCopyDoesNotBlockTheNextStart)
{
    QProcess killed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    killed.setProcessEnvironment(env);
    killed.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Rd"), {});
    ASSERT_TRUE(killed.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(SingleInstance::lockPath()) && timer.elapsed() < 30000)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::lockPath()));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::lockPath())) << "a killed copy cannot take its lock away";

    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(host->messageTexts().isEmpty());
}

// A copy killed between making its lock and writing its name into it leaves
// a lock that names no process: nobody answers for it, and the next start
// takes it over instead of refusing to run.
class UnnamedLock : public TwoCopies, public ::testing::WithParamInterface<QByteArray> {};

TEST_P(UnnamedLock, DoesNotBlockTheNextStart)
{
    QFile lock(SingleInstance::lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_EQ(lock.write(GetParam()), GetParam().size());
    lock.close();

    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(host->messageTexts().isEmpty());
    qint64 pid = 0;
    QString hostName;
    QString application;
    QLockFile taken(SingleInstance::lockPath());
    ASSERT_TRUE(taken.getLockInfo(&pid, &hostName, &application));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_TRUE(secondCopyEnds({})) << "the copy that took the lock over answers the next one";
}

INSTANTIATE_TEST_SUITE_P(Contents, UnnamedLock, ::testing::Values(QByteArray(), QByteArray("x\n")));

TEST_F(TwoCopies, AfterTheRunningCopyEndsANewOneMayRun)
{
    ASSERT_TRUE(app->InitInstance({}));
    app.reset();
    SingleInstance next;
    EXPECT_TRUE(next.claim({}));
    EXPECT_TRUE(next.isRunningCopy());
}

// the message

TEST(OpenRequest, CarriesAbsolutePathsInUtf8)
{
    const QStringList files{QStringLiteral("/工程/一层/梁.pld"), QStringLiteral("/tmp/a b.jgd")};
    const QByteArray message = encodeOpenRequest(files);
    EXPECT_EQ(message, QByteArray("RODO-OPEN 1\n") + files[0].toUtf8() + "\n/tmp/a b.jgd\n\n");
    EXPECT_EQ(decodeOpenRequest(message), files);
    EXPECT_EQ(decodeOpenRequest(encodeOpenRequest({})), QStringList());
}

struct BadRequest {
    const char* name;
    QByteArray bytes;
};

class OpenRequestRefused : public ::testing::TestWithParam<BadRequest> {};

TEST_P(OpenRequestRefused, IsNotTakenForOne)
{
    EXPECT_FALSE(decodeOpenRequest(GetParam().bytes).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, OpenRequestRefused,
    ::testing::Values(BadRequest{"empty", QByteArray()},
                      BadRequest{"other_program", QByteArray("HELLO\n/a.pld\n\n")},
                      BadRequest{"unfinished", QByteArray("RODO-OPEN 1\n/a.pld\n")},
                      BadRequest{"relative_path", QByteArray("RODO-OPEN 1\na.pld\n\n")},
                      BadRequest{"not_utf8", QByteArray("RODO-OPEN 1\n/\xff\xfe.pld\n\n")},
                      BadRequest{"too_long", QByteArray("RODO-OPEN 1\n/") + QByteArray(kMaxOpenRequest, 'a') + "\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
