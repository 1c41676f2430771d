#include "tests/support/datafolder.h"

#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace test {

namespace {

// What the program seeds a new data folder with, as it seeds it.
struct SeededFile {
    QString path; // relative to the data folder
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

// The program copies every shipped file into a new data folder and makes
// each copy safe on disk before it counts it there: a flush a file, a few
// dozen a test, which took a tenth of test_app's time. The program's own
// seeding runs here once for each folder of shipped files, into a folder
// that is then read into memory; each test's folder gets its own copies of
// those files from memory, so that the program finds nothing missing. (A
// folder thrown away when its test ends need not be safe on disk.)
const std::vector<SeededFile>& seededFiles(const QString& shipped)
{
    static std::map<QString, std::vector<SeededFile>> seeded;
    auto [at, added] = seeded.try_emplace(shipped);
    if (!added)
        return at->second;
    const QTemporaryDir model;
    EXPECT_TRUE(model.isValid()) << model.errorString().toStdString();
    platform::seedMissingFiles(shipped, model.path());
    const QDir root(model.path());
    QDirIterator it(model.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        at->second.push_back({root.relativeFilePath(file.fileName()), file.readAll(), file.permissions()});
    }
    return at->second;
}

void writeSeededFiles(const QString& folder)
{
    const QDir root(folder);
    for (const SeededFile& seed : seededFiles(platform::installedDataFolder())) {
        QFile file(root.filePath(seed.path));
        root.mkpath(QFileInfo(file).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << file.fileName().toStdString();
        ASSERT_EQ(file.write(seed.bytes), seed.bytes.size()) << file.fileName().toStdString();
        file.close();
        file.setPermissions(seed.permissions);
    }
}

} // namespace

FreshDataFolder::FreshDataFolder() : m_oldHome(qgetenv("RODO_HOME"))
{
    EXPECT_TRUE(m_dir.isValid()) << m_dir.errorString().toStdString();
    writeSeededFiles(m_dir.path());
    qputenv("RODO_HOME", path().toUtf8());
    // Settings and libraries read from the folder before are those of
    // another test.
    platform::resetFolderCache();
}

FreshDataFolder::~FreshDataFolder()
{
    qputenv("RODO_HOME", m_oldHome);
    platform::resetFolderCache();
}

QString FreshDataFolder::path() const
{
    return m_dir.path() + u'/';
}

} // namespace test
