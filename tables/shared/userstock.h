#pragma once
// The user's raw-stock file ("KUCUN.xml" in the data folder): where the
// summaries, the processing sheet and the cutting list look a bar size up
// after the list's own library.

#include "envora/steelyuancaidata.h"

#include <QString>

namespace barsum {

// Reads a raw-stock file as the sheets take it: every record a stock bar
// of a grade the program knows (one a bar may be given, or one a file may
// carry; see CVes_SteelYuanCaiDataLib::readFile).
// False, with the reason and its line, when the file cannot be used; the
// library is then left as it was. `into` may be null (only the check).
bool readUserStock(const QString& path, CVes_SteelYuanCaiDataLib* into, QString* reason);

// The records of the user's raw-stock file as it is at the call (the user
// or another program may have changed it since the last): its bytes are
// read on every call, and taken apart again when they changed. A missing, empty or
// damaged file, or one holding a record no stock bar can be, gives no
// records and says nothing here: the program tells the user of it, with
// its line, when a document opens and when a sheet is made.
CVes_SteelYuanCaiDataLib userStockFile();

} // namespace barsum
