#include "tables/shared/userstock.h"

#include "core/geometry/steelgrades.h"

namespace barsum {

bool readUserStock(const QString& path, CVes_SteelYuanCaiDataLib* into, QString* reason)
{
    CVes_SteelYuanCaiDataLib read;
    if (!read.readFile(path, reason, [](int grade) { return findSteelGrade(grade) != nullptr; }))
        return false;
    if (into)
        *into = std::move(read);
    return true;
}

CVes_SteelYuanCaiDataLib userStockFile()
{
    CVes_SteelYuanCaiDataLib stock;
    readUserStock(envora::defaultYuanCaiPath(), &stock, nullptr);
    return stock;
}

} // namespace barsum
