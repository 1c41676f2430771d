/*
 * Stores one archive stream per file and reads it back. `save` builds the archive in memory
 * through the caller's writer and passes its bytes to platform::saveFile. `load` reads the whole
 * file into memory first and then replays it through the caller's reader. Both keep the wait
 * cursor up while they run.
 */
#include "tables/framework/streamfile.h"

#include "platform/archive.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"

#include <QFileInfo>

namespace streamfile {

platform::FileResult save(const QString& path, const std::function<void(platform::Archive&)>& write)
{
    if (path.isEmpty())
        return platform::FileResult::failed(QStringLiteral("没有给出文件名。"));
    const platform::WaitCursor wait;
    try {
        platform::Archive ar;
        write(ar);
        // The file is touched only after `write` has returned without throwing, so a stream that
        // fails part way never reaches `path`.
        return platform::saveFile(path, ar.data());
    } catch (const platform::TextEncodingError& e) {
        return platform::FileResult::failed(e.message());
    } catch (const platform::ArchiveError& e) {
        return platform::FileResult::failed(QString::fromLocal8Bit(e.what()));
    }
}

bool load(const QString& path, const std::function<void(platform::Archive&)>& read)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    const platform::WaitCursor wait;
    QByteArray bytes;
    if (!platform::readFile(path, &bytes))
        return false;
    // Only ArchiveError is caught here; any other exception thrown by `read` leaves load.
    try {
        platform::Archive ar(bytes);
        read(ar);
        return true;
    } catch (const platform::ArchiveError&) {
        return false;
    }
}

} // namespace streamfile
