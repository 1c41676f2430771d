// Reads the archive's primitives in an order the input itself chooses: each
// byte picks the next read. Every read either answers a value or throws
// ArchiveError; none reads past the end or allocates from an unchecked count.
// A text reads as it reads alone, with nothing converted before it. The same
// reads of the same bytes arriving a few at a time (a file parsed as it is
// read) answer the same values, ask only for bytes of the stream and never
// read past the bytes arrived, all of them or, when the input says so, the
// first half only.

#include "fuzz/fuzzsupport.h"

#include "platform/archive.h"

#include <algorithm>
#include <string>

namespace {

// One read of the kind `op` chooses; answers what it read, as text.
std::string readOne(platform::Archive& ar, std::uint8_t op, const QByteArray& stream)
{
    const qsizetype before = ar.remaining();
    std::string read;
    switch (op % 10) {
    case 0: { std::int32_t v; ar >> v; read = std::to_string(v); break; }
    case 1: { std::uint32_t v; ar >> v; read = std::to_string(v); break; }
    case 2: { std::uint16_t v; ar >> v; read = std::to_string(v); break; }
    case 3: { std::uint8_t v; ar >> v; read = std::to_string(v); break; }
    case 4: { float v; ar >> v; read = QByteArray::number(v, 'g', 9).toStdString(); break; }
    case 5: { double v; ar >> v; read = QByteArray::number(v, 'g', 17).toStdString(); break; }
    case 6: {
        const qsizetype at = ar.position();
        QString v;
        ar >> v;
        platform::Archive alone(stream.mid(at, ar.position() - at));
        QString again;
        alone >> again;
        FUZZ_CHECK(again == v);
        read = v.toStdString();
        break;
    }
    case 7: {
        const qsizetype n = qsizetype(ar.readCount(op % 7));
        FUZZ_CHECK(n <= before);
        read = std::to_string(n);
        break;
    }
    case 8: {
        const qsizetype n = qsizetype(ar.readIntCount(1 + op % 5));
        FUZZ_CHECK(n <= before);
        read = std::to_string(n);
        break;
    }
    default: read = ar.readBytes(op % 16).toHex().toStdString(); break;
    }
    FUZZ_CHECK(ar.remaining() <= before && ar.remaining() >= 0);
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first bytes choose the reads, the rest is the stream; the first
    // also how many bytes arrive at a time and whether all of them do.
    const std::size_t plan = std::min<std::size_t>(data[0], size - 1);
    const QByteArray stream = fuzz::bytesOf(data + 1 + plan, size - 1 - plan);
    const qsizetype piece = 1 + data[0] % 13;
    const qsizetype stop = data[0] & 0x80 ? stream.size() / 2 : stream.size();
    platform::Archive whole(stream);
    qsizetype arrived = 0;
    platform::Archive arriving(stream, [&](qsizetype count) {
        FUZZ_CHECK(count > arrived && count <= stream.size());
        arrived = std::min(stop, std::max(count, arrived + piece));
        return arrived;
    });
    bool wholeEnded = false;
    bool arrivingEnded = false;
    for (std::size_t i = 0; i < plan && !wholeEnded; ++i) {
        const std::uint8_t op = data[1 + i];
        std::string fromWhole;
        try {
            fromWhole = readOne(whole, op, stream);
        } catch (const platform::ArchiveError&) {
            wholeEnded = true;
        }
        if (arrivingEnded)
            continue;
        try {
            const std::string fromArriving = readOne(arriving, op, stream);
            FUZZ_CHECK(!wholeEnded && fromArriving == fromWhole);
        } catch (const platform::ArchiveError&) {
            arrivingEnded = true;
            // Only the bytes that never arrived end it before the whole.
            FUZZ_CHECK(wholeEnded || (stop < stream.size() && whole.position() > stop));
        }
        FUZZ_CHECK(arriving.position() <= arrived);
    }
    return 0;
}
