// The sort rules ("sortrule.rul" and the block inside sheet files): read,
// used for the loss of a few diameters, written and read back unchanged; read
// from a file, the rules are taken exactly when the stream reads.

#include "fuzz/fuzzsupport.h"

#include "platform/archive.h"
#include "tables/shared/sortrules.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Read from a file, as the user's default rules are: a file not read
    // says why and changes nothing.
    const QString file = fuzz::writeScratchFile("sortrule.rul", fuzz::bytesOf(data, size));
    CVes_SortRules fromFile;
    fromFile.m_lossBar = -1;
    QString reason;
    const bool fileRead = fromFile.readFromFile(file, &reason);
    FUZZ_CHECK(fileRead == reason.isEmpty());
    if (!fileRead)
        FUZZ_CHECK(fromFile.m_lossBar == -1);

    CVes_SortRules rules;
    try {
        platform::Archive ar(fuzz::bytesOf(data, size));
        rules.Serialize(ar);
    } catch (const platform::ArchiveError&) {
        FUZZ_CHECK(!fileRead);
        return 0;
    } catch (const platform::SchemaError&) {
        FUZZ_CHECK(!fileRead);
        return 0;
    }
    FUZZ_CHECK(fileRead);
    for (double d : {6.0, 12.0, 25.0})
        FUZZ_CHECK(std::isfinite(rules.lossPercent(d)));
    platform::Archive out;
    rules.Serialize(out);
    CVes_SortRules back;
    platform::Archive in(out.data());
    back.Serialize(in);
    platform::Archive again;
    back.Serialize(again);
    FUZZ_CHECK(again.data() == out.data());
    return 0;
}
