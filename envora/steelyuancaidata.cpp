/*
 * Reads, checks, writes and archives a list of stock steel bar records, each holding a diameter,
 * type, grade, length, price and name. An XML file or byte array goes through read. read parses
 * each STEEL element with readSteel into raw values and holds them to what a stock bar can be with
 * senseless. It replaces the held list only when the whole document read without fault. writeFile
 * writes the same elements back through platform::saveFile, and Serialize stores and loads the
 * list in a binary archive under a schema number. Records are owned through unique_ptr, so
 * pointers from at, append and getYuanCai stay valid until that record is removed or the list is
 * replaced.
 */
#include "envora/steelyuancaidata.h"

#include "envora/rules.h"
#include "platform/archive.h"
#include "platform/datafile.h"
#include "platform/folders.h"
#include "platform/gbk.h"
#include "platform/savefile.h"

#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Both the only schema Serialize writes and the only one it accepts on load, since readSchema is
// given it as both bounds.
constexpr int kSchema = 1;
// The least bytes one stored record takes: five numbers and an empty text.
constexpr qsizetype kLeastRecordBytes = 5 * 4 + 1;

// NaN, infinity and any magnitude at or past float's largest value become 0 rather than an
// infinite float; 1e40, for example, gives 0.
float finiteOrZero(double v)
{
    return std::isfinite(v) && std::abs(v) < double(std::numeric_limits<float>::max()) ? float(v)
                                                                                        : 0.0f;
}

// A number of the file; an empty text is 0. `bad` names the first text
// that is no number (a hex "0x10", "12米"): such a file is refused rather
// than read as 0.
double toNumber(QStringView text, const char* what, QString* bad)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = trimmed.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // Only the first fault is named: later fields still parse, but they leave an already set text
    // as it is.
    if (bad->isEmpty())
        *bad = QStringLiteral("%1的值“%2”不是数字。").arg(QLatin1String(what), trimmed.toString());
    return 0.0;
}

// A whole number of the file, which must be given: an empty text, a
// fraction or a number no int holds is named in `bad`.
int toWhole(QStringView text, const char* what, QString* bad)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (bad->isEmpty())
            *bad = QStringLiteral("没有给出%1。").arg(QLatin1String(what));
        return 0;
    }
    const double v = toNumber(trimmed, what, bad);
    // This also returns 0 when an earlier field has already set `bad`, so a refused file never
    // reads further values as faults.
    if (!bad->isEmpty())
        return 0;
    // A value such as 12.5, or 3e9 (past int's range), is refused here rather than truncated or
    // wrapped.
    if (v != std::trunc(v) || v < double(std::numeric_limits<int>::min())
        || v > double(std::numeric_limits<int>::max())) {
        *bad = QStringLiteral("%1的值“%2”不是整数。").arg(QLatin1String(what), trimmed.toString());
        return 0;
    }
    return int(v);
}

// A record's values read as given, before they are held to what a stock
// bar can be.
struct ReadSteel {
    CVes_SteelYuanCaiData record;
    // The diameter as written, kept as a double because DN's narrowing turns a non-finite or huge
    // value into 0 and would hide what the file said.
    double diameter = 0.0;
};

// The attributes are taken before the children, because readNextStartElement moves the reader off
// the STEEL start element. Children may come in any order, a repeated child overwrites the earlier
// one, and a missing one keeps the record's default. The loop ends at STEEL's end element, which
// leaves the reader ready for the next sibling.
ReadSteel readSteel(QXmlStreamReader& x, QString* bad)
{
    ReadSteel read;
    CVes_SteelYuanCaiData& r = read.record;
    const auto a = x.attributes();
    read.diameter = toNumber(a.value(QLatin1String("DN")), "DN", bad);
    r.DN = finiteOrZero(read.diameter);
    r.steelType = toWhole(a.value(QLatin1String("TYPE")), "TYPE", bad);
    r.grade = toWhole(a.value(QLatin1String("GRADE")), "GRADE", bad);
    while (x.readNextStartElement()) {
        if (x.name() == u"PRICE")
            r.price = finiteOrZero(toNumber(x.readElementText(), "PRICE", bad));
        else if (x.name() == u"LENGTH")
            r.length = toWhole(x.readElementText(), "LENGTH", bad);
        else if (x.name() == u"NAME")
            r.name = x.readElementText();
        else
            x.skipCurrentElement();
    }
    return read;
}

// Why a record read whole cannot stand for stock bars; empty when it can.
QString senseless(const ReadSteel& read, const std::function<bool(int)>& knownGrade)
{
    const CVes_SteelYuanCaiData& r = read.record;
    // DN is tested as well as the double, since a tiny positive value such as 1e-50 narrows to
    // 0.0f.
    if (!(read.diameter > 0.0 && r.DN > 0.0f && envora::isStoredDiameter(read.diameter)))
        return QStringLiteral("直径%1毫米不能使用：应大于0且不超过%2毫米。")
            .arg(read.diameter)
            .arg(envora::kMaxStoredDiameter);
    if (r.steelType != 0 && r.steelType != 1)
        return QStringLiteral("种类TYPE为%1，只能是0（普通钢筋）或1（环氧树脂涂层钢筋）。").arg(r.steelType);
    // An empty knownGrade skips this check, so any whole grade is taken.
    if (knownGrade && !knownGrade(r.grade))
        return QStringLiteral("级别GRADE为%1，不是程序中的钢筋级别。").arg(r.grade);
    // Coils lie from kCoilLength up to -1 and straight bars from 1 to kMaxFileLength, so 0 belongs
    // to neither range and is refused.
    const bool coil = r.length >= CVes_SteelYuanCaiData::kCoilLength && r.length <= -1;
    if (!coil && (r.length < 1 || r.length > CVes_SteelYuanCaiData::kMaxFileLength))
        return QStringLiteral("原材长度%1毫米不能使用：直条应在1到%2毫米之间，盘条写作-1到%3。")
            .arg(r.length)
            .arg(CVes_SteelYuanCaiData::kMaxFileLength)
            .arg(CVes_SteelYuanCaiData::kCoilLength);
    // A name GBK cannot encode is refused here rather than failing later, when Serialize writes
    // the name.
    if (!platform::gbk::canEncode(r.name))
        return QStringLiteral("名称“%1”含有钢筋表文件不能保存的字符。").arg(r.name);
    return {};
}

} // namespace

// Rounds to whole millimetres, so 6.0004 m gives 6000 mm. A huge value clamps to int's range, and
// NaN or infinity leaves length unchanged.
void CVes_SteelYuanCaiData::setLengthMetres(double metres)
{
    const double mm = std::round(metres * 1000.0);
    if (!std::isfinite(mm))
        return;
    length = int(std::clamp(mm, double(std::numeric_limits<int>::min()),
                            double(std::numeric_limits<int>::max())));
}

CVes_SteelYuanCaiDataLib::CVes_SteelYuanCaiDataLib() = default;
CVes_SteelYuanCaiDataLib::~CVes_SteelYuanCaiDataLib() = default;
CVes_SteelYuanCaiDataLib::CVes_SteelYuanCaiDataLib(CVes_SteelYuanCaiDataLib&&) noexcept = default;
CVes_SteelYuanCaiDataLib&
CVes_SteelYuanCaiDataLib::operator=(CVes_SteelYuanCaiDataLib&&) noexcept = default;

// A deep copy: each record is copied into a new allocation through append, so the two lists share
// no records.
CVes_SteelYuanCaiDataLib::CVes_SteelYuanCaiDataLib(const CVes_SteelYuanCaiDataLib& other)
{
    for (const auto& r : other.m_records)
        append(*r);
}

CVes_SteelYuanCaiDataLib& CVes_SteelYuanCaiDataLib::operator=(const CVes_SteelYuanCaiDataLib& other)
{
    if (this != &other) {
        // Building the copy first means a failed allocation leaves this list as it was.
        CVes_SteelYuanCaiDataLib copy(other);
        m_records = std::move(copy.m_records);
    }
    return *this;
}

namespace {

// What is wrong where the XML reader stopped, in the user's words.
QString xmlFaultText(const QXmlStreamReader& x)
{
    switch (x.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("文件在这里中断，内容不完整。");
    case QXmlStreamReader::NotWellFormedError:
        return QStringLiteral("这里的内容不是正确的XML格式。");
    default:
        return QStringLiteral("这里的内容不能读取。");
    }
}

} // namespace

// Any refusal leaves the held records untouched. A null `error` only drops the reason.
bool CVes_SteelYuanCaiDataLib::readFile(const QString& path, QString* error,
                                        const std::function<bool(int)>& knownGrade)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (const QString unusable = platform::unusableFileText(path); !unusable.isEmpty())
        return refuse(unusable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("文件不能打开（%1）。").arg(file.errorString()));
    QXmlStreamReader x(&file);
    return read(x, error, knownGrade);
}

bool CVes_SteelYuanCaiDataLib::readBytes(const QByteArray& bytes, QString* error,
                                         const std::function<bool(int)>& knownGrade)
{
    QXmlStreamReader x(bytes);
    return read(x, error, knownGrade);
}

// All or nothing: records collect in a local vector, and m_records is replaced only after the last
// element has read cleanly. Elements under the root other than STEEL are skipped.
bool CVes_SteelYuanCaiDataLib::read(QXmlStreamReader& x, QString* error,
                                    const std::function<bool(int)>& knownGrade)
{
    const auto refuse = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!x.readNextStartElement() || x.name() != u"STEELYUANCAI")
        return refuse(QStringLiteral("不是原材库文件。"));
    std::vector<std::unique_ptr<CVes_SteelYuanCaiData>> records;
    while (x.readNextStartElement()) {
        if (x.name() != u"STEEL") {
            x.skipCurrentElement();
            continue;
        }
        // The line is taken before readSteel moves on, so a value fault names the line where its
        // record starts.
        const qint64 line = x.lineNumber();
        QString bad;
        const ReadSteel read = readSteel(x, &bad);
        // An XML fault is left to the report below, which names the reader's own position and
        // fault rather than a value fault.
        if (x.hasError())
            break;
        // What every table saves of a record it must read again, and cuts
        // and prices bars by: a record no stock bar can be refuses the file
        // rather than have bars cut from it, or have it edited and written
        // back, or make the user's lists unsaveable.
        if (bad.isEmpty())
            bad = senseless(read, knownGrade);
        if (!bad.isEmpty())
            return refuse(QStringLiteral("第%1行：%2").arg(line).arg(bad));
        records.push_back(std::make_unique<CVes_SteelYuanCaiData>(read.record));
    }
    // A file cut short gives nothing rather than part of a list.
    if (x.hasError())
        return refuse(QStringLiteral("第%1行：%2").arg(x.lineNumber()).arg(xmlFaultText(x)));
    m_records = std::move(records);
    return true;
}

// The whole document is built in memory and handed to saveFile in one piece. Numbers use the
// shortest text that reads back to the same value, so reading the file back restores each float
// exactly.
bool CVes_SteelYuanCaiDataLib::writeFile(const QString& path, QString* error) const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("STEELYUANCAI"));
    for (const auto& r : m_records) {
        w.writeStartElement(QStringLiteral("STEEL"));
        w.writeAttribute(QStringLiteral("DN"), QString::number(r->DN, 'g', QLocale::FloatingPointShortest));
        w.writeAttribute(QStringLiteral("TYPE"), QString::number(r->steelType));
        w.writeAttribute(QStringLiteral("GRADE"), QString::number(r->grade));
        // An empty name is left out; readSteel then keeps the default name, so the record reads
        // back the same.
        if (!r->name.isEmpty())
            w.writeTextElement(QStringLiteral("NAME"), r->name);
        w.writeTextElement(QStringLiteral("PRICE"),
                           QString::number(r->price, 'g', QLocale::FloatingPointShortest));
        w.writeTextElement(QStringLiteral("LENGTH"), QString::number(r->length));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return platform::saveFile(path, out).passReason(error);
}

// An index out of range gives null rather than failing.
CVes_SteelYuanCaiData* CVes_SteelYuanCaiDataLib::at(int index)
{
    return index >= 0 && index < count() ? m_records[size_t(index)].get() : nullptr;
}

const CVes_SteelYuanCaiData* CVes_SteelYuanCaiDataLib::at(int index) const
{
    return index >= 0 && index < count() ? m_records[size_t(index)].get() : nullptr;
}

// The list holds its own copy of the record; the returned pointer is owned by the list.
CVes_SteelYuanCaiData* CVes_SteelYuanCaiDataLib::append(const CVes_SteelYuanCaiData& record)
{
    m_records.push_back(std::make_unique<CVes_SteelYuanCaiData>(record));
    return m_records.back().get();
}

// An index out of range is ignored. Later records shift down by one index.
void CVes_SteelYuanCaiDataLib::removeAt(int index)
{
    if (index >= 0 && index < count())
        m_records.erase(m_records.begin() + index);
}

void CVes_SteelYuanCaiDataLib::removeAll()
{
    m_records.clear();
}

// Returns the first record matching all three, comparing the diameter with exact float equality,
// so 12.0f finds only a record whose DN is exactly that float.
const CVes_SteelYuanCaiData* CVes_SteelYuanCaiDataLib::getYuanCai(float d, unsigned grade,
                                                                  unsigned type) const
{
    for (const auto& r : m_records)
        if (r->DN == d && unsigned(r->grade) == grade && unsigned(r->steelType) == type)
            return r.get();
    return nullptr;
}

CVes_SteelYuanCaiData* CVes_SteelYuanCaiDataLib::getYuanCai(float d, unsigned grade, unsigned type)
{
    // The non-const form reuses the const search; the cast is sound because the records themselves
    // are not const.
    return const_cast<CVes_SteelYuanCaiData*>(std::as_const(*this).getYuanCai(d, grade, type));
}

// Storing and loading keep one order: the schema, the count, then for each record the diameter,
// type, grade, length, price and name.
void CVes_SteelYuanCaiDataLib::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar << std::int32_t(kSchema) << std::int32_t(count());
        for (const auto& r : m_records) {
            ar << r->DN << std::int32_t(r->steelType) << std::int32_t(r->grade)
               << std::int32_t(r->length) << r->price;
            // The rethrow keeps the text that failed and names the stock name as its source.
            try {
                ar << r->name;
            } catch (const platform::TextEncodingError& e) {
                // Names come from the stock file, not from the sheet.
                throw platform::TextEncodingError(e.text(), QStringLiteral("原材库名称"));
            }
        }
        return;
    }
    ar.readSchema(kSchema, kSchema);
    // kLeastRecordBytes is the smallest size one record can take in the archive.
    const std::int32_t n = ar.readIntCount(kLeastRecordBytes);
    std::vector<std::unique_ptr<CVes_SteelYuanCaiData>> records;
    records.reserve(size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<CVes_SteelYuanCaiData>();
        std::int32_t type = 0, grade = 0, length = 0;
        ar >> r->DN >> type >> grade >> length >> r->price >> r->name;
        // Only the diameter and price are checked on load; type, grade and length are taken as
        // stored.
        platform::requireFiniteInRange(r->DN, 0.0, envora::kMaxStoredDiameter, "stock diameter");
        platform::requireFiniteInRange(r->price, -HUGE_VAL, HUGE_VAL, "stock price");
        r->steelType = type;
        r->grade = grade;
        r->length = length;
        records.push_back(std::move(r));
    }
    // The list is replaced only after every record has loaded, so a throw partway through leaves
    // the old list.
    m_records = std::move(records);
}

// Compares records pairwise in order, so the same records in another order are unequal.
bool CVes_SteelYuanCaiDataLib::operator==(const CVes_SteelYuanCaiDataLib& other) const
{
    if (count() != other.count())
        return false;
    for (int i = 0; i < count(); ++i)
        if (!(*at(i) == *other.at(i)))
            return false;
    return true;
}

namespace envora {

QString defaultYuanCaiPath()
{
    return platform::dataFolder() + QStringLiteral("KUCUN.xml");
}

} // namespace envora
