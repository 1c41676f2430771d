/*
 * Implements a drawing context that paints nothing and records calls, along with the block list
 * that stores the records. State setters first let the base class change the state, so each record
 * shows the state after its call. Drawing calls only record. record() either appends a record
 * carrying the pen, brush, font and a shared state snapshot, or returns the log's scratch record
 * when that operation is not kept; the caller then fills in the fields of its own operation.
 * Memory contexts from CreateCompatibleDC share one log, so their records, keep bits and id
 * counter are common. Released blocks go to a per-thread pool that the next list on that thread
 * reuses.
 */
#include "platform/recordingdc.h"

#include "platform/gbk.h"

#include <bit>
#include <cstdlib>
#include <utility>

namespace platform {

QString dcOpName(DcOp op)
{
    // The op is used as the index, so the names must follow DcOp's declaration order. The
    // static_assert checks the count but would not notice two swapped names.
    static const char* const names[] = {
        "SaveDC", "RestoreDC", "SetMapMode", "SetWindowOrg", "SetViewportOrg", "SetWindowExt",
        "SetViewportExt", "IntersectClipRect", "SelectClipRgn", "SelectPen", "SelectBrush",
        "SelectFont", "SelectBitmap", "SetTextColor", "SetBkColor", "SetBkMode", "SetTextAlign",
        "SetROP2", "SetPolyFillMode", "SetStretchBltMode", "MoveTo", "LineTo", "Arc", "Ellipse",
        "Polygon", "Polyline", "Rectangle", "FillRect", "FillSolidRect", "FrameRect",
        "Draw3dRect", "DrawEdge", "DrawFocusRect", "InvertRect", "FillRgn", "DrawFrameControl",
        "SetPixel", "DrawState", "TextOut", "DrawText", "BitBlt", "StretchBlt",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == int(DcOp::StretchBlt) + 1);
    return QString::fromLatin1(names[int(op)]);
}

bool isDrawingOp(DcOp op)
{
    // This relies on enum order: every op from LineTo to StretchBlt counts as drawing. A new
    // drawing op must therefore be declared after LineTo, and a new state setter before MoveTo.
    return int(op) >= int(DcOp::LineTo) && op != DcOp::MoveTo;
}

QString DcRecord::toString() const
{
    QString s = dcOpName(op);
    // Context 0 gets no prefix. A memory context's records start with its id, as in "[2] LineTo
    // …".
    if (dc)
        s = QStringLiteral("[%1] ").arg(dc) + s;
    QStringList args;
    for (const QPoint& p : points)
        args << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
    // A null rect and zero values are left out, so a line shows only what its op filled in. The
    // two values always print as a pair when either one is nonzero.
    if (!rect.IsRectNull())
        args << QStringLiteral("rect(%1,%2,%3,%4)").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
    // An empty but non-null text still prints as "".
    if (!text.isNull())
        args << QLatin1Char('"') + text + QLatin1Char('"');
    if (value || value2)
        args << QString::number(value) << QString::number(value2);
    if (isDrawingOp(op)) {
        // Only drawing ops show the pen: style in hex, width, then colour as six zero-padded hex
        // digits, so a colour of 0xff prints as 0000ff.
        args << QStringLiteral("pen(%1,%2,%3)")
                    .arg(pen.style(), 0, 16)
                    .arg(pen.width())
                    .arg(pen.color(), 6, 16, QLatin1Char('0'));
    }
    return s + QLatin1Char(' ') + args.join(QLatin1Char(' '));
}

// Record i is in block b where i + kFirstBlock = (kFirstBlock << b) + offset.
const DcRecord& DcRecordList::operator[](std::size_t index) const
{
    // For example, index 47 gives shifted 63 and 63/16 = 3, whose bit width is 2. That is block 1,
    // offset 63 − 32 = 31, the last slot of its 32 records. Index 48 gives 64, so block 2, offset
    // 0. The index must be below size().
    const std::size_t shifted = index + kFirstBlock;
    const int block = std::bit_width(shifted / kFirstBlock) - 1;
    return m_blocks[std::size_t(block)][shifted - (kFirstBlock << block)];
}

namespace {

// The blocks lists of this thread left, one of each size at most (index b:
// room for kFirstBlock << b records); none once the thread is ending, when
// a list let go after them gives its blocks back to the system.
thread_local std::vector<std::vector<DcRecord>>* t_spared = nullptr;
// Set by Owner's destructor at thread exit, so a list let go later during that exit sees no pool
// rather than a deleted one.
thread_local bool t_sparedGone = false;

std::vector<std::vector<DcRecord>>* sparedBlocks()
{
    // The pool's owner is a thread_local made on the first call that creates the pool, so it is
    // destroyed when this thread ends, freeing every spared block.
    struct Owner {
        ~Owner()
        {
            delete t_spared;
            t_spared = nullptr;
            t_sparedGone = true;
        }
    };
    if (t_sparedGone)
        return nullptr;
    if (!t_spared) {
        thread_local Owner owner;
        t_spared = new std::vector<std::vector<DcRecord>>;
    }
    return t_spared;
}

// A record left from an earlier list made as a new one is: every field as
// a default-made record has it, the room its points had kept.
void makeAnew(DcRecord& r)
{
    // Every DcRecord field must be reset here; a field added to DcRecord and left out would carry
    // an earlier list's value into a new record. The clear() calls keep the capacity of points and
    // lines for later assignments to reuse.
    r.op = DcOp::SaveDC;
    r.dc = 0;
    r.points.clear();
    r.rect = Rect();
    r.text = QString();
    r.value = 0;
    r.value2 = 0;
    r.pen = Pen();
    r.brush = Brush();
    r.font = Font();
    r.lines.clear();
    // Drops this record's share of a state snapshot so an old snapshot is not kept alive.
    r.state.reset();
}

} // namespace

DcRecordList::DcRecordList(const DcRecordList& other)
{
    // The copy appends record by record, so it gets blocks of its own (possibly from the pool)
    // laid out like the source's.
    for (const DcRecord& r : other)
        append() = r;
}

DcRecordList& DcRecordList::operator=(const DcRecordList& other)
{
    if (this != &other) {
        // clear() hands this list's blocks to the pool, and the appends below can take them
        // straight back.
        clear();
        for (const DcRecord& r : other)
            append() = r;
    }
    return *this;
}

DcRecordList::DcRecordList(DcRecordList&& other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_size(std::exchange(other.m_size, 0))
{
    // A moved-from vector is only left valid, not defined as empty. Clearing it makes the source
    // an empty list whose blocks agree with its size of 0.
    other.m_blocks.clear();
}

DcRecordList& DcRecordList::operator=(DcRecordList&& other) noexcept
{
    if (this != &other) {
        // The blocks held so far go to the pool before the source's blocks replace them.
        clear();
        m_blocks = std::move(other.m_blocks);
        m_size = std::exchange(other.m_size, 0);
        other.m_blocks.clear();
    }
    return *this;
}

DcRecordList::~DcRecordList()
{
    // The blocks go to the thread's pool rather than straight back to the system, unless that
    // size's slot is taken or the thread is ending.
    clear();
}

DcRecord& DcRecordList::append()
{
    // Same block arithmetic as operator[]. A new block is needed exactly when offset is 0, and b
    // then equals the number of blocks held.
    const std::size_t shifted = m_size + kFirstBlock;
    const std::size_t b = std::size_t(std::bit_width(shifted / kFirstBlock) - 1);
    const std::size_t offset = shifted - (kFirstBlock << b);
    // Takes the pool's block of this size if it has one, otherwise a new block reserved to 16 <<
    // b. Block b never receives more records than that, so emplace_back never reallocates and
    // references handed out earlier stay valid.
    if (b == m_blocks.size()) {
        std::vector<std::vector<DcRecord>>* spared = sparedBlocks();
        if (spared && b < spared->size() && (*spared)[b].capacity() != 0) {
            m_blocks.push_back(std::move((*spared)[b]));
        } else {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kFirstBlock << b);
        }
    }
    std::vector<DcRecord>& block = m_blocks[b];
    ++m_size;
    // A spared block may still hold an earlier list's records up to its size(). Those are reset in
    // place; records past them are constructed.
    if (offset < block.size()) {
        makeAnew(block[offset]);
        return block[offset];
    }
    return block.emplace_back();
}

void DcRecordList::clear()
{
    // With no pool (the thread is ending), every block is freed by m_blocks.clear() below.
    std::vector<std::vector<DcRecord>>* spared = sparedBlocks();
    if (spared && spared->size() < m_blocks.size())
        spared->resize(m_blocks.size());
    // Each size is spared once: a slot that already holds a block keeps it, and this list's block
    // of that size is freed.
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        if (spared && (*spared)[b].capacity() == 0)
            (*spared)[b] = std::move(m_blocks[b]);
    }
    m_blocks.clear();
    m_size = 0;
}

RecordingDc::RecordingDc() : RecordingDc(Device()) {}

RecordingDc::RecordingDc(const Device& device)
    : RecordingDc(device, std::make_shared<Log>(), 0)
{
}

// Only CreateCompatibleDC uses this constructor to share a log. The public constructors start a
// fresh log with id 0.
RecordingDc::RecordingDc(const Device& device, std::shared_ptr<Log> log, int id)
    : m_device(device), m_log(std::move(log)), m_id(id)
{
}

// Must be called after the call has changed the state, because the pen, brush, font and state
// snapshot are copied here. The caller then fills in its op's own fields.
DcRecord& RecordingDc::record(DcOp op)
{
    if (!m_log->kept[std::size_t(op)]) {
        // Nobody reads it: what an earlier call left in it may stay.
        m_log->last.op = op;
        return m_log->last;
    }
    // Each kept call compares the state with the last snapshot, and only a change makes a new
    // shared copy. A run of records with unchanged state therefore holds one snapshot.
    if (!m_recordedState || !(*m_recordedState == m_state))
        m_recordedState = std::make_shared<const DcState>(m_state);
    // The returned reference stays valid while the caller fills it, since blocks never move.
    DcRecord& r = m_log->records.append();
    r.op = op;
    r.dc = m_id;
    r.pen = m_state.pen;
    r.brush = m_state.brush;
    r.font = m_state.font;
    r.state = m_recordedState;
    return r;
}

void RecordingDc::keepRecords(bool keep)
{
    // The bits live in the shared log, so they apply to every memory context made from this one as
    // well.
    if (keep)
        m_log->kept.set();
    else
        m_log->kept.reset();
}

void RecordingDc::keepOnly(std::initializer_list<DcOp> ops)
{
    // An empty list keeps no calls at all.
    m_log->kept.reset();
    for (const DcOp op : ops)
        m_log->kept.set(std::size_t(op));
}

std::vector<DcRecord> RecordingDc::records(DcOp op) const
{
    std::vector<DcRecord> out;
    // The returned copies share their state snapshots with the records in the list.
    for (const DcRecord& r : m_log->records) {
        if (r.op == op)
            out.push_back(r);
    }
    return out;
}

std::vector<DcRecord> RecordingDc::drawing() const
{
    std::vector<DcRecord> out;
    for (const DcRecord& r : m_log->records) {
        if (isDrawingOp(r.op))
            out.push_back(r);
    }
    return out;
}

int RecordingDc::count(DcOp op) const
{
    int n = 0;
    for (const DcRecord& r : m_log->records)
        n += r.op == op;
    return n;
}

QString RecordingDc::dump() const
{
    QStringList lines;
    for (const DcRecord& r : m_log->records)
        lines << r.toString();
    return lines.join(QLatin1Char('\n'));
}

std::vector<RecordingDc::Segment> RecordingDc::segments() const
{
    std::vector<Segment> out;
    for (const DcRecord& r : m_log->records) {
        // A LineTo record gives one segment, from its stored start to its end.
        if (r.op == DcOp::LineTo) {
            out.push_back({r.points[0], r.points[1], r.pen, r.dc});
        } else if (r.op == DcOp::Polyline || r.op == DcOp::Polygon) {
            const std::size_t n = r.points.size();
            for (std::size_t i = 1; i < n; ++i)
                out.push_back({r.points[i - 1], r.points[i], r.pen, r.dc});
            // A Polygon closes back to its first point only when it has three or more points, so a
            // two-point polygon gives one leg rather than that leg twice. Rectangle, Ellipse and
            // Arc give no segments.
            if (r.op == DcOp::Polygon && n > 2)
                out.push_back({r.points[n - 1], r.points[0], r.pen, r.dc});
        }
    }
    return out;
}

QStringList RecordingDc::texts() const
{
    QStringList out;
    for (const DcRecord& r : m_log->records) {
        if (r.op == DcOp::TextOut || r.op == DcOp::DrawText)
            out << r.text;
    }
    return out;
}

// device

int RecordingDc::GetDeviceCaps(int index) const
{
    // Any index not listed returns 0.
    switch (index) {
    case LOGPIXELSX: return m_device.dpiX;
    case LOGPIXELSY: return m_device.dpiY;
    case HORZRES:
    case PHYSICALWIDTH: return m_device.width;
    case VERTRES:
    case PHYSICALHEIGHT: return m_device.height;
    // Millimetres rounded to nearest: 1024 pixels at 96 dpi give 1024 × 25.4 / 96 = 270.93, so
    // 271; a height of 768 gives 203.2, so 203.
    case HORZSIZE: return int(m_device.width * 25.4 / m_device.dpiX + 0.5);
    case VERTSIZE: return int(m_device.height * 25.4 / m_device.dpiY + 0.5);
    case TECHNOLOGY: return m_device.printing ? DT_RASPRINTER : DT_RASDISPLAY;
    case PLANES: return 1;
    case BITSPIXEL: return m_device.bitsPixel;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}

void RecordingDc::IntersectClipRect(const Rect& logical)
{
    // The base runs first so the record's state already holds the narrowed clip. The rect recorded
    // is the logical one as passed.
    Dc::IntersectClipRect(logical);
    record(DcOp::IntersectClipRect).rect = logical;
}

void RecordingDc::SelectClipRgn(const Region* deviceRegion)
{
    Dc::SelectClipRgn(deviceRegion);
    DcRecord& r = record(DcOp::SelectClipRgn);
    // A null region records no points.
    if (deviceRegion) {
        for (const QPoint& p : deviceRegion->points())
            r.points.push_back(p);
    }
}

int RecordingDc::SaveDC()
{
    const int level = Dc::SaveDC();
    record(DcOp::SaveDC).value = level;
    return level;
}

bool RecordingDc::RestoreDC(int level)
{
    const bool ok = Dc::RestoreDC(level);
    // Records the level asked for, not whether the restore worked; that result is returned
    // instead.
    record(DcOp::RestoreDC).value = level;
    return ok;
}

int RecordingDc::SetMapMode(int mode)
{
    const int old = Dc::SetMapMode(mode);
    record(DcOp::SetMapMode).value = mode;
    return old;
}

QPoint RecordingDc::SetWindowOrg(int x, int y)
{
    const QPoint old = Dc::SetWindowOrg(x, y);
    record(DcOp::SetWindowOrg).points = {QPoint(x, y)};
    return old;
}

QPoint RecordingDc::SetViewportOrg(int x, int y)
{
    const QPoint old = Dc::SetViewportOrg(x, y);
    record(DcOp::SetViewportOrg).points = {QPoint(x, y)};
    return old;
}

QSize RecordingDc::SetWindowExt(int cx, int cy)
{
    const QSize old = Dc::SetWindowExt(cx, cy);
    record(DcOp::SetWindowExt).points = {QPoint(cx, cy)};
    return old;
}

QSize RecordingDc::SetViewportExt(int cx, int cy)
{
    const QSize old = Dc::SetViewportExt(cx, cy);
    record(DcOp::SetViewportExt).points = {QPoint(cx, cy)};
    return old;
}

// objects and attributes

Pen RecordingDc::SelectObject(const Pen& pen)
{
    Pen old = Dc::SelectObject(pen);
    // The new pen reaches the record through record(), which copies the pen in force after
    // selection. The same holds for brushes and fonts below.
    record(DcOp::SelectPen);
    return old;
}

Brush RecordingDc::SelectObject(const Brush& brush)
{
    Brush old = Dc::SelectObject(brush);
    record(DcOp::SelectBrush);
    return old;
}

Font RecordingDc::SelectObject(const Font& font)
{
    Font old = Dc::SelectObject(font);
    // Only the face name goes into text; the whole font is in the record's font field.
    record(DcOp::SelectFont).text = font.logFont().lfFaceName;
    return old;
}

Bitmap RecordingDc::SelectObject(const Bitmap& bitmap)
{
    Bitmap old = Dc::SelectObject(bitmap);
    record(DcOp::SelectBitmap).rect = Rect(QPoint(0, 0), bitmap.size());
    return old;
}

COLORREF RecordingDc::SetTextColor(COLORREF color)
{
    const COLORREF old = Dc::SetTextColor(color);
    record(DcOp::SetTextColor).value = color;
    return old;
}

COLORREF RecordingDc::SetBkColor(COLORREF color)
{
    const COLORREF old = Dc::SetBkColor(color);
    record(DcOp::SetBkColor).value = color;
    return old;
}

int RecordingDc::SetBkMode(int mode)
{
    const int old = Dc::SetBkMode(mode);
    record(DcOp::SetBkMode).value = mode;
    return old;
}

unsigned RecordingDc::SetTextAlign(unsigned flags)
{
    const unsigned old = Dc::SetTextAlign(flags);
    record(DcOp::SetTextAlign).value = flags;
    return old;
}

int RecordingDc::SetROP2(int mode)
{
    const int old = Dc::SetROP2(mode);
    record(DcOp::SetROP2).value = mode;
    return old;
}

int RecordingDc::SetPolyFillMode(int mode)
{
    const int old = Dc::SetPolyFillMode(mode);
    record(DcOp::SetPolyFillMode).value = mode;
    return old;
}

int RecordingDc::SetStretchBltMode(int mode)
{
    const int old = Dc::SetStretchBltMode(mode);
    record(DcOp::SetStretchBltMode).value = mode;
    return old;
}

// drawing

QPoint RecordingDc::MoveTo(int x, int y)
{
    const QPoint old = Dc::MoveTo(x, y);
    record(DcOp::MoveTo).points = {QPoint(x, y)};
    return old;
}

bool RecordingDc::LineTo(int x, int y)
{
    // The base LineTo is not called. The position moves before record() so the record's state
    // shows it. MoveTo(1,2) then LineTo(5,2) records {(1,2),(5,2)}, and the next LineTo starts
    // from (5,2).
    const QPoint from = m_state.currentPosition;
    m_state.currentPosition = QPoint(x, y);
    record(DcOp::LineTo).points = {from, QPoint(x, y)};
    return true;
}

bool RecordingDc::Arc(const Rect& box, QPoint start, QPoint end)
{
    DcRecord& r = record(DcOp::Arc);
    r.rect = box;
    r.points = {start, end};
    return true;
}

bool RecordingDc::Ellipse(const Rect& box)
{
    record(DcOp::Ellipse).rect = box;
    return true;
}

bool RecordingDc::Polygon(const QPoint* points, int count)
{
    // Fewer than two points are refused without leaving a record; Polyline below does the same.
    if (count < 2)
        return false;
    record(DcOp::Polygon).points.assign(points, points + count);
    return true;
}

bool RecordingDc::Polyline(const QPoint* points, int count)
{
    if (count < 2)
        return false;
    record(DcOp::Polyline).points.assign(points, points + count);
    return true;
}

bool RecordingDc::Rectangle(const Rect& rect)
{
    record(DcOp::Rectangle).rect = rect;
    return true;
}

void RecordingDc::FillRect(const Rect& rect, const Brush& brush)
{
    DcRecord& r = record(DcOp::FillRect);
    r.rect = rect;
    // Replaces the brush that record() took from the state with the one passed.
    r.brush = brush;
}

void RecordingDc::FillSolidRect(const Rect& rect, COLORREF color)
{
    // The background colour changes before record() so the record's state shows it set to the fill
    // colour.
    m_state.bkColor = color;
    DcRecord& r = record(DcOp::FillSolidRect);
    r.rect = rect;
    r.value = color;
    r.brush = Brush(color);
}

void RecordingDc::FrameRect(const Rect& rect, const Brush& brush)
{
    DcRecord& r = record(DcOp::FrameRect);
    r.rect = rect;
    r.brush = brush;
}

void RecordingDc::Draw3dRect(const Rect& rect, COLORREF topLeft, COLORREF bottomRight)
{
    // Leaves the background colour at the bottom-right colour, which the record's state shows.
    m_state.bkColor = bottomRight;
    DcRecord& r = record(DcOp::Draw3dRect);
    r.rect = rect;
    r.value = topLeft;
    r.value2 = bottomRight;
}

bool RecordingDc::DrawEdge(Rect* rect, unsigned edge, unsigned flags)
{
    DcRecord& r = record(DcOp::DrawEdge);
    // The rect is recorded before any BF_ADJUST change to it.
    r.rect = *rect;
    r.value = edge;
    r.value2 = flags;
    if (flags & BF_ADJUST) {
        // Any outer bit adds one pixel and any inner bit another. With both, d is 2, and each side
        // named in flags gets −2 through InflateRect after the rect is normalized.
        const int outer = (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) ? 1 : 0;
        const int inner = (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) ? 1 : 0;
        const int d = outer + inner;
        rect->NormalizeRect();
        rect->InflateRect(flags & BF_LEFT ? -d : 0, flags & BF_TOP ? -d : 0,
                          flags & BF_RIGHT ? -d : 0, flags & BF_BOTTOM ? -d : 0);
    }
    return true;
}

void RecordingDc::DrawFocusRect(const Rect& rect)
{
    record(DcOp::DrawFocusRect).rect = rect;
}

void RecordingDc::InvertRect(const Rect& rect)
{
    record(DcOp::InvertRect).rect = rect;
}

bool RecordingDc::FillRgn(const Region& region, const Brush& brush)
{
    DcRecord& r = record(DcOp::FillRgn);
    for (const QPoint& p : region.points())
        r.points.push_back(p);
    r.value = region.fillMode();
    r.brush = brush;
    return true;
}

bool RecordingDc::DrawFrameControl(const Rect& rect, unsigned type, unsigned state)
{
    DcRecord& r = record(DcOp::DrawFrameControl);
    r.rect = rect;
    r.value = type;
    r.value2 = state;
    // Every type is recorded, but only button and scroll types report success.
    return type == DFC_BUTTON || type == DFC_SCROLL;
}

COLORREF RecordingDc::SetPixel(int x, int y, COLORREF color)
{
    DcRecord& r = record(DcOp::SetPixel);
    r.points = {QPoint(x, y)};
    r.value = color;
    // Returns the colour asked for, as if it had been set exactly.
    return color;
}

COLORREF RecordingDc::GetPixel(int, int) const
{
    return CLR_NONE; // nothing is rendered
}

bool RecordingDc::DrawState(QPoint at, const QImage& image, unsigned flags)
{
    DcRecord& r = record(DcOp::DrawState);
    r.points = {at};
    r.rect = Rect(at, image.size());
    r.value = flags;
    // A null image is still recorded, with an empty rect, but the call reports failure.
    return !image.isNull();
}

// text

int RecordingDc::fontHeight() const
{
    const int h = std::abs(m_state.font.logFont().lfHeight);
    return h ? h : 16;
}

int RecordingDc::byteWidth() const
{
    const int w = std::abs(m_state.font.logFont().lfWidth);
    // Integer half of the height: a 15-high font gives bytes 7 wide.
    return w ? w : fontHeight() / 2;
}

bool RecordingDc::TextOut(int x, int y, const QString& text)
{
    QPoint at(x, y);
    // With TA_UPDATECP, x and y are ignored: the text goes at the current position, which then
    // advances by the text's width. "AB" at (10,0) in a 20-high font is 20 wide, so the position
    // ends at (30,0).
    if (m_state.textAlign & TA_UPDATECP) {
        at = m_state.currentPosition;
        m_state.currentPosition.rx() += GetTextExtent(text).width();
    }
    DcRecord& r = record(DcOp::TextOut);
    r.points = {at};
    r.text = text;
    r.value = m_state.textAlign;
    return true;
}

QSize RecordingDc::GetTextExtent(const QString& text) const
{
    return QSize(gbk::byteLength(text) * byteWidth(), fontHeight());
}

TextMetric RecordingDc::GetTextMetrics() const
{
    TextMetric tm;
    tm.tmHeight = fontHeight();
    // Integer fifths: a height of 16 gives ascent 12 and descent 4.
    tm.tmAscent = tm.tmHeight * 4 / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = byteWidth();
    // A double-byte character counts as the widest.
    tm.tmMaxCharWidth = 2 * byteWidth();
    tm.tmWeight = m_state.font.logFont().lfWeight;
    return tm;
}

int RecordingDc::DrawText(const QString& text, Rect* rect, unsigned format)
{
    // Kept as given because layoutText receives a writable rect. The laid-out lines go into the
    // record, which is why drawTextLines below does nothing.
    const Rect given = *rect;
    std::vector<TextLine> lines;
    const int height = layoutText(text, rect, format, &lines);
    DcRecord& r = record(DcOp::DrawText);
    r.rect = given;
    r.text = text;
    r.value = format;
    r.lines = std::move(lines);
    return height;
}

void RecordingDc::drawTextLines(const std::vector<TextLine>&, const Rect*)
{
    // DrawText records itself whole.
}

// bitmaps

std::unique_ptr<Dc> RecordingDc::CreateCompatibleDC()
{
    // Shares the device and log, so its calls land in the same list tagged with the next id (1 for
    // the first), and the keep bits apply to it too. It is given a 1×1 bitmap.
    std::unique_ptr<RecordingDc> memory(new RecordingDc(m_device, m_log, m_log->nextId++));
    memory->setMemory(true);
    memory->setBitmapHandle(Bitmap::create(1, 1));
    return memory;
}

bool RecordingDc::BitBlt(int x, int y, int width, int height, Dc* source, int xSrc, int ySrc,
                         unsigned rop)
{
    DcRecord& r = record(DcOp::BitBlt);
    r.rect = Rect(x, y, x + width, y + height);
    r.points = {QPoint(xSrc, ySrc)};
    r.value = rop;
    // value2 is the source's id, or −1 for no source or a source of another kind. Only a source
    // that is not a RecordingDc makes the call report failure.
    auto* src = dynamic_cast<RecordingDc*>(source);
    r.value2 = src ? src->id() : -1;
    return !source || src;
}

bool RecordingDc::StretchBlt(int x, int y, int width, int height, Dc* source, int xSrc, int ySrc,
                             int srcWidth, int srcHeight, unsigned rop)
{
    DcRecord& r = record(DcOp::StretchBlt);
    r.rect = Rect(x, y, x + width, y + height);
    r.points = {QPoint(xSrc, ySrc), QPoint(srcWidth, srcHeight)};
    r.value = rop;
    // Same as BitBlt, with the source size as the second point.
    auto* src = dynamic_cast<RecordingDc*>(source);
    r.value2 = src ? src->id() : -1;
    return !source || src;
}

} // namespace platform
