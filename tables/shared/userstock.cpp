#include "tables/shared/userstock.h"

#include "core/geometry/steelgrades.h"
#include "platform/datafile.h"
#include "platform/savefile.h"

#include <mutex>

namespace barsum {

namespace {

bool knownGrade(int grade)
{
    return findSteelGrade(grade) != nullptr;
}

} // namespace

bool readUserStock(const QString& path, CVes_SteelYuanCaiDataLib* into, QString* reason)
{
    CVes_SteelYuanCaiDataLib read;
    if (!read.readFile(path, reason, knownGrade))
        return false;
    if (into)
        *into = std::move(read);
    return true;
}

CVes_SteelYuanCaiDataLib userStockFile()
{
    const QString path = envora::defaultYuanCaiPath();
    QByteArray bytes;
    if (!platform::unusableFileText(path).isEmpty() || !platform::readFile(path, &bytes))
        return {};
    // Every summary, processing sheet and cutting list asks for the file,
    // sheet builds on their workers among them; its records are taken from
    // its text again only when the bytes differ from those taken last.
    static std::mutex mutex;
    static QByteArray lastBytes;
    static CVes_SteelYuanCaiDataLib lastRecords;
    const std::lock_guard lock(mutex);
    if (lastBytes.isNull() || bytes != lastBytes) {
        // A damaged file leaves the records it gives empty.
        CVes_SteelYuanCaiDataLib stock;
        stock.readBytes(bytes, nullptr, knownGrade);
        lastRecords = std::move(stock);
        lastBytes = bytes;
    }
    return lastRecords;
}

} // namespace barsum
