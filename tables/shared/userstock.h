#pragma once
// The user's raw-stock file ("KUCUN.xml" in the data folder): where the
// summaries, the processing sheet and the cutting list look a bar size up
// after the list's own library.

#include "envora/steelyuancaidata.h"

namespace barsum {

// The records of the user's raw-stock file, read anew on every call (the
// user or another program may have changed it since). A missing, empty or
// damaged file gives no records and says nothing here: the program tells
// the user of a damaged one once, when a document opens.
CVes_SteelYuanCaiDataLib userStockFile();

} // namespace barsum
