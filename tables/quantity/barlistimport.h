#pragma once
// Bar lists read for a quantity sheet's import. Reading a folder of big
// lists takes long, so the lists are read first, behind the progress window
// on a worker thread and with nothing of any sheet in hand; the sheet then
// takes their rows on the window's thread. Cancelled, the lists read are
// dropped whole and no sheet has changed.

#include "platform/hostservices.h"
#include "tables/framework/tablebase.h"
#include "tables/quantity/barlistreader.h"

#include <QStringList>

#include <optional>
#include <vector>

class BarListImport {
public:
    // `elementTypes` names the element type of the list of the same index
    // (empty: none).
    BarListImport(QStringList paths, QStringList elementTypes);
    ~BarListImport();
    BarListImport(const BarListImport&) = delete;
    BarListImport& operator=(const BarListImport&) = delete;

    // Reads the lists behind the progress window, which the user may
    // cancel; false when cancelled (then nothing is kept). Once they are
    // read, `give` (when set) runs a slice at a time behind the same window,
    // which can no longer be cancelled, until it answers that it is done:
    // what the caller makes of the lists, with the user kept from it.
    bool readWithProgress(const platform::UiSlices& give = {});
    // Reads the lists in turn on the calling thread, stopping when `cancel`
    // is set; false when cancelled (then nothing is kept).
    bool read(const std::atomic<bool>& cancel, const platform::WorkProgress& progress);

    // The rows of every list, in whatever unit it shows its shapes, which
    // the caller then owns: those of lists without a type first; then, per
    // type in the order first met, an element-type row and the rows of that
    // type's lists, so that the summary counts their bars under their type.
    TableLineList take();

private:
    void clear();

    QStringList m_paths;
    QStringList m_types;
    // The lists read, by index of their path; none where a file did not
    // open (or is newer).
    std::vector<std::optional<BarListRows>> m_lists;
};
