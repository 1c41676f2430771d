#include "app/documents/sharedfiles.h"

#include "core/model/modelrecordlib.h"
#include "envora/steelyuancaidata.h"
#include "platform/hostservices.h"
#include "tables/shared/userstock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

namespace {

// A file as it was checked: whether it was there and what stood there, its
// size and time, so that a change is seen.
struct Stamp {
    bool exists = false;
    bool folder = false;
    qint64 size = -1;
    qint64 modified = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QFileInfo& file)
{
    if (!file.exists())
        return {};
    return {true, file.isDir(), file.size(), file.lastModified().toMSecsSinceEpoch()};
}

struct SharedFile {
    QString path;
    const char* what; // what the user loses with it
    // The program cannot do without it: missing or empty, it is as damaged.
    bool required;
    // Reads the file; false, with what is wrong when the reader says, when
    // it cannot be used.
    std::function<bool(const QString&, QString*)> reads;
};

// Why the file cannot be used, or nothing when it can; a missing file that
// is not required is no fault.
std::optional<QString> faultOf(const SharedFile& file, const Stamp& stamp)
{
    if (!stamp.exists) {
        if (!file.required)
            return std::nullopt;
        return QStringLiteral("文件不存在。");
    }
    if (stamp.folder)
        return QStringLiteral("这里是一个文件夹，不是文件。");
    if (stamp.size == 0 && file.required)
        return QStringLiteral("文件是空的（0字节）。");
    QString reason;
    if (file.reads(file.path, &reason))
        return std::nullopt;
    return reason;
}

} // namespace

void reportDamagedSharedFiles()
{
    const SharedFile files[] = {
        {CVes_ModelRecordMainLib::sysLibPath(), "系统钢筋大样库文件（钢筋的形状和长度将无法显示和计算）", true,
         [](const QString& path, QString*) { return CVes_ModelRecordMainLib().loadLib(path, 1) == 1; }},
        {envora::defaultYuanCaiPath(), "钢筋原材文件（汇总和断料将不用其中的原材长度和价格）", false,
         [](const QString& path, QString* reason) { return barsum::readUserStock(path, nullptr, reason); }},
    };
    // The state each file was last checked in.
    static QHash<QString, Stamp> checked;
    QStringList damaged;
    for (const SharedFile& file : files) {
        const Stamp now = stampOf(QFileInfo(file.path));
        const auto seen = checked.constFind(file.path);
        if (seen != checked.cend() && *seen == now)
            continue;
        checked.insert(file.path, now);
        const std::optional<QString> fault = faultOf(file, now);
        if (fault)
            damaged << QString::fromUtf8(file.what) + QStringLiteral("：\n")
                           + QDir::toNativeSeparators(file.path)
                           + (fault->isEmpty() ? QString() : QStringLiteral("\n") + *fault);
    }
    if (!damaged.isEmpty())
        platform::showMessage(QStringLiteral("以下文件已损坏或由更新版本的程序保存，不能读取，请恢复或重新安装：\n\n%1")
                                  .arg(damaged.join(QStringLiteral("\n\n"))),
                              platform::MessageIcon::Stop);
}
