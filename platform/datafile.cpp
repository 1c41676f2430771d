#include "platform/datafile.h"

#include "platform/savefile.h"

#include <QFileInfo>

namespace platform {

QString unusableFileText(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("文件不存在。");
    if (const QString why = notAPlainFileText(path); !why.isEmpty())
        return why;
    if (info.size() == 0)
        return QStringLiteral("文件是空的（0字节）。");
    return {};
}

} // namespace platform
