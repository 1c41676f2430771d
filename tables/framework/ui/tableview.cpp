#include "tables/framework/ui/tableview.h"

#include "tables/framework/ui/findreplacedlg.h"
#include "tables/framework/tableclipboard.h"
#include "tables/framework/ui/memdc.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/form.h"
#include "tables/framework/cell.h"

#include "core/geometry/text.h"
#include "envora/usercustom.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/hostservices.h"
#include "platform/painterdc.h"
#include "platform/recordingdc.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

using namespace platform::gdi;
using platform::Rect;

namespace {

constexpr int kScrollMax = 100;
constexpr int kScrollPage = 5;

float clampOffset(float offset)
{
    return std::clamp(offset, 0.0f, float(kScrollMax));
}

bool inScrollRange(float offset)
{
    return offset >= 0.0f && offset <= float(kScrollMax);
}

// Whether a page at `zoom` is shown with scroll bars.
bool scrollsAt(double zoom)
{
    return zoom - 1.0 >= 0.1;
}

void setupScrollBar(QScrollBar* bar)
{
    bar->setRange(0, kScrollMax);
    bar->setSingleStep(1);
    bar->setPageStep(kScrollPage);
    // The offset follows the thumb when it is let go, not while it moves.
    bar->setTracking(false);
}

} // namespace

// A 1 × 1 image with the client area's resolution, in the 0.1 mm mapping: what
// the conversions between logical units and pixels of the client area need.
struct CVes_TableViewBase::ClientDc {
    explicit ClientDc(const QWidget* widget) : image(1, 1, QImage::Format_RGB32)
    {
        image.setDotsPerMeterX(qRound(widget->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(widget->logicalDpiY() / 0.0254));
        dc = std::make_unique<platform::PainterDc>(&image);
        setTableMapping(dc.get(), 1);
    }
    QImage image;
    std::unique_ptr<platform::PainterDc> dc;
};

CVes_TableViewBase::CVes_TableViewBase(QWidget* parent) : QAbstractScrollArea(parent)
{
    qRegisterMetaType<CVes_TableBase*>();
    setupScrollBar(horizontalScrollBar());
    setupScrollBar(verticalScrollBar());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The drawing covers the whole client area: nothing is erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Moves without a button show where a cell can be edited.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { onScrollAction(action, true); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { onScrollAction(action, false); });
}

double CVes_TableViewBase::getsellineWeight()
{
    return m_table ? m_table->getSelLineWeight() : 0.0;
}

CVes_TableViewBase::~CVes_TableViewBase()
{
    // An editor still open would report its end to a view half destroyed
    // when the window closes; deleting it reports nothing.
    delete m_inPlaceEdit.data();
    delete m_inPlaceList.data();
    if (m_findDlg) {
        // The dialog must not call back into a view that is going.
        m_findDlg->detachView();
        delete m_findDlg.data();
    }
    if (m_recordDlg)
        delete m_recordDlg.data();
}

void CVes_TableViewBase::setTable(CVes_TableBase* table)
{
    m_table = table;
    repaintView();
}

// Editors

void CVes_TableViewBase::noteOpenedEdit(int row, int column, const QString& text)
{
    m_openedEdit = OpenedEdit{row, column, text};
}

bool CVes_TableViewBase::givesBackOpenedEdit(int row, int column, const QString& text) const
{
    return m_openedEdit && m_openedEdit->row == row && m_openedEdit->column == column
           && m_openedEdit->text == text;
}

int CVes_TableViewBase::isHaveEditWnd() const
{
    // An editor whose edit has ended only waits to be deleted.
    const bool edit = m_inPlaceEdit && !m_inPlaceEdit->hasEnded();
    const bool list = m_inPlaceList && !m_inPlaceList->hasEnded();
    return (edit || list) ? 1 : 0;
}

void CVes_TableViewBase::endEdit()
{
    if (m_inPlaceEdit)
        m_inPlaceEdit->EndEdit();
    m_inPlaceEdit = nullptr;
    if (m_inPlaceList)
        m_inPlaceList->EndEdit();
    m_inPlaceList = nullptr;
    if (m_findDlg) {
        m_findDlg->hide();
        m_findDlg->deleteLater();
    }
    m_findDlg = nullptr;
}

void CVes_TableViewBase::endEditIfOpen()
{
    if (isHaveEditWnd())
        endEdit();
}

void CVes_TableViewBase::EndFengmianEdit(const QString& text)
{
    if (m_table && m_curEditVar && m_curEditVar == m_table->m_cover.getCurVar()) {
        m_curEditVar->m_formula = text;
        repaintView();
    }
    // The dialog has done its work: it goes once its own call has returned.
    if (m_recordDlg)
        m_recordDlg->deleteLater();
    m_recordDlg = nullptr;
}

void CVes_TableViewBase::EditoutSideVar(int row, int column, QPoint, QWidget* parent)
{
    m_curEditVar = nullptr;
    if (!m_table || row != CVes_TableBase::kTitleTextRow || column < 0 || column > 6)
        return;
    // Column 0 is the title; the second text has no column.
    CVes_Variable* variable = &m_table->m_texts[std::size_t(column == 0 ? 0 : column + 1)];
    m_curEditVar = variable;
    if (variable->m_type != CVes_Variable::kTextKind)
        return;
    editVariable(variable, shownTitle(column == 0 ? 0 : column + 1), row, column, 6, parent);
}

void CVes_TableViewBase::EditTableCoverVar(int, int, QPoint, QWidget* parent)
{
    m_curEditVar = nullptr;
    if (!m_table || !NowFengmian())
        return;
    CVes_TableCover& cover = m_table->m_cover;
    CVes_Variable* variable = cover.getCurVar();
    if (!variable)
        return;
    m_curEditVar = variable;
    if (Info_GetUserCustomTableEditMode() != 0 && variable->m_type != CVes_Variable::kTextKind)
        return;
    editVariable(variable, *variable, cover.m_curVar, cover.m_curCol, -1, parent);
}

CVes_Variable CVes_TableViewBase::shownTitle(int text) const
{
    if (!m_table || text < 0 || text >= CVes_TableBase::kTitleTextCount)
        return {};
    const CVes_Variable* drawn = m_table->drawnTitle(text);
    return drawn ? *drawn : m_table->m_texts[std::size_t(text)];
}

void CVes_TableViewBase::editVariable(CVes_Variable* variable, CVes_Variable shown, int row,
                                      int column, int recordType, QWidget* parent)
{
    const bool inPlace = Info_GetUserCustomTableEditMode() != 0;
    openCellEditor(row, column, variable->m_formula, inPlace ? textEditBox(shown) : Rect(),
                   LPtoDP(shown.m_height), recordType,
                   inPlace ? inplace::kEnter : inplace::kClick, inPlace, parent);
    if (inPlace && m_inPlaceEdit)
        m_inPlaceEdit->selectAll();
}

void CVes_TableViewBase::inPlaceEditEnded(const InPlaceEditNotify& notify)
{
    if (!m_table || !notify.isTableCellEdit() || !notify.item.pszText)
        return;
    if (NowFengmian())
        EndFengmianEdit(*notify.item.pszText);
    else
        EndCellEdit(notify.item.iItem, notify.item.iSubItem, *notify.item.pszText);
}

void CVes_TableViewBase::showDlg(bool show)
{
    if (m_findDlg)
        m_findDlg->setVisible(show);
    if (m_recordDlg)
        m_recordDlg->setVisible(show);
}

void CVes_TableViewBase::closeSearchDlg()
{
    if (m_findDlg)
        m_findDlg->close();
    m_findDlg = nullptr;
}

// Drawing

void CVes_TableViewBase::paintEvent(QPaintEvent* event)
{
    // A page drawn at another zoom is drawn whole, once this part is.
    if (fitZoomToPage() && event->rect() != viewport()->rect())
        QMetaObject::invokeMethod(this, [this] { repaintView(); }, Qt::QueuedConnection);
    QPainter painter(viewport());
    if (zoomSearchPending()) {
        // The desk alone until the zoom the page is shown at is known.
        platform::PainterDc dc(&painter);
        dc.FillRect(Rect(0, 0, viewport()->width(), viewport()->height()),
                    platform::Brush::stock(GRAY_BRUSH));
        return;
    }
    platform::PainterDc dc(&painter);
    // A part of the client area is drawn with what lies outside it left
    // out, not only cut away.
    if (event->rect() != viewport()->rect()) {
        std::vector<Rect> parts;
        for (const QRect& part : event->region())
            parts.push_back(Rect::fromQRect(part));
        dc.setRepaintedParts(std::move(parts));
    }
    OnDraw(&dc);
}

void CVes_TableViewBase::OnDraw(platform::Dc* dc)
{
    if (m_table) {
        if (!scrollsAt(m_table->getScale())) {
            showScrollBars(false);
            setScrollOffsets(0.0f, 0.0f);
        } else {
            showScrollBars(true);
        }
    }
    const int width = viewport()->width();
    const int height = viewport()->height();
    Rect client(0, 0, width, height);
    dc->DPtoLP(&client); // in the target's units (pixels unless it is mapped)
    // The grey desk covers the whole area at once: no background before it.
    CMemDCNew memory(dc, &client, CMemDCNew::Background::LeftAsItIs);
    platform::Dc* target = memory.dc();
    const int oldMode = setTableMapping(target, 1);
    Rect logical(0, 0, width, height);
    target->DPtoLP(&logical);
    if (!target->IsPrinting())
        target->FillRect(logical, platform::Brush::stock(GRAY_BRUSH));
    if (m_table) {
        m_table->m_scrollX = m_scrollX;
        m_table->m_scrollY = m_scrollY;
        m_table->Draw(target, logical);
    }
    target->SetMapMode(oldMode);
}

void CVes_TableViewBase::repaintView()
{
    viewport()->update();
}

void CVes_TableViewBase::repaintFormRows(const std::vector<int>& rows)
{
    const CVes_Form* form = m_table ? m_table->getForm() : nullptr;
    if (!form || rows.empty()) {
        repaintView();
        return;
    }
    const auto client = clientDc();
    QRegion region;
    for (const int row : rows) {
        Rect box = form->rowBox(row);
        client->dc->LPtoDP(&box);
        box.NormalizeRect();
        // The rules on the row's edges, however they round.
        box.InflateRect(2, 2);
        region += box.toQRect();
    }
    viewport()->update(region);
}

void CVes_TableViewBase::showScrollBars(bool show)
{
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (horizontalScrollBarPolicy() != policy)
        setHorizontalScrollBarPolicy(policy);
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
}

void CVes_TableViewBase::scrollContentsBy(int, int)
{
    // The offsets move the page when it is drawn; nothing is scrolled here.
}

// Zoom

void CVes_TableViewBase::OnZoomIn()
{
    if (!m_table)
        return;
    m_table->setScale(std::max(nextZoomStep(m_table->getScale(), false), kMinZoom));
    repaintView();
    Q_EMIT zoomShown();
}

void CVes_TableViewBase::OnZoomOut()
{
    if (!m_table || m_table->getScale() == kMaxZoom)
        return;
    m_table->setScale(std::min(nextZoomStep(m_table->getScale(), true), kMaxZoom));
    repaintView();
    Q_EMIT zoomShown();
}

double CVes_TableViewBase::nextZoomStep(double zoom, bool larger)
{
    if (zoom <= 0.0)
        return 1.0;
    // A zoom a rounding off a step counts as that step.
    constexpr double kOnStep = 1e-6;
    const double steps = std::log(zoom) / std::log(kZoomStep);
    const double next = larger ? std::floor(steps + kOnStep) + 1 : std::ceil(steps - kOnStep) - 1;
    return std::pow(kZoomStep, next);
}

void CVes_TableViewBase::OnZoomFit()
{
    if (!m_table)
        return;
    m_table->setScale(1.0);
    repaintView();
    Q_EMIT zoomShown();
}

namespace {

// Whether the page at `zoom` lies across the client area `area` from side to
// side, its shadow too, placed as the page drawing places it: centred, or a
// fiftieth of the width in from the left once it is larger than the whole
// page (the scroll bars at their start).
bool pageWidthFits(const CVes_TableBase& table, const Rect& area, double zoom)
{
    const int w = area.Width();
    int pw = 0, ph = 0;
    table.fitPage(w, area.Height(), zoom, pw, ph);
    if (pw <= 0)
        return zoom <= 1.0;
    double left = int((w - pw * zoom) / 2);
    if (zoom > 1.0)
        left = std::max(left, double(int(0.02 * w)));
    return left + pw * zoom + 6.0 * zoom <= w;
}

} // namespace

double CVes_TableViewBase::pageWidthZoom(const CVes_TableBase& table, const Rect& client,
                                         const Rect& scrolledClient)
{
    // Whole per cents, from the largest zoom down; a zoom that brings the
    // scroll bars has the narrower client area.
    for (int percent = int(std::lround(kMaxZoom * 100)); percent > 100; --percent) {
        const double zoom = percent / 100.0;
        if (pageWidthFits(table, scrollsAt(zoom) ? scrolledClient : client, zoom))
            return zoom;
    }
    return 1.0;
}

// The search for the least zoom at which the page reads every value: the
// page drawn at trial zooms as the window draws it, a drawing a step. A
// step is short, so that a window can turn its event loop between steps.
class CVes_TableViewBase::EveryValueSearch {
public:
    EveryValueSearch(CVes_TableBase& table, const Rect& client, const Rect& scrolledClient,
                     double from)
        : m_table(table), m_client(client), m_scrolledClient(scrolledClient),
          m_first(int(std::lround(from * 100))), m_last(int(std::lround(kMaxZoom * 100))),
          m_answer(m_first)
    {
        m_clock.start();
    }

    // Draws the page once more, or with `until` the part of it that time
    // allows (a long page takes longer to draw than a window may stand
    // still); answers true once the zoom is known.
    bool step(std::optional<std::chrono::steady_clock::time_point> until = std::nullopt)
    {
        if (m_phase == Phase::Done)
            return true;
        if (!m_trial)
            m_trial = nextTrial();
        if (m_trial) {
            CVes_TableBase::ZoomFitted& fitted = m_table.m_zoomFitted;
            const std::optional<double> kept = fitted.zoom;
            drawTrial(until);
            fitted.zoom = kept;
        }
        if (!m_busy && m_phase != Phase::Done && m_clock.elapsed() >= kQuickMs)
            m_busy.emplace();
        if (m_phase == Phase::Done)
            m_busy.reset();
        return m_phase == Phase::Done;
    }
    bool done() const { return m_phase == Phase::Done; }
    double zoom() const { return m_answer / 100.0; }

private:
    // In steps of 5 %: up one step at a time a few steps above the page's
    // width, where the zoom that reads every value mostly lies, then in
    // steps that double; the first zoom that reads every value ends the
    // climb. Then halves between the last that does not and the first that
    // does.
    static constexpr int kStep = 5;
    static constexpr int kSteadyClimb = 30;
    // A search that takes long shows the busy cursor while it lasts.
    static constexpr qint64 kQuickMs = 100;

    enum class Phase { First, Climb, Fewest, Halve, Done };
    // Whether the page reads every value at a zoom; or how many it leaves
    // out.
    enum class Asks { ReadsAll, Unread };
    struct Trial {
        int percent;
        Asks asks;
        int pass = 0;   // the drawings made
        int unread = 0; // values left out so far
        // A drawing in parts: the cell its next part begins at, and the
        // cells its parts found leaving values out.
        std::int64_t resume = 0;
        std::vector<QPoint> leaving{};
    };

    // The zoom to try next; none once the answer is known.
    std::optional<Trial> nextTrial()
    {
        for (;;) {
            switch (m_phase) {
            case Phase::First:
                if (m_first >= m_last) {
                    m_phase = Phase::Done;
                    return std::nullopt;
                }
                return Trial{m_first, Asks::ReadsAll};
            case Phase::Climb:
                if (m_at < m_last)
                    return Trial{m_at, Asks::ReadsAll};
                m_phase = Phase::Fewest;
                continue;
            case Phase::Fewest:
                // None below the largest zoom reads every value: as few as
                // it leaves, a zoom larger reads no more.
                if (m_high == m_last)
                    return Trial{m_last, Asks::Unread};
                m_fewest = 0;
                m_phase = Phase::Halve;
                continue;
            case Phase::Halve:
                if (m_high - m_low <= kStep) {
                    m_answer = m_high;
                    m_phase = Phase::Done;
                    return std::nullopt;
                }
                return Trial{m_low + std::max(kStep, (m_high - m_low) / (2 * kStep) * kStep),
                             m_fewest > 0 ? Asks::Unread : Asks::ReadsAll};
            case Phase::Done:
                return std::nullopt;
            }
        }
    }

    // What a trial found: whether the page reads every value at its zoom,
    // and how many it leaves out.
    void take(bool readsAll, int unread)
    {
        const int percent = m_trial->percent;
        m_trial.reset();
        switch (m_phase) {
        case Phase::First:
            if (readsAll) {
                m_phase = Phase::Done;
                return;
            }
            m_low = m_first;
            m_high = m_last;
            m_at = m_first + m_climbStep;
            m_phase = Phase::Climb;
            return;
        case Phase::Climb:
            if (readsAll) {
                m_high = percent;
                m_phase = Phase::Fewest;
                return;
            }
            m_low = percent;
            if (percent - m_first >= kSteadyClimb)
                m_climbStep *= 2;
            m_at = percent + m_climbStep;
            return;
        case Phase::Fewest:
            m_fewest = unread;
            if (m_fewest > 0)
                m_low = m_first;
            m_phase = Phase::Halve;
            return;
        case Phase::Halve:
            if (m_fewest > 0 ? unread <= m_fewest : readsAll)
                m_high = percent;
            else
                m_low = percent;
            return;
        case Phase::Done:
            return;
        }
    }

    // The trial's next drawing of the page, nothing shown: measured by the
    // recording context's even metrics, then by the window's own fonts. A
    // value whose place is found by a pixel or two (by its slope, clear of
    // the next value) may find it measured one way and not the other.
    // Whether the page reads every value is told by the first value left
    // out, the cell that left one out at the zoom tried last drawn first:
    // each value a shape lays out costs, and the window waits. With `until`,
    // the drawing's next part only, its cells going on from where the part
    // before stopped.
    void drawTrial(std::optional<std::chrono::steady_clock::time_point> until)
    {
        Trial& trial = *m_trial;
        const double zoom = trial.percent / 100.0;
        m_table.m_zoomFitted.zoom = zoom;
        const Rect& area = scrollsAt(zoom) ? m_scrolledClient : m_client;
        const bool first = trial.asks == Asks::ReadsAll;
        ValuesLeftOut tally(first ? ValuesLeftOut::Tally::First : ValuesLeftOut::Tally::Every);
        if (first)
            tally.drawFirst(m_leaving);
        if (until)
            tally.drawPart(trial.resume, *until);
        if (trial.pass == 0) {
            platform::RecordingDc dc;
            dc.keepRecords(false);
            setTableMapping(&dc, 1);
            m_table.Draw(&dc, area);
        } else {
            platform::PainterDc dc(&m_surface);
            setTableMapping(&dc, 1);
            m_table.Draw(&dc, area);
        }
        trial.unread += tally.count();
        const std::vector<QPoint>& leaving = tally.cellsLeavingOut();
        trial.leaving.insert(trial.leaving.end(), leaving.begin(), leaving.end());
        // The drawing goes on at the next step, unless it told what it asks
        // already.
        trial.resume = tally.resumeAt();
        if (trial.resume >= 0 && !tally.settled())
            return;
        trial.resume = 0;
        ++trial.pass;
        if (first && trial.unread > 0)
            m_leaving = trial.leaving;
        trial.leaving.clear();
        if (trial.pass == 2 || (first && trial.unread > 0))
            take(trial.unread == 0, trial.unread);
    }

    CVes_TableBase& m_table;
    const Rect m_client;
    const Rect m_scrolledClient;
    const int m_first;
    const int m_last;
    Phase m_phase = Phase::First;
    std::optional<Trial> m_trial;
    int m_answer;
    int m_low = 0;
    int m_high = 0;
    int m_at = 0;
    int m_climbStep = kStep;
    int m_fewest = 0;
    std::vector<QPoint> m_leaving;
    QImage m_surface{1, 1, QImage::Format_RGB32};
    QElapsedTimer m_clock;
    std::optional<platform::WaitCursor> m_busy;
};

double CVes_TableViewBase::everyValueZoom(CVes_TableBase& table, const Rect& client,
                                          const Rect& scrolledClient, double from)
{
    EveryValueSearch search(table, client, scrolledClient, from);
    while (!search.step()) {
    }
    return search.zoom();
}

bool CVes_TableViewBase::zoomToBeFitted(const CVes_TableBase& table, QSize client)
{
    const CVes_TableBase::ZoomFitted& fitted = table.m_zoomFitted;
    const bool kept = fitted.zoom && fitted.client == client && !fitted.again
                      && !(fitted.onCover && table.getCurPage() != 0);
    return !table.isZoomChosen() && !kept;
}

bool CVes_TableViewBase::fitZoomToPage(CVes_TableBase& table, const Rect& client,
                                       const Rect& scrolledClient)
{
    // In a window of another size the sheet is fitted anew; turning pages
    // keeps the zoom.
    const QSize size(client.Width(), client.Height());
    if (!zoomToBeFitted(table, size))
        return false;
    const double before = table.getScale();
    double zoom = pageWidthZoom(table, client, scrolledClient);
    if (table.fitsZoomToEveryValue())
        zoom = everyValueZoom(table, client, scrolledClient, zoom);
    CVes_TableBase::ZoomFitted& fitted = table.m_zoomFitted;
    fitted.zoom = zoom;
    fitted.client = size;
    fitted.onCover = table.getCurPage() == 0;
    fitted.again = false;
    return *fitted.zoom != before;
}

void CVes_TableViewBase::clientAreas(Rect& client, Rect& scrolledClient) const
{
    // The client area without scroll bars and with them, whichever it has.
    QSize plain = viewport()->size();
    const QSize bars(verticalScrollBar()->sizeHint().width(),
                     horizontalScrollBar()->sizeHint().height());
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        plain += bars;
    const QSize scrolled = plain - bars;
    const auto dc = clientDc();
    const auto logical = [&dc](QSize size) {
        Rect rect(0, 0, size.width(), size.height());
        dc->dc->DPtoLP(&rect);
        return rect;
    };
    client = logical(plain);
    scrolledClient = logical(scrolled);
}

bool CVes_TableViewBase::fitZoomToPage()
{
    if (!m_table)
        return false;
    Rect client, scrolled;
    clientAreas(client, scrolled);
    if (m_fitsBehindProgress && m_table->fitsZoomToEveryValue()) {
        // The search for the zoom that reads every value runs out of the
        // painting, behind the progress window; the page is shown once the
        // zoom is known.
        if (!m_zoomSearch.queued && !m_zoomSearch.running
            && zoomToBeFitted(*m_table, QSize(client.Width(), client.Height()))) {
            m_zoomSearch.queued = true;
            QMetaObject::invokeMethod(this, [this] { searchZoomBehindProgress(); },
                                      Qt::QueuedConnection);
        }
        return false;
    }
    if (!fitZoomToPage(*m_table, client, scrolled))
        return false;
    // The frame's zoom box shows it once the window is drawn.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT zoomShown(); }, Qt::QueuedConnection);
    return true;
}

void CVes_TableViewBase::searchZoomBehindProgress()
{
    m_zoomSearch.queued = false;
    // A window hidden meanwhile searches once it is drawn again.
    if (!m_table || m_zoomSearch.running || !isVisible())
        return;
    CVes_TableBase* const table = m_table;
    Rect client, scrolled;
    clientAreas(client, scrolled);
    const QSize size(client.Width(), client.Height());
    if (!zoomToBeFitted(*table, size)) {
        repaintView();
        return;
    }
    const double before = table->getScale();
    // The page and the contents searched: a page turned or an edit made
    // while the search runs has it start again on the page shown.
    struct Searched {
        int page;
        std::uint64_t changes;
    };
    const auto searched = [table] { return Searched{table->getCurPage(), table->changeCount()}; };
    Searched at = searched();
    std::optional<EveryValueSearch> search;
    const auto start = [&] {
        at = searched();
        search.emplace(*table, client, scrolled, pageWidthZoom(*table, client, scrolled));
    };
    start();
    const QPointer<CVes_TableViewBase> alive(this);
    // Each slice short, the window's events handled between: a page is
    // drawn a part a slice, a long one over several.
    constexpr std::chrono::milliseconds kSlice{15};
    const auto slices = [&]() -> bool {
        // The view closed or showing another sheet: nothing left to fit.
        if (!alive || alive->m_table != table)
            return true;
        const Searched now = searched();
        if (now.page != at.page || now.changes != at.changes)
            start();
        const auto until = std::chrono::steady_clock::now() + kSlice;
        while (!search->step(until)) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
        }
        return true;
    };
    m_zoomSearch.running = true;
    platform::runWithProgress(QStringLiteral("正在调整显示比例……"), false,
                              platform::ProgressJob{slices, {}, {}});
    if (!alive)
        return;
    m_zoomSearch.running = false;
    if (m_table == table && search->done()) {
        CVes_TableBase::ZoomFitted& fitted = table->m_zoomFitted;
        fitted.zoom = search->zoom();
        fitted.client = size;
        fitted.onCover = at.page == 0;
        fitted.again = false;
        if (*fitted.zoom != before)
            QMetaObject::invokeMethod(this, [this] { Q_EMIT zoomShown(); }, Qt::QueuedConnection);
    }
    // A window of another size by now is fitted anew as it is drawn.
    repaintView();
}

void CVes_TableViewBase::OnZoomWin()
{
    if (!m_table)
        return;
    m_zoomWindow = 1;
}

void CVes_TableViewBase::ZoomScale(double zoom)
{
    if (!m_table)
        return;
    m_table->setScale(zoom);
    repaintView();
}

// Pages

void CVes_TableViewBase::rowsReplaced()
{
    if (m_findDlg)
        m_findDlg->forgetRows();
}

void CVes_TableViewBase::notifyFrame()
{
    Q_EMIT tableChanged(m_table);
}

void CVes_TableViewBase::selectFirstRow()
{
    m_table->AddSelect(1, 1);
    m_table->setCurRow(1);
}

void CVes_TableViewBase::OnFirstPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->firstPage();
    selectFirstRow();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnPrvPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->PrevPage();
    selectFirstRow();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnNextPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->nextPage();
    selectFirstRow();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnEndPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->endPage();
    selectFirstRow();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnCoverPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->setPageTo(0, 1);
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnAddPage()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->addPage();
    m_table->clearSelect();
    repaintView();
    notifyFrame();
}

void CVes_TableViewBase::OnDelPage()
{
    if (!m_table || isHaveEditWnd())
        return;
    m_table->delPage();
    rowsReplaced();
    m_table->clearSelect();
    repaintView();
    notifyFrame();
}

void CVes_TableViewBase::pageTo(int page)
{
    if (!m_table)
        return;
    m_table->setPageTo(page, 1);
    selectFirstRow();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

int CVes_TableViewBase::NowFengmian() const
{
    return (m_table && m_table->getCurPage() == 0) ? 1 : 0;
}

void CVes_TableViewBase::OnSelectNext()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->SelectNext();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnSelectPrev()
{
    if (!m_table)
        return;
    endEditIfOpen();
    m_table->SelectPrev();
    repaintView();
    notifyFrame();
    setCurRowVisible();
}

void CVes_TableViewBase::OnSelectAllLineOfPage()
{
    if (!m_table)
        return;
    m_table->selectAllofPage();
    repaintView();
}

// Row commands

void CVes_TableViewBase::OnInsertRow(int flag)
{
    if (!m_table)
        return;
    m_table->InsertRow(flag);
    repaintView();
    markDocumentIfChanged();
}

void CVes_TableViewBase::OnDeleteRow()
{
    if (!m_table)
        return;
    m_table->DeleteRow();
    rowsReplaced();
    repaintView();
    notifyFrame();
    markDocumentIfChanged();
}

void CVes_TableViewBase::markDocumentIfChanged()
{
    if (m_table && m_table->isModified())
        setModify(true);
}

void CVes_TableViewBase::OnCopy()
{
    if (m_table)
        m_table->CopyRow();
}

void CVes_TableViewBase::OnPaste()
{
    if (!m_table)
        return;
    // A paste that cannot be taken says why instead of doing nothing.
    if (!m_table->canPaste()) {
        platform::showMessage(CVes_TableClipboard::pasteRefusal(*m_table),
                              platform::MessageIcon::Information, QStringLiteral("粘贴"));
        return;
    }
    m_table->PasteRow();
    rowsReplaced();
    repaintView();
    notifyFrame();
    markDocumentIfChanged();
}

void CVes_TableViewBase::OnCutRow()
{
    if (!m_table)
        return;
    m_table->CutRow();
    rowsReplaced();
    repaintView();
    notifyFrame();
    markDocumentIfChanged();
}

void CVes_TableViewBase::OnMoveUp()
{
    if (!m_table)
        return;
    m_table->UpRow();
    notifyFrame();
    setCurRowVisible();
    repaintView();
    markDocumentIfChanged();
}

void CVes_TableViewBase::OnMoveDown()
{
    if (!m_table)
        return;
    m_table->DownRow();
    notifyFrame();
    setCurRowVisible();
    repaintView();
    markDocumentIfChanged();
}

void CVes_TableViewBase::OnRowLock()
{
    if (m_table)
        m_table->lockRow();
}

void CVes_TableViewBase::OnRowUnLock()
{
    if (m_table)
        m_table->unlockRow();
}

void CVes_TableViewBase::OnRowLockAll()
{
    if (m_table)
        m_table->lockAllRow();
}

void CVes_TableViewBase::OnRowUnLockAll()
{
    if (m_table)
        m_table->unlockAllRow();
}

void CVes_TableViewBase::OnUndo()
{
    if (!m_table)
        return;
    if (m_findDlg)
        m_findDlg->close();
    const bool step = m_table->CanUndo();
    m_table->Undo();
    repaintView();
    // Undo replaces the rows: whatever shows them (the element tree, the
    // property pane) must build again.
    notifyFrame();
    if (step)
        Q_EMIT undoStepTaken(m_table);
}

void CVes_TableViewBase::OnRedo()
{
    if (!m_table)
        return;
    const bool step = m_table->CanRedo();
    m_table->Redo();
    rowsReplaced();
    repaintView();
    notifyFrame();
    if (step)
        Q_EMIT undoStepTaken(m_table);
}

int CVes_TableViewBase::canCopy() const
{
    return m_table ? m_table->canCopy() : 0;
}

int CVes_TableViewBase::canPaste() const
{
    return m_table ? m_table->canPaste() : 0;
}

int CVes_TableViewBase::canUndo() const
{
    return m_table ? m_table->CanUndo() : 0;
}

int CVes_TableViewBase::canRedo() const
{
    return m_table ? m_table->CanRedo() : 0;
}

void CVes_TableViewBase::setModify(bool modified)
{
    Q_EMIT modifyRequested(modified);
}

bool CVes_TableViewBase::handleMessage(unsigned message, quintptr wParam, qintptr)
{
    switch (message) {
    case kZoomIn: OnZoomIn(); return true;
    case kZoomOut: OnZoomOut(); return true;
    case kZoomFit: OnZoomFit(); return true;
    case kZoomWin: OnZoomWin(); return true;
    case kZoomShown: Q_EMIT zoomShown(); return true;
    case kNextPage: OnNextPage(); return true;
    case kPrevPage: OnPrvPage(); return true;
    case kFirstPage: OnFirstPage(); return true;
    case kEndPage: OnEndPage(); return true;
    case kAddPage: OnAddPage(); return true;
    case kDelPage: OnDelPage(); return true;
    case kCoverPage: OnCoverPage(); return true;
    case kPageShown: OnPageShown(); return true;
    case kAutoSave: autoSave(); return true;
    case kInsertRow: OnInsertRow(int(wParam)); return true;
    case kDeleteRow: OnDeleteRow(); return true;
    case kCopy: OnCopy(); return true;
    case kPaste: OnPaste(); return true;
    case kMoveUp: OnMoveUp(); return true;
    case kMoveDown: OnMoveDown(); return true;
    case kRowLock: OnRowLock(); return true;
    case kRowUnLock: OnRowUnLock(); return true;
    case kUndo: OnUndo(); return true;
    case kRedo: OnRedo(); return true;
    case kFilePrint: OnFilePrint(); return true;
    default: return false;
    }
}

// Scrolling

void CVes_TableViewBase::setScrollOffsets(float x, float y)
{
    m_scrollX = x;
    m_scrollY = y;
    horizontalScrollBar()->setValue(int(x));
    verticalScrollBar()->setValue(int(y));
}

void CVes_TableViewBase::scrollBy(int code, int thumbPosition, float& offset, bool horizontal)
{
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int p = bar->value();
    int position = p;
    switch (code) {
    case kLineUp:
    case kTop:
        if (p >= 1)
            position = p - 1;
        break;
    case kLineDown:
    case kBottom:
        if (p < kScrollMax)
            position = p + 1;
        break;
    case kPageUp:
        if (p >= 1 && p <= kScrollPage)
            position = 0;
        else if (p > kScrollPage)
            position = p - kScrollPage;
        break;
    case kPageDown:
        if (p >= kScrollMax - kScrollPage && p < kScrollMax)
            position = kScrollMax;
        else if (p < kScrollMax - kScrollPage)
            position = p + kScrollPage;
        break;
    case kThumbPosition:
        position = std::clamp(thumbPosition, 0, kScrollMax);
        break;
    default:
        break;
    }
    offset = float(position);
    bar->setValue(position);
    repaintView();
}

void CVes_TableViewBase::OnHScroll(int code, int thumbPosition)
{
    scrollBy(code, thumbPosition, m_scrollX, true);
}

void CVes_TableViewBase::OnVScroll(int code, int thumbPosition)
{
    scrollBy(code, thumbPosition, m_scrollY, false);
}

void CVes_TableViewBase::onScrollAction(int action, bool horizontal)
{
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    int code = kEndScroll;
    int thumb = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = kPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = kTop; break;
    case QAbstractSlider::SliderToMaximum: code = kBottom; break;
    case QAbstractSlider::SliderMove:
        // While the thumb is held it only tracks; let go, it is the position.
        code = bar->isSliderDown() ? kThumbTrack : kThumbPosition;
        thumb = bar->sliderPosition();
        break;
    default: break;
    }
    if (horizontal)
        OnHScroll(code, thumb);
    else
        OnVScroll(code, thumb);
    // The slider applies the action's position after this signal.
    bar->setSliderPosition(bar->value());
}

void CVes_TableViewBase::setCurRowVisible()
{
    if (!m_table || m_table->getSelectRow() < 1)
        return;
    const auto client = clientDc();
    Rect view(0, 0, viewport()->width(), viewport()->height());
    client->dc->DPtoLP(&view);
    const Rect row = m_table->getCurRowRect();
    int excessY = 0;
    if (row.bottom > view.bottom)
        excessY = row.bottom - view.bottom;
    else if (row.top < view.top)
        excessY = row.top - view.top;
    int excessX = 0;
    if (row.right > view.right)
        excessX = row.right - view.right;
    else if (row.left < view.left)
        excessX = row.left - view.left;
    double unitX = 0.0, unitY = 0.0;
    m_table->getScollUnit(view, m_table->getScale(), unitX, unitY);
    // A page that does not scroll has no scroll unit.
    const int stepX = unitX > 0.0 ? int(excessX / unitX) : 0;
    const int stepY = unitY > 0.0 ? int(excessY / unitY) : 0;
    if (stepX == 0 && stepY == 0)
        return;
    float x = m_scrollX;
    float y = m_scrollY;
    if (inScrollRange(x))
        x = clampOffset(x + float(stepX));
    if (inScrollRange(y))
        y = clampOffset(y + float(stepY));
    setScrollOffsets(x, y);
    repaintView();
}

// Units

std::unique_ptr<CVes_TableViewBase::ClientDc> CVes_TableViewBase::clientDc() const
{
    return std::make_unique<ClientDc>(viewport());
}

QPoint CVes_TableViewBase::LPtoDP(QPoint point) const
{
    return clientDc()->dc->LPtoDP(point);
}

QPoint CVes_TableViewBase::DPtoLP(QPoint point) const
{
    return clientDc()->dc->DPtoLP(point);
}

Rect CVes_TableViewBase::LPtoDP(const Rect& rect) const
{
    Rect result = rect;
    clientDc()->dc->LPtoDP(&result);
    return result;
}

Rect CVes_TableViewBase::DPtoLP(const Rect& rect) const
{
    Rect result = rect;
    clientDc()->dc->DPtoLP(&result);
    return result;
}

int CVes_TableViewBase::LPtoDP(int length) const
{
    return LPtoDP(QPoint(length, 0)).x();
}
