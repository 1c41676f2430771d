/*
 * Reads a workbook template from a JSON text: parse checks that the document is an object, reads
 * an optional font name and the two font sizes, then reads each sheet with its name, landscape
 * flag and columns. It stops with a reason at the first bad value. Everything goes into a local
 * WorkbookTemplate that is moved into the caller's only after every sheet has passed, so a failed
 * parse leaves the output as it was. load reads the file's bytes and puts its path before any
 * reason, and templatePath turns a template name into that file's path.
 */
#include "platform/xlsx/workbooktemplate.h"

#include "platform/folders.h"
#include "platform/savefile.h"
#include "platform/xlsx/failure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace platform::xlsx {

namespace {

// The spreadsheet's own limits: 255 characters of width, 16384 columns.
constexpr double kMaxWidth = 255;
constexpr int kMaxColumns = 16384;

// A missing key succeeds and keeps the default already in *out. A present value must be a JSON
// number within min and max, both included, or the message names the key and its bounds; a
// fontSize of 500, for example, fails with "must be a number from 1 to 409".
bool readNumber(const QJsonObject& object, const char* key, double min, double max, double* out,
                QString* error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isDouble() || value.toDouble() < min || value.toDouble() > max)
        return fail(error, QStringLiteral("\"%1\" must be a number from %2 to %3")
                               .arg(QLatin1String(key))
                               .arg(min)
                               .arg(max));
    *out = value.toDouble();
    return true;
}

// A missing value gives Center. A value that is not a string reads as empty text, so it fails like
// any unknown word: the answer is false, *out is left unchanged, and the caller writes its own
// message.
bool readAlign(const QJsonValue& value, Align* out)
{
    if (value.isUndefined()) {
        *out = Align::Center;
        return true;
    }
    const QString text = value.toString();
    if (text == QLatin1String("left"))
        *out = Align::Left;
    else if (text == QLatin1String("center"))
        *out = Align::Center;
    else if (text == QLatin1String("right"))
        *out = Align::Right;
    else
        return false;
    return true;
}

// A width of 0 is allowed, and a missing caption becomes empty text, since an undefined value
// reads as empty text.
bool readColumn(const QJsonValue& value, ColumnTemplate* column, QString* error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("a column must be an object"));
    const QJsonObject object = value.toObject();
    if (!readNumber(object, "width", 0, kMaxWidth, &column->width, error))
        return false;
    const QJsonValue caption = object.value(QLatin1String("caption"));
    if (!caption.isUndefined() && !caption.isString())
        return fail(error, QStringLiteral("a caption must be a text"));
    column->caption = caption.toString();
    if (!readAlign(object.value(QLatin1String("align")), &column->align))
        return fail(error, QStringLiteral("\"align\" must be left, center or right"));
    return true;
}

// A missing or non-text name reads as empty and fails the name check. A missing or non-array
// "columns" reads as an empty array and fails too. On failure, *sheet may be partly filled, but
// parse drops it.
bool readSheet(const QJsonValue& value, SheetTemplate* sheet, QString* error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("a sheet must be an object"));
    const QJsonObject object = value.toObject();
    sheet->name = object.value(QLatin1String("name")).toString();
    if (!isValidSheetName(sheet->name))
        return fail(error, QStringLiteral("invalid sheet name \"%1\"").arg(sheet->name));
    sheet->landscape = object.value(QLatin1String("landscape")).toBool(false);
    const QJsonArray columns = object.value(QLatin1String("columns")).toArray();
    if (columns.isEmpty() || columns.size() > kMaxColumns)
        return fail(error, QStringLiteral("sheet \"%1\" needs its columns").arg(sheet->name));
    for (const QJsonValue& column : columns) {
        ColumnTemplate read;
        if (!readColumn(column, &read, error))
            return false;
        sheet->columns.push_back(read);
    }
    return true;
}

} // namespace

// The length is counted in UTF-16 units, so a character outside the basic plane counts as two
// toward the 31.
bool isValidSheetName(const QString& name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    for (const QChar c : name) {
        if (QStringView(u"[]:*?/\\").contains(c))
            return false;
    }
    return true;
}

bool WorkbookTemplate::parse(const QByteArray& json, WorkbookTemplate* out, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, parseError.errorString());
    if (!document.isObject())
        return fail(error, QStringLiteral("the template must be an object"));
    const QJsonObject object = document.object();

    WorkbookTemplate read;
    const QJsonValue font = object.value(QLatin1String("font"));
    if (!font.isUndefined()) {
        if (!font.isString() || font.toString().isEmpty())
            return fail(error, QStringLiteral("\"font\" must be a font name"));
        read.font = font.toString();
    }
    // Either size may be left out, and `read` then keeps its default.
    if (!readNumber(object, "fontSize", 1, 409, &read.fontSize, error)
        || !readNumber(object, "titleFontSize", 1, 409, &read.titleFontSize, error))
        return false;

    // A missing or non-array "sheets" reads as empty, so it is reported as a template with no
    // sheets.
    const QJsonArray sheets = object.value(QLatin1String("sheets")).toArray();
    if (sheets.isEmpty())
        return fail(error, QStringLiteral("the template has no sheets"));
    QSet<QString> names;
    for (const QJsonValue& value : sheets) {
        SheetTemplate sheet;
        if (!readSheet(value, &sheet, error))
            return false;
        // The spreadsheet compares sheet names without regard to case.
        if (names.contains(sheet.name.toCaseFolded()))
            return fail(error, QStringLiteral("sheet \"%1\" appears twice").arg(sheet.name));
        names.insert(sheet.name.toCaseFolded());
        read.sheets.push_back(std::move(sheet));
    }
    *out = std::move(read);
    return true;
}

bool WorkbookTemplate::load(const QString& path, WorkbookTemplate* out, QString* error)
{
    QByteArray json;
    // A reason from reading or from parsing is put after the path, so the message tells which
    // template failed.
    if (const FileResult read = readFile(path, &json); !read)
        return fail(error, QStringLiteral("%1: %2").arg(path, read.error()));
    QString reason;
    if (!parse(json, out, &reason))
        return fail(error, QStringLiteral("%1: %2").arg(path, reason));
    return true;
}

// `name` is a copy, so chop changes only it. ".xlt" is dropped in any case, so "pld.xlt" and "pld"
// both lead to templates/pld.json in the data folder.
QString templatePath(QString name)
{
    if (name.endsWith(QLatin1String(".xlt"), Qt::CaseInsensitive))
        name.chop(4);
    return dataFolder() + QStringLiteral("templates/") + name + QStringLiteral(".json");
}

} // namespace platform::xlsx
