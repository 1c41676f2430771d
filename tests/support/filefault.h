#pragma once
// Makes the file layer refuse chosen reads or writes while it lives, as the
// system would refuse them. Root reads and writes any file whatever its
// permissions, so a test of what a refused read or write does refuses it
// this way, and fails as root too when the rule it tests is broken.

#include "platform/savefile.h"

#include <QDir>
#include <QString>

#include <utility>

namespace test {

class FileFaultScope {
public:
    explicit FileFaultScope(platform::FileFault fault) { platform::setFileFault(std::move(fault)); }
    // Refuses `access` to `path` and to everything under it with
    // `systemError` (EACCES, ENOSPC, EROFS, …).
    FileFaultScope(platform::FileAccess access, const QString& path, int systemError)
        : FileFaultScope([access, systemError, under = QDir::cleanPath(path)](platform::FileAccess a,
                                                                               const QString& p) {
              const QString at = QDir::cleanPath(p);
              const bool inside = at == under || at.startsWith(under + u'/');
              return a == access && inside ? systemError : 0;
          })
    {
    }
    ~FileFaultScope() { platform::setFileFault({}); }
    FileFaultScope(const FileFaultScope&) = delete;
    FileFaultScope& operator=(const FileFaultScope&) = delete;
};

} // namespace test
