/*
 * Implements the out-of-line parts of Archive: text and count prefixes, raw byte runs, waiting for
 * bytes still arriving, and the error helpers. Writing appends through grow(), which keeps spare
 * room past m_size; reading advances m_pos only after need() has found the bytes present, and asks
 * waitForArrival when they are not yet counted as arrived. Texts are stored as GBK, ASCII by a
 * direct copy, and each archive remembers its conversions in m_writtenTexts and m_readTexts, so a
 * repeated text is converted once.
 */
#include "platform/archive.h"

#include "platform/gbk.h"

#include <algorithm>

namespace platform {

TextEncodingError::TextEncodingError(const QString& text, const QString& where)
    : ArchiveError("text cannot be stored in GBK: " + text.toStdString()), m_text(text), m_where(where)
{
}

QString TextEncodingError::message() const
{
    const QString what = QStringLiteral("文字“%1”含有不能保存的字符。").arg(m_text);
    return m_where.isEmpty() ? what : m_where + QStringLiteral("中的") + what;
}

void refuseOutOfRange(const char* what)
{
    throw ArchiveError(std::string(what) + " out of range");
}

namespace {

// A text as it can be stored again: what GBK cannot hold (the replacement
// of bytes that were no GBK, or a character of a wide string outside GBK)
// becomes '?', as the file's code page would write it. A damaged text then
// still lets its file be saved.
QString storable(const QString& text)
{
    // A text that GBK holds whole is returned untouched, without the walk below.
    if (gbk::canEncode(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, so a character outside the BMP becomes one
        // '?', not two.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size()
            && text[i + 1].isLowSurrogate();
        const QString one = text.mid(i, pair ? 2 : 1);
        out += gbk::canEncode(one) ? one : QStringLiteral("?");
        i += pair ? 1 : 0;
    }
    return out;
}

} // namespace

Archive::Archive() : m_storing(true) {}

Archive::Archive(QByteArray data)
    : m_data(std::move(data)), m_size(m_data.size()), m_arrived(m_size), m_storing(false)
{
}

Archive::Archive(QByteArray data, std::function<qsizetype(qsizetype)> waitFor)
    : m_data(std::move(data)), m_size(m_data.size()), m_waitFor(std::move(waitFor)),
      m_storing(false)
{
    // Without a callback the stream counts as complete; with one, m_arrived starts at 0 and the
    // first read asks the callback.
    if (!m_waitFor)
        m_arrived = m_size;
}

void Archive::waitForArrival(qsizetype n)
{
    if (n < 0 || n > remaining() || !m_waitFor)
        refuseEnd();
    // The callback is asked for a count from the start, and its answer is capped at m_size.
    // Example: at m_pos 100 a read of 8 asks for 108; an answer of 104 leaves the read 4 short,
    // and it throws.
    m_arrived = std::min(m_waitFor(m_pos + n), m_size);
    if (n > m_arrived - m_pos)
        refuseEnd();
}

// m_data is mutable so that this const accessor can drop the spare room that grow() left past
// m_size.
const QByteArray& Archive::data() const
{
    if (m_data.size() != m_size)
        m_data.truncate(m_size);
    return m_data;
}

void Archive::refuseEnd()
{
    throw ArchiveError("unexpected end of archive");
}

void Archive::refuseDirection() const
{
    throw std::logic_error(m_storing ? "archive is storing" : "archive is loading");
}

void Archive::makeRoom(qsizetype n)
{
    const qsizetype capacity = m_data.capacity();
    // Example: capacity 64, m_size 60 and n 8 give max(128, 68) = 128 bytes; whatever lies past
    // m_size is spare.
    m_data.resize(m_size + n <= capacity ? capacity : std::max(2 * capacity, m_size + n));
}

void Archive::writeLength(std::uint32_t n)
{
    // Example: 300 is stored as FF 2C 01. A 16-bit 0xFFFE is never written, since the reader takes
    // it as the wide-string marker.
    if (n < 0xFF) {
        put<std::uint8_t>(static_cast<std::uint8_t>(n));
        return;
    }
    put<std::uint8_t>(0xFF);
    if (n < 0xFFFE) {
        put<std::uint16_t>(static_cast<std::uint16_t>(n));
    } else {
        put<std::uint16_t>(0xFFFF);
        put<std::uint32_t>(n);
    }
}

Archive& Archive::operator<<(const QString& v)
{
    requireStoring();
    if (gbk::isAscii(v)) {
        // Below 0x80 GBK is ASCII: the text's code units are its bytes.
        writeLength(static_cast<std::uint32_t>(v.size()));
        if (v.isEmpty())
            return *this;
        char* out = grow(v.size());
        for (QChar c : v)
            *out++ = static_cast<char>(c.unicode());
        return *this;
    }
    QByteArray bytes;
    if (const QByteArray* known = m_writtenTexts.find(v)) {
        bytes = *known;
    } else {
        bool ok = true;
        bytes = gbk::encode(v, &ok);
        // The throw comes before the length prefix is written, so no prefix is left without its
        // bytes.
        if (!ok)
            throw TextEncodingError(v);
        m_writtenTexts.keep(v, bytes);
    }
    writeLength(static_cast<std::uint32_t>(bytes.size()));
    writeBytes(bytes);
    return *this;
}

QString Archive::decodeText(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // The key is a view into m_data, which stays valid because a loading archive never changes its
    // bytes.
    if (const QString* known = m_readTexts.find(bytes))
        return *known;
    QString text = gbk::decode(bytes);
    // Only bytes that were no GBK decode to what GBK cannot hold again.
    if (text.contains(QChar::ReplacementCharacter))
        text = storable(text);
    m_readTexts.keep(bytes, text);
    return text;
}

Archive& Archive::operator>>(QString& v)
{
    bool wide = false;
    // Example: 05 is a length of 5; FF 2C 01 is 300; FF FE FF 03 starts a wide string of three
    // units.
    std::uint32_t n = get<std::uint8_t>();
    if (n == 0xFF) {
        n = get<std::uint16_t>();
        if (n == 0xFFFE) {
            // The framework's marker for a UTF-16 string; its length follows
            // in the same prefix forms, counting UTF-16 units.
            wide = true;
            n = get<std::uint8_t>();
            if (n == 0xFF) {
                n = get<std::uint16_t>();
                if (n == 0xFFFF)
                    n = get<std::uint32_t>();
            }
        } else if (n == 0xFFFF) {
            n = get<std::uint32_t>();
        }
    }
    const qsizetype bytes = wide ? qsizetype(n) * 2 : qsizetype(n);
    // Every byte of the text is checked to be there before a QString is sized from n, so a damaged
    // length throws rather than allocating.
    need(bytes);
    const char* p = m_data.constData() + m_pos;
    if (wide) {
        QString s(qsizetype(n), Qt::Uninitialized);
        for (qsizetype i = 0; i < qsizetype(n); ++i)
            s[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
        v = storable(s);
    } else {
        v = decodeText(QByteArrayView(p, bytes));
    }
    m_pos += bytes;
    return *this;
}

void Archive::writeCount(std::uint32_t count)
{
    if (count < 0xFFFF) {
        put<std::uint16_t>(static_cast<std::uint16_t>(count));
    } else {
        put<std::uint16_t>(0xFFFF);
        put<std::uint32_t>(count);
    }
}

std::uint32_t Archive::readCount(qsizetype elementSize)
{
    std::uint32_t n = get<std::uint16_t>();
    if (n == 0xFFFF)
        n = get<std::uint32_t>();
    // Dividing the bytes left, rather than multiplying n, keeps the test from overflowing.
    // Example: with 10 bytes left at 4 bytes each, any count above 2 is refused.
    if (qsizetype(n) > remaining() / std::max<qsizetype>(elementSize, 1))
        throw ArchiveError("element count exceeds the archive");
    return n;
}

std::int32_t Archive::readIntCount(qsizetype elementSize)
{
    const auto n = get<std::int32_t>();
    if (n < 0 || qsizetype(n) > remaining() / std::max<qsizetype>(elementSize, 1))
        throw ArchiveError("element count exceeds the archive");
    return n;
}

void Archive::writeBytes(const QByteArray& bytes)
{
    requireStoring();
    if (!bytes.isEmpty())
        std::memcpy(grow(bytes.size()), bytes.constData(), size_t(bytes.size()));
}

QByteArray Archive::readBytes(qsizetype n)
{
    requireLoading();
    need(n);
    QByteArray out(m_data.constData() + m_pos, n);
    m_pos += n;
    return out;
}

} // namespace platform
