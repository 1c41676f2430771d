#include "tables/barlist/quantityrows.h"

#include "platform/archive.h"
#include "platform/hostservices.h"
#include "tables/barlist/setuptable.h"
#include "tables/quantity/barlistreader.h"

QList<CVes_SLTableLine*> quantityRowsOf(const CVes_SetupTable& list)
{
    return list.transformSL(0);
}

namespace {

std::optional<BarListRows> readBarListForQuantities(const QString& path)
{
    CVes_SetupTable list;
    try {
        if (!list.OpenFile(path))
            return std::nullopt;
    } catch (const platform::SchemaError&) {
        // A bar list of a newer program, or a damaged one, is left out.
        return std::nullopt;
    }
    return BarListRows{list.transformSL(0)};
}

// Lent when the tables library loads, before any sheet imports.
[[maybe_unused]] const bool g_barListReaderLent = (setBarListReader(&readBarListForQuantities), true);

} // namespace
