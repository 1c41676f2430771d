#include "tables/shared/userstock.h"

namespace barsum {

CVes_SteelYuanCaiDataLib userStockFile()
{
    CVes_SteelYuanCaiDataLib stock;
    stock.readFile(envora::defaultYuanCaiPath());
    return stock;
}

} // namespace barsum
