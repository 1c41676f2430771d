#include "core/model/packedbar.h"

#include "core/model/barcore.h"
#include "platform/archive.h"

#include <zlib.h>

#include <cstring>
#include <exception>

namespace {

// The bar's own figures, after its shape: in and out alike.
template <typename Bar>
void figures(platform::Archive& ar, Bar& bar)
{
    const auto io = [&ar](auto& value) {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    };
    for (auto* value : {&bar.count, &bar.grade, &bar.steelType, &bar.calcLength, &bar.userValue,
                        &bar.bendCount, &bar.ownBendDiameters})
        io(*value);
    for (auto* value : {&bar.length, &bar.bendMult90, &bar.bendMult180, &bar.bendMult135, &bar.DN})
        io(*value);
}

// A bar's bytes repeat the layout of its shape's variables, and deflate to a
// quarter. Streams of small windows are kept a thread and reset for each
// bar: a new stream would cost far more than the bar's few hundred bytes.
constexpr int kWindowBits = -10; // raw deflate, a window of 1 KiB
constexpr int kMemLevel = 8;

QByteArray deflated(const QByteArray& bytes)
{
    struct Stream {
        z_stream z{};
        bool ok = deflateInit2(&z, 1, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        ~Stream() { deflateEnd(&z); }
    };
    thread_local Stream stream;
    const auto size = std::uint32_t(bytes.size());
    QByteArray out;
    if (!stream.ok || deflateReset(&stream.z) != Z_OK)
        return out;
    out.resize(qsizetype(sizeof size + deflateBound(&stream.z, size)));
    std::memcpy(out.data(), &size, sizeof size);
    stream.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.z.avail_in = size;
    stream.z.next_out = reinterpret_cast<Bytef*>(out.data() + sizeof size);
    stream.z.avail_out = uInt(out.size() - qsizetype(sizeof size));
    if (deflate(&stream.z, Z_FINISH) != Z_STREAM_END)
        return {};
    out.resize(qsizetype(sizeof size + stream.z.total_out));
    out.squeeze();
    return out;
}

QByteArray inflated(const QByteArray& packed)
{
    struct Stream {
        z_stream z{};
        bool ok = inflateInit2(&z, kWindowBits) == Z_OK;
        ~Stream() { inflateEnd(&z); }
    };
    thread_local Stream stream;
    std::uint32_t size = 0;
    if (packed.size() < qsizetype(sizeof size) || !stream.ok || inflateReset(&stream.z) != Z_OK)
        return {};
    std::memcpy(&size, packed.constData(), sizeof size);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    stream.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData() + sizeof size));
    stream.z.avail_in = uInt(packed.size() - qsizetype(sizeof size));
    stream.z.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.z.avail_out = size;
    if (inflate(&stream.z, Z_FINISH) != Z_STREAM_END || stream.z.total_out != size)
        return {};
    return out;
}

} // namespace

PackedBar::PackedBar(const CVes_BarCore& bar)
{
    platform::Archive ar;
    ar.holdMillimetres();
    // Storing a bar reads it only.
    auto& source = const_cast<CVes_BarCore&>(bar);
    source.CVes_ModelReference::Serialize(ar);
    figures(ar, source);
    m_bytes = deflated(ar.data());
}

std::unique_ptr<CVes_BarCore> PackedBar::unpack() const
{
    auto bar = std::make_unique<CVes_BarCore>();
    if (isNull())
        return bar;
    platform::Archive ar(inflated(m_bytes));
    ar.holdMillimetres();
    try {
        bar->CVes_ModelReference::Serialize(ar);
        figures(ar, *bar);
    } catch (const std::exception&) {
        // The bytes are this program's own and read back; were they ever
        // refused, the bar would show no shape rather than stop a drawing.
        return std::make_unique<CVes_BarCore>();
    }
    return bar;
}
