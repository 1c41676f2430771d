/*
 * Implements the drawing context Dc on Qt, together with its pens, brushes, fonts, bitmaps and
 * regions. Everything the context's calls change (selected objects, colours, modes, mapping, clip
 * and current position) lives in m_state; SaveDC pushes that state onto m_saved and RestoreDC pops
 * it back. Logical coordinates become device pixels through the window and viewport origins and
 * extents, which SetMapMode fills in for the fixed modes. The face names used in files map to
 * installed families through standInFor. Composite calls such as FrameRect, DrawEdge and
 * DrawFrameControl are built from FillRect, LineTo and Polygon, and DrawText lays out its lines in
 * layoutText before drawTextLines draws them.
 */
#include "platform/dc.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform {

// objects

Pen::Pen(int style, int width, COLORREF color)
    : m_style(style), m_width(width < 0 ? 0 : width), m_color(color)
{
}

// A null brush turns the pen null, a cosmetic pen is always one pixel wide, and dash lengths are
// kept only for the user style; in both constructors a negative width becomes 0.
Pen::Pen(int style, int width, const LogBrush& brush, std::vector<std::uint32_t> userStyle)
    : m_style(style), m_width(width < 0 ? 0 : width), m_color(brush.lbColor), m_extended(true),
      m_userStyle(std::move(userStyle))
{
    if (brush.lbStyle == BS_NULL)
        m_style = (m_style & ~PS_STYLE_MASK) | PS_NULL;
    if ((m_style & PS_TYPE_MASK) == PS_COSMETIC)
        m_width = 1;
    if (lineStyle() != PS_USERSTYLE)
        m_userStyle.clear();
}

// Any index other than the two named gives a solid black pen of width 0.
Pen Pen::stock(int index)
{
    switch (index) {
    case WHITE_PEN: return Pen(PS_SOLID, 0, RGB(255, 255, 255));
    case NULL_PEN: return Pen(PS_NULL, 0, 0);
    default: return Pen(PS_SOLID, 0, 0);
    }
}

Brush::Brush(COLORREF color) : m_log{BS_SOLID, color, 0} {}

Brush::Brush(int hatch, COLORREF color) : m_log{BS_HATCHED, color, hatch} {}

// A hatch is kept only on a hatched brush, and a null brush carries colour 0, so unused fields
// hold no leftovers.
Brush::Brush(const LogBrush& logBrush) : m_log(logBrush)
{
    if (m_log.lbStyle != BS_HATCHED)
        m_log.lbHatch = 0;
    if (m_log.lbStyle == BS_NULL)
        m_log.lbColor = 0;
}

// An index with no case of its own gives a solid white brush.
Brush Brush::stock(int index)
{
    switch (index) {
    case LTGRAY_BRUSH: return Brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return Brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return Brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return Brush(RGB(0, 0, 0));
    case NULL_BRUSH: return Brush(LogBrush{BS_NULL, 0, 0});
    default: return Brush(RGB(255, 255, 255));
    }
}

namespace {

// Made once: every context, and every record of one, starts with it.
const LogFont& systemLogFont()
{
    // A function-local static: it is built on first use and then copied by every
    // default-constructed Font.
    static const LogFont log = Font::stock(SYSTEM_FONT).logFont();
    return log;
}

} // namespace

Font::Font() : m_log(systemLogFont()) {}

Font Font::create(int height, int width, int escapement, int orientation, int weight, int italic,
                  int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision,
                  int quality, int pitchAndFamily, const QString& face)
{
    LogFont lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfFaceName = face;
    return Font(lf);
}

Font Font::stock(int index)
{
    LogFont lf;
    switch (index) {
    case DEFAULT_GUI_FONT:
        lf.lfHeight = -12;
        lf.lfFaceName = QStringLiteral("Tahoma");
        break;
    case ANSI_VAR_FONT:
        lf.lfHeight = 12;
        lf.lfFaceName = QStringLiteral("Arial");
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        lf.lfHeight = 16;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        lf.lfFaceName = QStringLiteral("DejaVu Sans Mono");
        break;
    default: // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        lf.lfFaceName = QStringLiteral("System");
        break;
    }
    return Font(lf);
}

namespace {

// A face of the program and what draws it: the installed family, and
// whether the face's cell is its em, as the Chinese faces' is.
struct FaceStandIn {
    QString family;
    bool cellIsEm = false;
};

const FaceStandIn* standInFor(const QString& face)
{
    const QString serif = QStringLiteral("Noto Serif CJK SC");
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    // Built once, on the first call. The empty key catches an empty or blank face name, which the
    // trimming below reduces to it.
    static const QHash<QString, FaceStandIn> map = {
        {QStringLiteral("宋体"), {serif, true}},
        {QStringLiteral("新宋体"), {serif, true}},
        {QStringLiteral("SimSun"), {serif, true}},
        {QStringLiteral("NSimSun"), {serif, true}},
        {QStringLiteral("仿宋"), {serif, true}},
        {QStringLiteral("仿宋_GB2312"), {serif, true}},
        {QStringLiteral("楷体"), {serif, true}},
        {QStringLiteral("楷体_GB2312"), {serif, true}},
        {QStringLiteral("黑体"), {sans, true}},
        {QStringLiteral("SimHei"), {sans, true}},
        // Its cell is near its stand-in's own.
        {QStringLiteral("微软雅黑"), {sans}},
        {QStringLiteral("Microsoft YaHei"), {sans}},
        {QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("MS Sans Serif"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("MS Shell Dlg"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("MS Shell Dlg 2"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("System"), {QStringLiteral("DejaVu Sans")}},
        {QString(), {QStringLiteral("DejaVu Sans")}},
    };
    // The exact lookup on the trimmed name runs first; only when it fails does a linear
    // case-insensitive scan run, so "arial " finds "Arial". The returned pointer points into the
    // static map and stays valid.
    const QString trimmed = face.trimmed();
    auto it = map.constFind(trimmed);
    if (it != map.constEnd())
        return &it.value();
    for (auto i = map.constBegin(); i != map.constEnd(); ++i) {
        if (!i.key().isEmpty() && i.key().compare(trimmed, Qt::CaseInsensitive) == 0)
            return &i.value();
    }
    // An unknown face gives null: substituteFace then keeps the trimmed name, and originalCell
    // reports no cell.
    return nullptr;
}

} // namespace

QString substituteFace(const QString& face)
{
    const FaceStandIn* standIn = standInFor(face);
    return standIn ? standIn->family : face.trimmed();
}

std::optional<FaceCell> originalCell(const QString& face)
{
    const FaceStandIn* standIn = standInFor(face);
    if (!standIn || !standIn->cellIsEm)
        return std::nullopt;
    // The ideographic em box of the stand-ins: their ideographs are drawn
    // in it, 0.88 em above the baseline and 0.12 below.
    return FaceCell{0.88, 0.12};
}

QStringList substituteFamilies(const QString& face)
{
    const QString family = substituteFace(face);
    if (family == QLatin1String("Noto Serif CJK SC"))
        return {QStringLiteral("Liberation Serif"), family};
    if (family == QLatin1String("Noto Sans CJK SC"))
        return {QStringLiteral("Liberation Sans"), family};
    return {family};
}

Bitmap::Bitmap(const QImage& image) : m_image(std::make_shared<QImage>(image)) {}

Bitmap Bitmap::create(int width, int height)
{
    // A zero or negative size still gives a 1 by 1 image, filled black.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    return Bitmap(image);
}

Region Region::rect(const Rect& r)
{
    Rect n = r;
    n.NormalizeRect();
    Region region;
    // The right and bottom edges become polygon points as given, and m_isRect tells boundingRect
    // not to widen them.
    region.m_points = QPolygon(QList<QPoint>{QPoint(n.left, n.top), QPoint(n.right, n.top),
                                              QPoint(n.right, n.bottom), QPoint(n.left, n.bottom)});
    region.m_isRect = true;
    return region;
}

Region Region::polygon(const QPoint* points, int count, int fillMode)
{
    Region region;
    for (int i = 0; i < count; ++i)
        region.m_points << points[i];
    // Any fill mode other than WINDING is stored as ALTERNATE.
    region.m_fillMode = fillMode == WINDING ? WINDING : ALTERNATE;
    return region;
}

Rect Region::boundingRect() const
{
    if (m_points.isEmpty())
        return Rect();
    const QRect b = m_points.boundingRect();
    // QRect's right and bottom are the last pixel inside. A polygon gets one added to make them
    // exclusive, while a rectangle region's points already are the exclusive edges. Example:
    // points from 0 to 10 give right 10 for a rectangle region and 11 for a polygon.
    return Rect(b.left(), b.top(), b.right() + (m_isRect ? 0 : 1), b.bottom() + (m_isRect ? 0 : 1));
}

// context: device and clip

Rect Dc::deviceBounds() const
{
    // A memory context is bounded by its selected bitmap; any other context is bounded by the
    // device's resolution.
    if (m_memory)
        return Rect(QPoint(0, 0), m_bitmap.size());
    return Rect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
}

Rect Dc::GetClipBox() const
{
    Rect device = deviceBounds();
    // The clip is held in device coordinates; a clip that misses the device gives an empty box.
    if (m_state.clip) {
        Rect cut;
        if (!cut.IntersectRect(device, *m_state.clip))
            return Rect();
        device = cut;
    }
    // The box is converted back to logical units. Normalising is needed because a negative y
    // scale, as the metric modes set, swaps top and bottom.
    DPtoLP(&device);
    device.NormalizeRect();
    return device;
}

bool Dc::RectVisible(const Rect& logical) const
{
    Rect device = logical;
    LPtoDP(&device);
    device.NormalizeRect();
    // A rectangle whose edge lies on a part's edge counts: its rules do.
    device.InflateRect(1, 1);
    const auto reaches = [&device](const Rect& part) {
        Rect cut;
        return cut.IntersectRect(device, part);
    };
    // The clip is tested first. Then, when no repainted parts are recorded, the whole device
    // counts; otherwise the rectangle must reach at least one of them.
    if (m_state.clip && !reaches(*m_state.clip))
        return false;
    return m_repainted.empty() || std::any_of(m_repainted.begin(), m_repainted.end(), reaches);
}

void Dc::IntersectClipRect(const Rect& logical)
{
    Rect device = logical;
    LPtoDP(&device);
    device.NormalizeRect();
    Rect cut;
    // Each call only narrows the clip: the new clip lies within the old one, or within the device
    // when there is none.
    cut.IntersectRect(m_state.clip ? *m_state.clip : deviceBounds(), device);
    m_state.clip = cut;
}

void Dc::SelectClipRgn(const Region* deviceRegion)
{
    // A null region removes the clip; otherwise only the region's bounding box is kept, so a
    // polygon clips to its box.
    if (!deviceRegion)
        m_state.clip.reset();
    else
        m_state.clip = deviceRegion->boundingRect();
}

int Dc::SaveDC()
{
    // The whole state is copied, and the answer is the new depth, 1 for the first save.
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

bool Dc::RestoreDC(int level)
{
    const int count = int(m_saved.size());
    // A negative level counts back from the newest save. Example: with three saves, -1 targets 3,
    // while level 2 restores the second save and drops it and the third, leaving one.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return false;
    m_state = m_saved[std::size_t(target - 1)];
    m_saved.resize(std::size_t(target - 1));
    return true;
}

// mapping

int Dc::SetMapMode(int mode)
{
    // A mode outside the range is refused with 0 and changes nothing.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int old = m_state.mapMode;
    m_state.mapMode = mode;
    // The fixed modes overwrite both extents, so extents must be set after SetMapMode, not before.
    applyFixedMapping();
    return old;
}

void Dc::applyFixedMapping()
{
    const int dpiX = GetDeviceCaps(LOGPIXELSX);
    const int dpiY = GetDeviceCaps(LOGPIXELSY);
    int perInch = 0;
    switch (m_state.mapMode) {
    case MM_TEXT:
        m_state.windowExt = QSize(1, 1);
        m_state.viewportExt = QSize(1, 1);
        return;
    // The window extent is units per inch and the viewport extent is the device's dots per inch
    // with y negated, so logical y grows upward. Example: MM_LOMETRIC at 96 dpi maps 254 units,
    // one inch, to 96 pixels.
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    case MM_ISOTROPIC:
        adjustIsotropic();
        return;
    default: // MM_ANISOTROPIC keeps the extents it has
        return;
    }
    m_state.windowExt = QSize(perInch, perInch);
    m_state.viewportExt = QSize(dpiX, -dpiY);
}

void Dc::adjustIsotropic()
{
    QSize& w = m_state.windowExt;
    QSize& v = m_state.viewportExt;
    // A zero extent would divide by zero below, so the extents are left as they are.
    if (!w.width() || !w.height() || !v.width() || !v.height())
        return;
    const double sx = std::abs(double(v.width()) / w.width());
    const double sy = std::abs(double(v.height()) / w.height());
    // The larger of the two scales is brought down to the smaller, keeping each sign. Example: a
    // window of 100 by 100 and a viewport of 200 by -50 give sx 2 and sy 0.5, so the viewport
    // becomes 50 by -50.
    if (sx < sy)
        v.setHeight((v.height() < 0 ? -1 : 1) * int(std::lround(std::abs(w.height()) * sx)));
    else if (sy < sx)
        v.setWidth((v.width() < 0 ? -1 : 1) * int(std::lround(std::abs(w.width()) * sy)));
}

QPoint Dc::SetWindowOrg(int x, int y)
{
    const QPoint old = m_state.windowOrg;
    m_state.windowOrg = QPoint(x, y);
    return old;
}

QPoint Dc::OffsetWindowOrg(int dx, int dy)
{
    return SetWindowOrg(m_state.windowOrg.x() + dx, m_state.windowOrg.y() + dy);
}

QPoint Dc::SetViewportOrg(int x, int y)
{
    const QPoint old = m_state.viewportOrg;
    m_state.viewportOrg = QPoint(x, y);
    return old;
}

QPoint Dc::OffsetViewportOrg(int dx, int dy)
{
    return SetViewportOrg(m_state.viewportOrg.x() + dx, m_state.viewportOrg.y() + dy);
}

QSize Dc::SetWindowExt(int cx, int cy)
{
    const QSize old = m_state.windowExt;
    // Extents change only in the two scalable modes, and only when neither part is zero; the old
    // extent is answered either way.
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && cx && cy) {
        m_state.windowExt = QSize(cx, cy);
        if (m_state.mapMode == MM_ISOTROPIC)
            adjustIsotropic();
    }
    return old;
}

QSize Dc::SetViewportExt(int cx, int cy)
{
    const QSize old = m_state.viewportExt;
    if ((m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC) && cx && cy) {
        m_state.viewportExt = QSize(cx, cy);
        if (m_state.mapMode == MM_ISOTROPIC)
            adjustIsotropic();
    }
    return old;
}

double Dc::scaleX() const
{
    return double(m_state.viewportExt.width()) / m_state.windowExt.width();
}

double Dc::scaleY() const
{
    return double(m_state.viewportExt.height()) / m_state.windowExt.height();
}

namespace {
// Rounds halves toward positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::lround would
// give -3.
int roundNearest(double v) { return int(std::floor(v + 0.5)); }
} // namespace

void Dc::LPtoDP(QPoint* points, int count) const
{
    const double sx = scaleX();
    const double sy = scaleY();
    for (int i = 0; i < count; ++i) {
        QPoint& p = points[i];
        // Device = (logical - window origin) × scale + viewport origin. Example: MM_LOMETRIC at 96
        // dpi with both origins 0 maps (254, 254) to (96, -96).
        p = QPoint(roundNearest((p.x() - m_state.windowOrg.x()) * sx) + m_state.viewportOrg.x(),
                   roundNearest((p.y() - m_state.windowOrg.y()) * sy) + m_state.viewportOrg.y());
    }
}

void Dc::LPtoDP(Rect* rect) const
{
    // Only the two corners are mapped, so the result can come out with top below bottom; callers
    // normalise it.
    QPoint corners[2] = {rect->TopLeft(), rect->BottomRight()};
    LPtoDP(corners, 2);
    *rect = Rect(corners[0], corners[1]);
}

// A size is scaled without the origins and keeps the scale's sign.
void Dc::LPtoDP(QSize* size) const
{
    *size = QSize(roundNearest(size->width() * scaleX()), roundNearest(size->height() * scaleY()));
}

void Dc::DPtoLP(QPoint* points, int count) const
{
    const double sx = scaleX();
    const double sy = scaleY();
    for (int i = 0; i < count; ++i) {
        QPoint& p = points[i];
        // The inverse of LPtoDP: the viewport origin is taken off, the result is divided by the
        // scale, and the window origin is added.
        p = QPoint(roundNearest((p.x() - m_state.viewportOrg.x()) / sx) + m_state.windowOrg.x(),
                   roundNearest((p.y() - m_state.viewportOrg.y()) / sy) + m_state.windowOrg.y());
    }
}

void Dc::DPtoLP(Rect* rect) const
{
    QPoint corners[2] = {rect->TopLeft(), rect->BottomRight()};
    DPtoLP(corners, 2);
    *rect = Rect(corners[0], corners[1]);
}

void Dc::DPtoLP(QSize* size) const
{
    *size = QSize(roundNearest(size->width() / scaleX()), roundNearest(size->height() / scaleY()));
}

// objects and attributes

Pen Dc::SelectObject(const Pen& pen)
{
    // The previously selected object is answered, so a caller can select it again when done, as
    // DrawFrameControl does.
    return std::exchange(m_state.pen, pen);
}

Brush Dc::SelectObject(const Brush& brush)
{
    return std::exchange(m_state.brush, brush);
}

Font Dc::SelectObject(const Font& font)
{
    return std::exchange(m_state.font, font);
}

Bitmap Dc::SelectObject(const Bitmap& bitmap)
{
    // Only a memory context takes a bitmap; otherwise, or for a null bitmap, nothing changes and a
    // null bitmap is answered.
    if (!m_memory || bitmap.isNull())
        return Bitmap();
    Bitmap old = std::exchange(m_bitmap, bitmap);
    bitmapChanged();
    return old;
}

void Dc::SelectStockObject(int index)
{
    // The index range picks the kind of object: brush indices first, then pen indices; any other
    // index is taken as a font.
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        SelectObject(Brush::stock(index));
    else if (index >= WHITE_PEN && index <= NULL_PEN)
        SelectObject(Pen::stock(index));
    else
        SelectObject(Font::stock(index));
}

COLORREF Dc::SetTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color);
}

COLORREF Dc::SetBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color);
}

int Dc::SetBkMode(int mode)
{
    // Values other than the two modes are refused with 0, leaving the mode as it was; SetROP2 and
    // SetPolyFillMode refuse in the same way.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

unsigned Dc::SetTextAlign(unsigned flags)
{
    return std::exchange(m_state.textAlign, flags);
}

int Dc::SetROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, mode);
}

int Dc::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int Dc::SetStretchBltMode(int mode)
{
    return std::exchange(m_state.stretchBltMode, mode);
}

QPoint Dc::MoveTo(int x, int y)
{
    // Only the current position changes; the position before is answered.
    return std::exchange(m_state.currentPosition, QPoint(x, y));
}

Bitmap Dc::CreateCompatibleBitmap(int width, int height) const
{
    return Bitmap::create(width, height);
}

// composite operations

void Dc::FillSolidRect(const Rect& rect, COLORREF color)
{
    // Leaves the background colour set to the fill colour after the call.
    m_state.bkColor = color;
    FillRect(rect, Brush(color));
}

void Dc::FrameRect(const Rect& rect, const Brush& brush)
{
    Rect r = rect;
    r.NormalizeRect();
    // An empty rectangle draws nothing; otherwise four one-pixel bands inside its edges are
    // filled, each corner twice.
    if (r.IsRectEmpty())
        return;
    FillRect(Rect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    FillRect(Rect(r.left, r.top, r.left + 1, r.bottom), brush);
    FillRect(Rect(r.right - 1, r.top, r.right, r.bottom), brush);
}

void Dc::Draw3dRect(const Rect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    const int x = rect.left, y = rect.top, cx = rect.Width(), cy = rect.Height();
    // The top and left bands stop one pixel short of the far side; the bottom and right bands are
    // given from the far edges with an extent of -1. Example: for 0,0,10,10 the top band is 9
    // pixels wide at y 0.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

bool Dc::DrawEdge(Rect* rect, unsigned edge, unsigned flags)
{
    Rect r = *rect;
    r.NormalizeRect();
    // Each call fills a one-pixel band on each side named in flags, then moves those sides in by
    // one. The inner pass therefore lies inside the outer, and BF_ADJUST answers what is left.
    auto sides = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_TOP)
            FillRect(Rect(r.left, r.top, r.right, r.top + 1), Brush(tl));
        if (flags & BF_LEFT)
            FillRect(Rect(r.left, r.top, r.left + 1, r.bottom), Brush(tl));
        if (flags & BF_BOTTOM)
            FillRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), Brush(br));
        if (flags & BF_RIGHT)
            FillRect(Rect(r.right - 1, r.top, r.right, r.bottom), Brush(br));
        r.InflateRect(flags & BF_LEFT ? -1 : 0, flags & BF_TOP ? -1 : 0,
                      flags & BF_RIGHT ? -1 : 0, flags & BF_BOTTOM ? -1 : 0);
    };
    // Mono or flat edges use the frame colour for the outer band and the face colour for the
    // inner, on all sides alike.
    const bool mono = flags & (BF_MONO | BF_FLAT);
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (mono)
            sides(GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        else if (edge & BDR_RAISEDOUTER)
            sides(GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        else
            sides(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (mono)
            sides(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
        else if (edge & BDR_RAISEDINNER)
            sides(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        else
            sides(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    }
    // The middle is filled only when the bands left something.
    if ((flags & BF_MIDDLE) && !r.IsRectEmpty())
        FillRect(r, Brush(GetSysColor(mono ? COLOR_WINDOW : COLOR_BTNFACE)));
    if (flags & BF_ADJUST)
        *rect = r;
    return true;
}

bool Dc::DrawFrameControl(const Rect& rect, unsigned type, unsigned state)
{
    Rect r = rect;
    r.NormalizeRect();
    const bool inactive = state & DFCS_INACTIVE;
    const COLORREF ink = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    // Pen and brush are set to the ink for the mark and arrow below, and are put back at the end,
    // even when the type is refused.
    const Pen oldPen = SelectObject(Pen(PS_SOLID, 0, ink));
    const Brush oldBrush = SelectObject(Brush(ink));
    bool ok = true;
    if (type == DFC_BUTTON) {
        if (state & DFCS_BUTTONPUSH) {
            DrawEdge(&r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                     BF_RECT | BF_MIDDLE | BF_ADJUST | (state & DFCS_FLAT ? BF_FLAT : 0));
        } else {
            DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | (state & DFCS_FLAT ? BF_FLAT : 0));
            // The inside of a check box takes the face colour when pushed or inactive, and the
            // window colour otherwise.
            FillRect(r, Brush(GetSysColor((state & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE
                                                                                 : COLOR_WINDOW)));
            if (state & DFCS_CHECKED) {
                // The mark runs from a to b to c and is drawn twice, one pixel apart. Example: a
                // 20 by 20 box at 0,0 gives a (4,10), b (8,15) and c (16,5).
                const int w = r.Width(), h = r.Height();
                const QPoint a(r.left + w / 5, r.top + h / 2);
                const QPoint b(r.left + w * 2 / 5, r.top + h * 3 / 4);
                const QPoint c(r.left + w * 4 / 5, r.top + h / 4);
                for (int t = 0; t < 2; ++t) {
                    MoveTo(a.x(), a.y() + t);
                    LineTo(b.x(), b.y() + t);
                    LineTo(c.x(), c.y() + t);
                }
            }
        }
    } else if (type == DFC_SCROLL) {
        DrawEdge(&r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
                 BF_RECT | BF_MIDDLE | BF_ADJUST | (state & DFCS_FLAT ? BF_FLAT : 0));
        const QPoint c = r.CenterPoint();
        // The arrow's size is a quarter of the shorter side, at least 1. The low four bits of
        // state pick its direction, and any other value points it down.
        const int s = std::max(1, std::min(r.Width(), r.Height()) / 4);
        QPoint tri[3];
        switch (state & 0x000F) {
        case DFCS_SCROLLUP: tri[0] = {c.x() - s, c.y() + s / 2}; tri[1] = {c.x() + s, c.y() + s / 2}; tri[2] = {c.x(), c.y() - s / 2}; break;
        case DFCS_SCROLLLEFT: tri[0] = {c.x() + s / 2, c.y() - s}; tri[1] = {c.x() + s / 2, c.y() + s}; tri[2] = {c.x() - s / 2, c.y()}; break;
        case DFCS_SCROLLRIGHT: tri[0] = {c.x() - s / 2, c.y() - s}; tri[1] = {c.x() - s / 2, c.y() + s}; tri[2] = {c.x() + s / 2, c.y()}; break;
        default: tri[0] = {c.x() - s, c.y() - s / 2}; tri[1] = {c.x() + s, c.y() - s / 2}; tri[2] = {c.x(), c.y() + s / 2}; break;
        }
        Polygon(tri, 3);
    } else {
        // Any other type draws nothing and answers false.
        ok = false;
    }
    SelectObject(oldPen);
    SelectObject(oldBrush);
    return ok;
}

// DrawText

namespace {

bool breaksBetween(QChar a, QChar b)
{
    // A line may break after whitespace, and before or after any character at or above U+2E80.
    return a.isSpace() || a.unicode() >= 0x2E80 || b.unicode() >= 0x2E80;
}

// Example: "Save && E&xit" becomes "Save & Exit"; a lone '&' at the end is dropped.
QString stripPrefixes(const QString& text)
{
    // "&&" shows one '&'; a single '&' marks the next character and is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

} // namespace

int Dc::layoutText(const QString& input, Rect* rect, unsigned format, std::vector<TextLine>* lines) const
{
    QString text = input;
    if (!(format & DT_NOPREFIX))
        text = stripPrefixes(text);
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));

    const TextMetric tm = GetTextMetrics();
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    // With a negative y scale, logical y grows upward, so each next line is placed at a lower y.
    const int down = scaleY() < 0 ? -1 : 1;
    // The width is taken unsigned, since the rectangle may come unnormalised.
    const int available = std::abs(rect->right - rect->left);
    auto widthOf = [this](const QString& s) { return GetTextExtent(s).width(); };

    QStringList paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs << text;
    } else {
        QString normalized = text;
        // "\r\n" is replaced first, so it counts as one break, not two.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = normalized.split(QLatin1Char('\n'));
    }

    QStringList broken;
    for (const QString& para : paragraphs) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            broken << para;
            continue;
        }
        QString rest = para;
        while (!rest.isEmpty()) {
            // A rest that fits is the paragraph's last line.
            if (widthOf(rest) <= available) {
                broken << rest;
                break;
            }
            // The longest head that fits and ends at a break opportunity; a
            // word longer than the line stays whole.
            qsizetype cut = 0;
            for (qsizetype i = 1; i < rest.size(); ++i) {
                if (!breaksBetween(rest[i - 1], rest[i]))
                    continue;
                // Heads only grow, so the scan stops at the first break whose trimmed head is too
                // wide.
                if (widthOf(rest.left(i).trimmed()) > available)
                    break;
                cut = i;
            }
            // When no break fits, the cut goes at the first break, so the overlong word stands
            // alone; with no break at all, the whole rest is taken.
            if (cut == 0) {
                for (qsizetype i = 1; i < rest.size(); ++i) {
                    if (breaksBetween(rest[i - 1], rest[i])) {
                        cut = i;
                        break;
                    }
                }
                if (cut == 0)
                    cut = rest.size();
            }
            QString head = rest.left(cut);
            // Spaces at the break are dropped from both lines.
            while (head.endsWith(QLatin1Char(' ')))
                head.chop(1);
            broken << head;
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
        // The loop adds nothing for an empty paragraph, so this keeps a blank line's place.
        if (para.isEmpty())
            broken << QString();
    }
    // Empty text still lays out one empty line.
    if (broken.isEmpty())
        broken << QString();

    if (format & DT_END_ELLIPSIS) {
        for (QString& line : broken) {
            if (widthOf(line) <= available)
                continue;
            const QString dots = QStringLiteral("...");
            QString cut = line;
            // Characters are chopped until the text and the dots fit; when none fit, the line is
            // just the dots.
            while (!cut.isEmpty() && widthOf(cut + dots) > available)
                cut.chop(1);
            line = cut + dots;
        }
    }

    const int count = int(broken.size());
    const int total = count * lineHeight;
    int top = rect->top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        top = rect->top + down * ((std::abs(rect->bottom - rect->top) - lineHeight) / 2);
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        top = rect->bottom - down * lineHeight;

    int maxWidth = 0;
    std::vector<TextLine> laid;
    for (int i = 0; i < count; ++i) {
        TextLine line;
        line.text = broken[i];
        line.width = widthOf(line.text);
        maxWidth = std::max(maxWidth, line.width);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (available - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        line.at = QPoint(x, top + down * i * lineHeight);
        laid.push_back(line);
    }

    // The rectangle is grown or shrunk to the widest line and the total height, measured from its
    // top.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + down * total;
    }
    if (lines)
        *lines = std::move(laid);
    // An aligned single line answers its offset plus one line; in the example above, 40 + 20 = 60.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return std::abs(top - rect->top) + lineHeight;
    return total;
}

int Dc::DrawText(const QString& text, Rect* rect, unsigned format)
{
    std::vector<TextLine> lines;
    const int height = layoutText(text, rect, format, &lines);
    // DT_CALCRECT only measures; DT_NOCLIP draws without the rectangle as clip.
    if (!(format & DT_CALCRECT))
        drawTextLines(lines, (format & DT_NOCLIP) ? nullptr : rect);
    return height;
}

} // namespace platform
