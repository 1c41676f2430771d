/*
 * Groups the small helpers the sheets share, which work on their own arguments and keep no state
 * between calls. One exception is the folder search, which carries a set of visited canonical
 * folders through its recursion. The other is the bar picture: the worksheet gets a closure that
 * draws the bar later from its own copy of the bar's record, together with bytes written from the
 * picture's size, the unit, the diameter and the bar.
 */
#include "tables/framework/tablehelpers.h"

#include "core/geometry/connect.h"
#include "core/geometry/geometry.h"
#include "core/geometry/steeltext.h"
#include "core/geometry/text.h"
#include "core/model/barcore.h"
#include "core/model/modelrecord.h"
#include "core/model/modelreference.h"
#include "core/model/shapebitmap.h"
#include "platform/archive.h"
#include "platform/saturate.h"
#include "platform/xlsx/workbook.h"
#include "tables/framework/template.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

using namespace platform::gdi;

namespace {

// Only a flag of exactly 1 appends the mark; any other value leaves the text unchanged.
QString withCoating(QString text, int coated)
{
    if (coated == 1)
        text += QStringLiteral("环");
    return text;
}

} // namespace

int setTableMapping(platform::Dc* dc, int sign)
{
    const int old = dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(254, 254);
    // With a sign of −1 the viewport extent is negative, so logical y grows upwards on the device.
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY) * sign);
    return old;
}

QPoint paperToDevicePoint(int originX, int originY, int x, int y, double scale)
{
    return QPoint(deviceCoordinate(x * scale + originX), deviceCoordinate(y * scale + originY));
}

QPoint devicePointToPaper(int x1, int y1, int x2, int y2, double scale)
{
    if (scale == 0)
        return QPoint(0, 0);
    return QPoint(platform::saturatedInt((double(x2) - x1) / scale),
                  platform::saturatedInt((double(y2) - y1) / scale));
}

std::optional<platform::Pen> createTablePen(int style, int width, platform::COLORREF colour,
                                            double dashFactor)
{
    // The cut lines between bar tags: the drawing pens, with wider fine dots.
    constexpr double kTableFineDotGap = 12;
    return createStylePen(style, width, colour, dashFactor, kTableFineDotGap);
}

QString Steel_GradeDNToTableString(int grade, float diameter, int coated)
{
    if (grade < 1)
        grade = 1;
    return withCoating(QStringLiteral("%%") + QLatin1Char(Steel_GradeToTableCHAR(grade))
                           + DNtoString(diameter),
                       coated);
}

QString Steel_GradeDNToString(int grade, float diameter, int coated)
{
    if (grade < 1)
        grade = 1;
    return withCoating(Steel_GradeToString(grade) + DNtoString(diameter), coated);
}

QString Steel_GradeDNToExcelString(int grade, float diameter, int coated)
{
    if (grade < 1)
        grade = 1;
    return withCoating(Steel_GradeToExcelString(grade) + DNtoString(diameter), coated);
}

// Keeps the total number of bars across the switch. For example, 5 plain bars made varying become
// one group of 5 with count 1, and going back gives 1 × 5 = 5. A count below 1, or above
// kMaxGroupBars, stays as the count, with groups of 1 bar.
void setBarVarying(CVes_BarCore& bar, bool varying)
{
    if ((bar.isMultiVal() != 0) == varying)
        return;
    if (varying) {
        const bool regrouped = bar.count >= 1 && bar.count <= CVes_ReferenceBase::kMaxGroupBars;
        bar.setMultiGroup(regrouped ? bar.count : 1);
        if (regrouped)
            bar.count = 1;
        // One typed length cannot stand for the lengths of a range: they
        // follow the shape from here on.
        bar.calcLength = 1;
    } else if (!varying && bar.count >= 1 && bar.getMultiGroup() >= 1) {
        // The count is multiplied by the group size with saturation, so a huge product stays
        // within int: 3 groups of 4 bars give 12 bars.
        bar.count = platform::saturatedMul(bar.count, bar.getMultiGroup());
    }
    bar.setMultiVal(varying ? 1 : 0);
}

// Finds the trailing run of digits, strips its leading zeros, and adds one digit by digit from the
// right. For "A099" the run is "099", which becomes "99". Both nines turn to '0' and a '1' is
// prepended, giving "A100".
QString nextNumberString(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype start = trimmed.size();
    while (start > 0 && trimmed[start - 1] >= u'0' && trimmed[start - 1] <= u'9')
        --start;
    // The number as it would read: leading zeros dropped, empty is 0.
    QString number = trimmed.mid(start);
    while (number.size() > 1 && number.front() == u'0')
        number.remove(0, 1);
    if (number.isEmpty())
        number = QStringLiteral("0");
    // Add one digit by digit, so that no length of number overflows.
    qsizetype i = number.size() - 1;
    while (i >= 0 && number[i] == u'9')
        number[i--] = u'0';
    if (i >= 0)
        number[i] = QChar(number[i].unicode() + 1);
    else
        number.prepend(u'1');
    return trimmed.left(start) + number;
}

namespace {

bool isPldFileName(const QString& name)
{
    // Needs at least one character before ".pld", so a file named ".pld" alone is not taken.
    return name.size() > 4 && name.endsWith(QStringLiteral(".pld"), Qt::CaseInsensitive);
}

void collectPldFilesIn(const QString& folder, const QStringList& filters, QStringList& files,
                       QSet<QString>& visited)
{
    // Folders are recorded by canonical path, so a folder reached again through a link is walked
    // only once. A path that does not resolve gives an empty canonical path and is skipped.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QDir dir(folder);
    // The filter applies to folders as well as files, so a sub-folder whose name the pattern does
    // not match is never entered.
    const QFileInfoList entries = dir.entryInfoList(
        filters, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (!name.startsWith(u'.'))
                collectPldFilesIn(folder + name + u'/', filters, files, visited);
        } else if (isPldFileName(name)) {
            // A file must match both the pattern and the ".pld" ending.
            files.append(folder + name);
        }
    }
}

} // namespace

void collectPldFiles(const QString& folder, const QString& pattern, QStringList& files)
{
    QString start = folder;
    // The trailing '/' lets each entry's name be appended straight to its folder.
    if (!start.endsWith(u'/'))
        start += u'/';
    // "*.*" finds every entry, names without a dot included.
    const QString filter = (pattern == QStringLiteral("*.*") || pattern.isEmpty())
                               ? QStringLiteral("*")
                               : pattern;
    QSet<QString> visited;
    collectPldFilesIn(start, QStringList{filter}, files, visited);
}

QString unitName(int unit)
{
    switch (unit) {
    case CVes_Template::kMillimetre: return QStringLiteral("mm");
    case CVes_Template::kCentimetre: return QStringLiteral("cm");
    case CVes_Template::kMetre: return QStringLiteral("m");
    case CVes_Template::kGram: return QStringLiteral("g");
    case CVes_Template::kKilogram: return QStringLiteral("kg");
    case CVes_Template::kTonne: return QStringLiteral("t");
    default: return {};
    }
}

QString unitCaption(const QString& caption, int unit)
{
    QString text = caption;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // Trailing whitespace of the caption is dropped first. A code with no unit name gives
    // "caption\n()".
    return text + QStringLiteral("\n(") + unitName(unit) + u')';
}

namespace decimals {
QString f2(double value) { return QString::asprintf("%.2f", value); }
QString f3(double value) { return QString::asprintf("%.3f", value); }
} // namespace decimals

void addStandardLengths(CVes_ModelReference& bar)
{
    static const QString kStandard[] = {QStringLiteral("lle"), QStringLiteral("lae"),
                                        QStringLiteral("la"), QStringLiteral("bhc")};
    // Each standard name is looked up among the bar's own variables by text. If none is missing,
    // the bar is left untouched.
    const VariableArray& own = bar.getVarArray();
    bool present[std::size(kStandard)] = {};
    bool lacking = false;
    for (std::size_t i = 0; i < std::size(kStandard); ++i) {
        present[i] = std::any_of(own.begin(), own.end(),
                                 [&](const auto& v) { return v->m_text == kStandard[i]; });
        lacking = lacking || !present[i];
    }
    if (!lacking)
        return;
    // The new array holds copies of the existing variables first, so they keep their order. Each
    // missing name is then appended with type kStandard, in the order of kStandard.
    VariableArray whole;
    whole.reserve(own.size() + std::size(kStandard));
    for (const auto& v : own)
        whole.push_back(std::make_unique<CVes_Variable>(*v));
    for (std::size_t i = 0; i < std::size(kStandard); ++i) {
        if (present[i])
            continue;
        auto v = std::make_unique<CVes_Variable>();
        v->m_text = kStandard[i];
        v->m_type = CVes_Variable::kStandard;
        whole.push_back(std::move(v));
    }
    // The bar takes copies as they are, steps included.
    bar.setVarArray(whole);
}

QString remarkText(const QString& remark)
{
    QString text = remark;
    // Replacing "\r\n" as a pair makes a Windows line break one "\n" rather than two. A lone "\r"
    // is left as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'|', u'\n');
    return text;
}

void insertBarPicture(platform::xlsx::Worksheet& sheet, int row, int column, CVes_ModelReference& bar,
                      platform::LengthUnit shown, int width, int height)
{
    // The bar takes from its shape what a drawing would take, as it keeps
    // it; then what the drawing reads: the shape and its variables, hooks,
    // ends and mirroring as the bar stores them, and the diameter.
    // The drawing is made later, beside the others on the workbook's
    // threads, when the bar may be gone: it owns its copy of the record and
    // of the bar's two end connections, which the record only points at.
    struct Drawing {
        std::unique_ptr<CVes_ModelRecord> record;
        CVes_Connect left;
        CVes_Connect right;
    };
    const auto drawing = std::make_shared<Drawing>();
    drawing->record = bar.makeWorkingRecord();
    // A bar that gives no working record leaves the cell without a picture.
    if (!drawing->record)
        return;
    CVes_ModelRecord& record = *drawing->record;
    // The copied record's connection pointers are redirected to the Drawing's own copies, so the
    // record stays valid after the bar and its connections are gone.
    if (record.m_pConnectLeft) {
        drawing->left = *record.m_pConnectLeft;
        record.m_pConnectLeft = &drawing->left;
    }
    if (record.m_pConnectRight) {
        drawing->right = *record.m_pConnectRight;
        record.m_pConnectRight = &drawing->right;
    }
    // The closure holds the shared Drawing and copies of the size, unit and mirroring, so it can
    // run on another thread after this call returns.
    const auto draw = [drawing, width, height, shown, mirror = bar.getMirror()] {
        const ShownLengthUnit unit(shown);
        platform::Bitmap picture;
        ModelRecordToBitmap(picture, drawing->record.get(), width, height, nullptr, mirror);
        // A bitmap that could not be made gives an empty image.
        return picture.isNull() ? QImage() : *picture.image();
    };
    platform::Archive key;
    try {
        key << std::int32_t(width) << std::int32_t(height)
            << std::int32_t(platform::columnCodeOf(shown));
        // Only a bar that is a CVes_BarCore adds its diameter to the bytes.
        if (const auto* core = dynamic_cast<const CVes_BarCore*>(&bar))
            key << core->DN;
        // The qualified call runs CVes_ModelReference's own Serialize and skips any override in a
        // derived class.
        bar.CVes_ModelReference::Serialize(key);
    } catch (const std::exception&) {
        // A bar that cannot be written is drawn for its cell alone.
        sheet.insertPicture(row, column, draw(), 2.0, 3.0);
        return;
    }
    // The picture goes in with the bytes and its size, and the closure that draws it is handed
    // over rather than run here.
    sheet.insertPicture(row, column, key.data(), QSize(width, height), draw, 2.0, 3.0);
}
