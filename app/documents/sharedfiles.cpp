#include "app/documents/sharedfiles.h"

#include "core/geometry/datafolder.h"
#include "core/geometry/xmldocument.h"
#include "core/model/modelrecordlib.h"
#include "core/model/steelmodeluserid.h"
#include "envora/steelyuancaidata.h"
#include "platform/datafile.h"
#include "platform/hostservices.h"
#include "platform/xlsx/workbooktemplate.h"
#include "shapeui/commonbar.h"
#include "tables/shared/sortrules.h"
#include "tables/shared/userstock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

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
    // The program cannot do without it: missing, it is as damaged.
    bool required;
    // Reads the file; false, with what is wrong when the reader says, when
    // it cannot be used.
    std::function<bool(const QString&, QString*)> reads;
};

// Why the file cannot be used, or nothing when it can; a missing file that
// is not required is no fault.
std::optional<QString> faultOf(const SharedFile& file, const Stamp& stamp)
{
    if (!stamp.exists && !file.required)
        return std::nullopt;
    if (QString unusable = platform::unusableFileText(file.path); !unusable.isEmpty())
        return unusable;
    QString reason;
    if (file.reads(file.path, &reason))
        return std::nullopt;
    return reason;
}

bool libraryReads(const QString& path, QString* reason)
{
    *reason = CVes_ModelRecordMainLib::fileFault(path);
    return reason->isEmpty();
}

bool userNumbersRead(const QString& path, QString* reason)
{
    if (CVes_SteelModelUserIdLib().readFile(path))
        return true;
    *reason = QStringLiteral("文件内容不完整或已损坏，不是能读的用户自定义编号文件。");
    return false;
}

bool categoriesRead(const QString& path, QString* reason)
{
    CXmlDocument doc;
    if (doc.loadFile(path) && doc.isWellFormed() && doc.findElement(QStringLiteral("STEELCHANGYONG")))
        return true;
    *reason = QStringLiteral("文件内容不完整或已损坏，不是能读的常用钢筋分类文件。");
    return false;
}

bool workbookTemplateReads(const QString& path, QString* reason)
{
    platform::xlsx::WorkbookTemplate layout;
    if (platform::xlsx::WorkbookTemplate::load(path, &layout))
        return true;
    *reason = QStringLiteral("文件内容不完整或已损坏，不是能读的Excel导出模板。");
    return false;
}

// Every file of the data folder that a bar list, a sheet or an export
// reads besides its own file.
std::vector<SharedFile> sharedFiles()
{
    const QString folder = GetRODOFilePath();
    std::vector<SharedFile> files{
        {CVes_ModelRecordMainLib::sysLibPath(), "系统钢筋大样库文件（钢筋的形状和长度将无法显示和计算）", true,
         libraryReads},
        {CVes_ModelRecordMainLib::useLibPath(), "用户钢筋大样库文件（用户大样的钢筋的形状和长度将无法显示和计算）",
         false, libraryReads},
        {folder + QStringLiteral("STeelStartStyleSys.jlb"), "系统图例库文件（构件的图例将无法显示）", true,
         libraryReads},
        {folder + QStringLiteral("STeelStartStyleUser.jlb"), "用户图例库文件（用户图例将无法显示）", false,
         libraryReads},
        {CVes_SteelModelUserIdLib::steelFilePath(), "钢筋大样用户自定义编号文件（按自定义编号输入的大样将找不到）",
         false, userNumbersRead},
        {CVes_SteelModelUserIdLib::startFilePath(), "图例用户自定义编号文件（按自定义编号输入的图例将找不到）",
         false, userNumbersRead},
        {envora::defaultYuanCaiPath(), "钢筋原材文件（汇总和断料将不用其中的原材长度和价格）", false,
         [](const QString& path, QString* reason) { return barsum::readUserStock(path, nullptr, reason); }},
        {categoryFilePath(kSteelLibKind), "常用钢筋大样分类文件（选择大样时将没有常用大样）", false, categoriesRead},
        {categoryFilePath(kStartLibKind), "常用图例分类文件（选择图例时将没有常用图例）", false, categoriesRead},
        {CVes_SortRules::userRulesPath(), "钢筋汇总设置的默认值文件（新建的表格将用程序的默认损耗和汇总方式）",
         false, [](const QString& path, QString* reason) { return CVes_SortRules().readFromFile(path, reason); }},
    };
    for (const char* name : {"pld", "jgd", "jhd", "ylb"})
        files.push_back({platform::xlsx::templatePath(QString::fromLatin1(name)),
                         "Excel导出模板文件（相应的表格将不能导出为Excel文件）", true, workbookTemplateReads});
    return files;
}

} // namespace

void reportDamagedSharedFiles()
{
    // The state each file was last checked in.
    static QHash<QString, Stamp> checked;
    QStringList damaged;
    for (const SharedFile& file : sharedFiles()) {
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
