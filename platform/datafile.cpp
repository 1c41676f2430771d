/*
 * Checks whether a data file can be read at all, and keeps a dated copy of a file that could not
 * be read before a writer overwrites it. keepUnreadableBeforeWriting runs keepUnreadableFile into
 * the user-data folder and turns its result into a message for the user and a yes or no for the
 * writer.
 */
#include "platform/datafile.h"

#include "platform/folders.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString unusableFileText(const QString& path)
{
    const QFileInfo info(path);
    // The order of the checks decides the reason given: missing first, then not a plain file, then
    // empty.
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("文件不存在。");
    if (const QString why = notAPlainFileText(path); !why.isEmpty())
        return why;
    if (info.size() == 0)
        return QStringLiteral("文件是空的（0字节）。");
    return {};
}

KeptCopy keepUnreadableFile(const QString& path, const QString& folder, const QString& name)
{
    const QFileInfo info(path);
    // Both fields are empty: ok() is true, and no copy was needed.
    if (!info.isFile() || info.size() == 0)
        return {};
    QByteArray bytes;
    if (const FileResult read = readFile(path, &bytes); !read)
        return {{}, read.error()};
    if (!QDir().mkpath(folder))
        return {{}, QStringLiteral("不能建立文件夹%1。").arg(QDir::toNativeSeparators(folder))};
    const QString stamp = host().now().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = QDir(folder).filePath(name + QStringLiteral("_") + stamp);
    QString target = base + suffix;
    // A name already taken gets _2, _3 and so on before the suffix, so no earlier copy is
    // overwritten.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral("_%1").arg(n) + suffix;
    if (const FileResult saved = saveFile(target, bytes); !saved)
        return {{}, saved.error()};
    return {target, {}};
}

bool keepUnreadableBeforeWriting(const QString& path, const QString& what)
{
    const QString shown = QDir::toNativeSeparators(path);
    const KeptCopy kept = keepUnreadableFile(path, userDataFolder(), QFileInfo(path).completeBaseName()
                                                                         + QStringLiteral("_损坏备份"));
    if (!kept.ok()) {
        showMessage(QStringLiteral("%1%2不能读取，也未能另存一份（%3），为了不丢失它，修改没有写入文件。")
                        .arg(what, shown, kept.error),
                    MessageIcon::Stop);
        return false;
    }
    // An empty path with ok() true means nothing needed copying, and the user is told nothing.
    if (!kept.path.isEmpty())
        showMessage(QStringLiteral("不能读取的%1%2已另存为%3，修改将写入%2。")
                        .arg(what, shown, QDir::toNativeSeparators(kept.path)),
                    MessageIcon::Warning);
    return true;
}

} // namespace platform
