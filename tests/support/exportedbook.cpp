/*
 * Helpers for tests that check exported workbooks. Members are pulled out of the zip by running
 * the unzip tool, and ExportedBook reads one sheet's XML, the shared strings and the styles with
 * regular expressions rather than an XML parser. Cells are found by reference: text resolves a
 * shared-string index, number reads a plain value, and shown formats that value by a reduced
 * reading of the cell's number format. workbookDigests hashes every member, masking times and
 * hashing PNGs by pixels, for comparison against fixtures that recordedLines can rewrite.
 * ExportFolder redirects the temporary and save folders, and the host classes answer prompts
 * without a user.
 */
#include "tests/support/exportedbook.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>
#include <cmath>

namespace test {

namespace {

// An attribute's text with its character references read.
QString unescapedAttribute(QString text)
{
    // Both the decimal and the hex form of a newline reference are read.
    text.replace(QLatin1String("&#10;"), QLatin1String("\n"));
    text.replace(QLatin1String("&#xA;"), QLatin1String("\n"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // &amp; goes last; done first, "&amp;lt;" would wrongly end as "<" instead of "&lt;".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

QString member(const QString& zip, const QString& name)
{
    QProcess unzip;
    // -p writes the member to standard output; a timeout after 30 s, a failed run or a missing
    // member gives an empty string.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

std::vector<std::pair<QByteArray, QByteArray>> workbookMembers(const QString& zip)
{
    // Unpacked whole at once: a tool run a member takes long for a big
    // workbook.
    QTemporaryDir unpacked;
    QProcess unzip;
    // -Z1 lists member names one per line; the trailing empty entry left by split is skipped
    // below.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    if (!unpacked.isValid() || !unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    const QList<QByteArray> names = unzip.readAllStandardOutput().split('\n');
    // The same QProcess is started again, which is possible because the listing run has already
    // finished.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-qq"), zip, QStringLiteral("-d"), unpacked.path()});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    std::vector<std::pair<QByteArray, QByteArray>> members;
    for (const QByteArray& name : names) {
        if (name.isEmpty())
            continue;
        QFile file(unpacked.filePath(QString::fromUtf8(name)));
        // Any member that cannot be read makes the whole result empty.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = file.readAll();
        if (name == "docProps/core.xml") {
            // Creation and modification times in the core properties change on each export;
            // replacing them with TIME keeps the digests stable.
            static const QRegularExpression time(
                QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"));
            bytes = QString::fromUtf8(bytes).replace(time, QStringLiteral("TIME")).toUtf8();
        }
        members.emplace_back(name, bytes);
    }
    return members;
}

QStringList workbookDigests(const QString& zip)
{
    QStringList lines;
    // Taken by value so that a PNG's bytes can be swapped for its pixels.
    for (auto [name, bytes] : workbookMembers(zip)) {
        if (name.endsWith(".png")) {
            const QImage image = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
            // Hashing the decoded ARGB32 pixels makes two encodings of the same image give the
            // same digest.
            bytes = QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        }
        // One line per member: its name, a space, and the hex SHA-1 of its bytes.
        lines << QString::fromUtf8(name) + u' '
                + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    return lines;
}

QStringList recordedLines(const QString& fixture, const char* recordInto, const QStringList& written)
{
    // When the environment variable named by recordInto is set, the written lines go to that file,
    // each followed by a newline. The fixture is read only after that write.
    if (const QByteArray record = qgetenv(recordInto); !record.isEmpty()) {
        QFile out(QString::fromLocal8Bit(record));
        if (out.open(QIODevice::WriteOnly))
            out.write(written.join(u'\n').toUtf8() + '\n');
    }
    QFile file(fixture);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Blank lines are dropped; a fixture that cannot be opened gives an empty list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

ExportedBook::ExportedBook(const QString& path, int sheetIndex) : m_sheetIndex(sheetIndex), m_path(path)
{
    m_workbook = member(path, QStringLiteral("xl/workbook.xml"));
    m_sheet = member(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetIndex));
    m_styles = member(path, QStringLiteral("xl/styles.xml"));
    const QString shared = member(path, QStringLiteral("xl/sharedStrings.xml"));
    // Captures the text of each <si><t>…</t></si> in document order; text() uses that position as
    // the shared-string index. The dot option lets text span lines.
    const QRegularExpression item(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (auto it = item.globalMatch(shared); it.hasNext();)
        m_strings << it.next().captured(1);
}

QStringList ExportedBook::sheetNames() const
{
    QStringList names;
    const QRegularExpression sheet(QStringLiteral("<sheet name=\"([^\"]*)\""));
    for (auto it = sheet.globalMatch(m_workbook); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

QString ExportedBook::cell(const QString& name) const
{
    // The closing quote after the name keeps A1 from matching A10; the cell may be self-closing or
    // run lazily to its first </c>. An absent cell gives an empty string.
    return QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*?(/>|>.*?</c>)").arg(name))
        .match(m_sheet)
        .captured(0);
}

QString ExportedBook::text(const QString& name) const
{
    // Only string-typed cells match; an index past the end gives an empty string through value().
    const auto index = QRegularExpression(QStringLiteral("t=\"s\"[^>]*><v>(\\d+)</v>")).match(cell(name));
    return index.hasMatch() ? m_strings.value(index.captured(1).toInt()) : QString();
}

bool ExportedBook::bordered(const QString& name) const
{
    const auto border = QRegularExpression(QStringLiteral("borderId=\"(\\d+)\"")).match(look(name));
    // Border 0 counts as no border, and a cell without a style is not bordered.
    return border.hasMatch() && border.captured(1) != QLatin1String("0");
}

QString ExportedBook::look(const QString& name) const
{
    // The leading space keeps this from matching inside an attribute whose name merely ends in s.
    const auto style = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(cell(name));
    if (!style.hasMatch())
        return {};
    const QString xfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                           QRegularExpression::DotMatchesEverythingOption)
                            .match(m_styles)
                            .captured(1);
    QStringList entries;
    // The style number s indexes this list of <xf> entries in order; one out of range gives an
    // empty string.
    const QRegularExpression xf(QStringLiteral("<xf [^>]*?(?:/>|>.*?</xf>)"));
    for (auto it = xf.globalMatch(xfs); it.hasNext();)
        entries << it.next().captured(0);
    return entries.value(style.captured(1).toInt());
}

std::optional<double> ExportedBook::number(const QString& name) const
{
    // Anchored at both ends, so only a bare value with r, then an optional s, then an optional
    // t="n", in that order, counts as a number; string or formula cells give nullopt.
    const auto value = QRegularExpression(QStringLiteral("^<c r=\"[A-Z]+\\d+\"(?: s=\"\\d+\")?"
                                                         "(?: t=\"n\")?><v>([^<]+)</v></c>$"))
                           .match(cell(name));
    if (!value.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = value.captured(1).toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QString ExportedBook::numberFormat(const QString& name) const
{
    const auto id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\"")).match(look(name));
    const int format = id.hasMatch() ? id.captured(1).toInt() : 0;
    // Ids 0 to 2 are answered here; any other id is looked up among the sheet's own numFmt
    // entries, and one not found gives an empty format.
    switch (format) { // the spreadsheet's own formats of whole and two decimals
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    default: break;
    }
    const QString code = QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(format);
    return unescapedAttribute(QRegularExpression(code).match(m_styles).captured(1));
}

QString ExportedBook::shown(const QString& name) const
{
    const std::optional<double> value = number(name);
    if (!value)
        return text(name);
    const QString format = numberFormat(name);
    QString shown;
    bool placed = false;
    // Walks the format: quoted text and backslash-escaped characters are copied, General prints 15
    // significant digits, and a run of 0s and dots prints the value with as many decimals as there
    // are characters after the dot. Worked: 0.00" m" with 1.5 gives the run "0.00", where the dot
    // is at 1, so 4 − 1 − 1 = 2 decimals, "1.50", then " m".
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            shown += format.mid(i + 1, end - i - 1);
            // A quote that is never closed ends the walk.
            i = end < 0 ? format.size() : end + 1;
        } else if (format[i] == u'\\' && i + 1 < format.size()) {
            shown += format[i + 1];
            i += 2;
        } else if (format.mid(i).startsWith(QLatin1String("General"))) {
            shown += QString::number(*value, 'g', 15);
            placed = true;
            i += 7;
        } else if (format[i] == u'0') {
            qsizetype end = i;
            while (end < format.size() && (format[end] == u'0' || format[end] == u'.'))
                ++end;
            const qsizetype point = format.mid(i, end - i).indexOf(u'.');
            shown += QString::number(*value, 'f', point < 0 ? 0 : int(end - i - point - 1));
            placed = true;
            i = end;
        } else {
            shown += format[i++];
        }
    }
    // An empty format places nothing and shows nothing, so it falls back to the General form.
    return placed || !shown.isEmpty() ? shown : QString::number(*value, 'g', 15);
}

std::map<QString, QString> ExportedBook::strings() const
{
    std::map<QString, QString> cells;
    // The map orders cells by their reference as a string, so A10 sorts before A2.
    const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+\\d+)\"[^>]*t=\"s\"[^>]*><v>(\\d+)</v>"));
    for (auto it = cell.globalMatch(m_sheet); it.hasNext();) {
        const auto m = it.next();
        cells[m.captured(1)] = m_strings.value(m.captured(2).toInt());
    }
    return cells;
}

std::map<QString, double> ExportedBook::numbers() const
{
    std::map<QString, double> cells;
    const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+\\d+)\"(?: s=\"\\d+\")?(?: t=\"n\")?><v>([^<]+)</v></c>"));
    for (auto it = cell.globalMatch(m_sheet); it.hasNext();) {
        const auto m = it.next();
        cells[m.captured(1)] = m.captured(2).toDouble();
    }
    return cells;
}

std::map<int, double> ExportedBook::rowHeights() const
{
    std::map<int, double> heights;
    // Only rows with an explicit ht, written after r, are recorded; other rows use the default
    // height in picturesOverTheirLines.
    const QRegularExpression row(QStringLiteral("<row r=\"(\\d+)\"[^>]* ht=\"([0-9.]+)\""));
    for (auto it = row.globalMatch(m_sheet); it.hasNext();) {
        const auto m = it.next();
        heights[m.captured(1).toInt()] = m.captured(2).toDouble();
    }
    return heights;
}

QStringList ExportedBook::merges() const
{
    QStringList ranges;
    const QRegularExpression merge(QStringLiteral("<mergeCell ref=\"([^\"]+)\""));
    for (auto it = merge.globalMatch(m_sheet); it.hasNext();)
        ranges << it.next().captured(1);
    return ranges;
}

QStringList ExportedBook::pictureCells() const
{
    const QString drawing = this->drawing();
    QStringList cells;
    const QRegularExpression from(QStringLiteral(
        "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>\\d+</xdr:colOff><xdr:row>(\\d+)</xdr:row>"));
    for (auto it = from.globalMatch(drawing); it.hasNext();) {
        const auto m = it.next();
        // xdr column and row are zero-based. The column letter is 'A' plus the column, which reads
        // columns A to Z.
        cells << QChar(u'A' + m.captured(1).toInt()) + QString::number(m.captured(2).toInt() + 1);
    }
    return cells;
}

QStringList ExportedBook::picturesOverTheirLines() const
{
    // 914400 EMU to the inch over 96 pixels gives 9525 EMU per pixel.
    constexpr double kEmuPerPixel = 9525;
    constexpr double kPixelsPerPoint = 96.0 / 72.0;
    const auto defaultHeight = QRegularExpression(QStringLiteral("defaultRowHeight=\"([0-9.]+)\"")).match(m_sheet);
    // Without a defaultRowHeight, rows are taken to be 15 points high.
    const double defaultPoints = defaultHeight.hasMatch() ? defaultHeight.captured(1).toDouble() : 15;
    const std::map<int, double> heights = rowHeights();
    // Row r's top: exact, and as drawn (each row above rounded to pixels).
    const auto rowTop = [&](int row, bool drawn) {
        double top = 0;
        for (int r = 1; r < row; ++r) {
            const auto found = heights.find(r);
            const double pixels = (found == heights.end() ? defaultPoints : found->second) * kPixelsPerPoint;
            // Worked: three rows of 10 pt are 13.33 px each, so their exact top sum is 40 while
            // their drawn sum is 3 × 13 = 39.
            top += drawn ? std::round(pixels) : pixels;
        }
        return top;
    };
    // Column widths in characters of seven pixels and five of margin.
    std::map<int, double> widths;
    const QRegularExpression column(QStringLiteral("<col min=\"(\\d+)\" max=\"(\\d+)\" width=\"([0-9.]+)\""));
    for (auto it = column.globalMatch(m_sheet); it.hasNext();) {
        const auto m = it.next();
        for (int c = m.captured(1).toInt(); c <= m.captured(2).toInt(); ++c)
            widths[c] = m.captured(3).toDouble();
    }
    const auto columnLeft = [&](int column) {
        double left = 0;
        for (int c = 1; c < column; ++c) {
            const auto found = widths.find(c);
            const double width = found == widths.end() ? 8.43 : found->second;
            // Worked: the default width 8.43 gives floor(59.01 + 0.5) + 5 = 64 pixels, while
            // widths under 1 use 12 pixels per character and no margin.
            left += width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5;
        }
        return left;
    };

    QStringList over;
    const QRegularExpression anchor(QStringLiteral(
        "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>(\\d+)</xdr:colOff><xdr:row>(\\d+)</xdr:row>"
        "<xdr:rowOff>(\\d+)</xdr:rowOff></xdr:from>.*?<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\""));
    for (auto it = anchor.globalMatch(drawing()); it.hasNext();) {
        const auto m = it.next();
        const int column = m.captured(1).toInt() + 1;
        const int row = m.captured(3).toInt() + 1;
        const double left = columnLeft(column) + m.captured(2).toDouble() / kEmuPerPixel;
        const double right = left + m.captured(5).toDouble() / kEmuPerPixel;
        // The picture is placed from the exact row tops, but its cell is bounded by the rounded
        // ones, so rounding over many rows can push it across a line.
        const double top = rowTop(row, false) + m.captured(4).toDouble() / kEmuPerPixel;
        const double bottom = top + m.captured(6).toDouble() / kEmuPerPixel;
        // The cell's own pixels, inside the lines on its edges.
        if (left < columnLeft(column) + 1 || right > columnLeft(column + 1) - 1
            || top < rowTop(row, true) + 1 || bottom > rowTop(row + 1, true) - 1)
            over << QChar(u'A' + column - 1) + QString::number(row);
    }
    return over;
}

QString ExportedBook::drawing() const
{
    const QString rels =
        member(m_path, QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(m_sheetIndex));
    // The sheet's relationships name its drawing; only the first drawing target is read, and a
    // sheet with none gives an empty string.
    const auto target = QRegularExpression(QStringLiteral("Target=\"../drawings/([^\"]+)\"")).match(rels);
    if (!target.hasMatch())
        return {};
    return member(m_path, QStringLiteral("xl/drawings/") + target.captured(1));
}

ExportFolder::ExportFolder()
    : m_old(qgetenv("TMPDIR")), m_oldSaveFolder(RecordingHost::current().saveFolder())
{
    qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    // Temporary files and saves both go to m_dir until the destructor restores the old values.
    RecordingHost::current().setSaveFolder(m_dir.path());
}

ExportFolder::~ExportFolder()
{
    RecordingHost::current().setSaveFolder(m_oldSaveFolder);
    // A TMPDIR that was not set before is unset again rather than set to an empty value.
    if (m_old.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_old);
}

platform::Answer SavingHost::message(const QString&, platform::MessageIcon, platform::Buttons buttons,
                                     const QString&)
{
    ++messages;
    // Each prompt is counted and answered by platform::safeAnswer for the buttons it offers.
    return platform::safeAnswer(buttons);
}

void SavingHost::beginWait() {}

void SavingHost::endWait() {}

bool SavingHost::openWithDesktop(const QString&)
{
    // Counts the request and reports success without opening anything.
    ++opened;
    return true;
}

QString SavingHost::askSaveFileName(const QString&, const QString&, const QString&)
{
    // Gives back the fixed path without asking.
    return m_path;
}

bool CancelAtEndHost::runWithProgress(const QString&, bool cancellable, const platform::BackgroundWork& work)
{
    const std::atomic<bool> cancel{false};
    ran = work(cancel, [](int, int) {});
    // The work runs to its end in this thread with a cancel flag that is never set, and its result
    // goes to ran. The return value is simply the negation of cancellable.
    return !cancellable;
}

bool CancelAtEndHost::runWithProgress(const QString& text, bool cancellable, const platform::ProgressJob& job)
{
    // Notes whether the job has a take step, then leaves the run itself to the base host.
    taken = bool(job.take);
    return platform::HostServices::runWithProgress(text, cancellable, job);
}

bool canReadWorkbooks()
{
    // The workbook readers depend on unzip being found on the search path.
    return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

} // namespace test
