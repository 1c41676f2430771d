/*
 * Shows one page of a caller-drawn document at a time, inside a scroll area, under a toolbar for
 * printing, paging, fitting and zooming. PageWidget paints the grey ground and a shadowed white
 * sheet, then asks shownPage for an image covering the part in view. shownPage keeps a few
 * recently drawn images at the current scale and uses drawnPage to render a missing one through
 * the caller's DrawPage. updateScale sets the scale from the fit mode and the viewport, and sizes
 * the page widget so the scroll area can scroll it. setCurrentPage and showCurrent keep the spin
 * box and arrows in step with the current page.
 */
#include "platform/ui/pagepreview.h"

#include "platform/disposal.h"

#include <QAction>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The grey around the paper and the paper's distance from it, in pixels.
constexpr int kMargin = 12;
constexpr double kMinScale = 0.02;
constexpr double kMaxScale = 2.0;

// Pages kept drawn, for going back and forth between them; and the most
// image pixels a page is drawn whole in: zoomed in further, only the part
// in view and around it is drawn.
constexpr std::size_t kKeptPages = 3;
// A page shown at 2000×3000 with a pixel ratio of 1 needs 6e6 pixels and is drawn whole; at a
// ratio of 2 it needs 24e6 pixels, so only a part is drawn.
constexpr double kWholePagePixels = 8e6;

} // namespace

// The current page on its paper, scaled, on grey.
class PagePreviewDialog::PageWidget final : public QWidget {
public:
    explicit PageWidget(PagePreviewDialog* dialog) : m_dialog(dialog)
    {
        // paintEvent fills every pixel itself, starting with the dark fill, so Qt need not clear
        // the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QSizeF paper = m_dialog->paperPixels() * m_dialog->scale();
        const QRectF sheet(kMargin, kMargin, paper.width(), paper.height());
        // The shadow lies 3 pixels down and right, which is why updateScale adds 3 to the widget's
        // size.
        painter.fillRect(sheet.translated(3, 3), Qt::black);
        painter.fillRect(sheet, Qt::white);
        // The part of the paper in view, from its corner.
        const QPoint corner(kMargin, kMargin);
        // The visible region is what the scroll area's viewport leaves uncovered, so only the
        // shown part of a large zoomed page is asked for.
        QRect inView = visibleRegion().boundingRect();
        if (inView.isEmpty()) // grabbed unseen
            inView = event->rect();
        // Limits the request to the paper, so the grey margin never needs a page image.
        inView &= sheet.toAlignedRect();
        if (inView.isEmpty())
            return;
        const ShownPage& shown =
            m_dialog->shownPage(m_dialog->currentPage(), inView.translated(-corner));
        painter.drawImage(shown.area.topLeft() + corner, shown.image);
    }

private:
    PagePreviewDialog* m_dialog;
};

// m_first and m_last are declared before m_current, so the clamp sees both. A lastPage below
// firstPage leaves a range of one page.
PagePreviewDialog::PagePreviewDialog(QPrinter* printer, int firstPage, int lastPage,
                                     int currentPage, DrawPage drawPage, QWidget* parent)
    : QDialog(parent), m_printer(printer), m_first(firstPage),
      m_last(std::max(firstPage, lastPage)), m_current(std::clamp(currentPage, m_first, m_last)),
      m_drawPage(std::move(drawPage))
{
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Runs after the layout is set on the dialog, because buildToolBar adds the bar through
    // layout(); the bar therefore sits above the scroll area.
    buildToolBar();
    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_pageWidget = new PageWidget(this);
    m_area->setWidget(m_pageWidget);
    layout->addWidget(m_area, 1);
    resize(900, 700);
    // Every widget that showCurrent touches exists by now. The scale itself is set by updateScale
    // once the dialog gets its resize event.
    showCurrent();
}

PagePreviewDialog::~PagePreviewDialog() = default;

void PagePreviewDialog::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(bar);
    connect(bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                           QStringLiteral("打印…")),
            &QAction::triggered, this, &PagePreviewDialog::print);
    bar->addSeparator();
    m_previous = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                QStringLiteral("上一页"));
    m_previous->setShortcut(QKeySequence::MoveToPreviousPage);
    connect(m_previous, &QAction::triggered, this, [this] { setCurrentPage(m_current - 1); });
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setRange(m_first, m_last);
    m_pageBox->setSuffix(QStringLiteral(" / %1").arg(m_last));
    // valueChanged then fires only on Enter or when focus leaves, so typing 12 does not first jump
    // to page 1.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    connect(m_pageBox, &QSpinBox::valueChanged, this, &PagePreviewDialog::setCurrentPage);
    m_next = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                            QStringLiteral("下一页"));
    m_next->setShortcut(QKeySequence::MoveToNextPage);
    connect(m_next, &QAction::triggered, this, [this] { setCurrentPage(m_current + 1); });
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("适合宽度")), &QAction::triggered, this,
            [this] { setFit(Fit::Width); });
    connect(bar->addAction(QStringLiteral("整页")), &QAction::triggered, this,
            [this] { setFit(Fit::Page); });
    QAction* in = bar->addAction(QStringLiteral("放大"));
    in->setShortcut(QKeySequence::ZoomIn);
    connect(in, &QAction::triggered, this, [this] { zoomBy(1.25); });
    QAction* out = bar->addAction(QStringLiteral("缩小"));
    out->setShortcut(QKeySequence::ZoomOut);
    connect(out, &QAction::triggered, this, [this] { zoomBy(0.8); });
    bar->addSeparator();
    connect(bar->addAction(QStringLiteral("关闭")), &QAction::triggered, this, &QDialog::reject);
}

void PagePreviewDialog::setCurrentPage(int page)
{
    page = std::clamp(page, m_first, m_last);
    // Returning on the same page keeps the scroll position as it is.
    if (page == m_current)
        return;
    m_current = page;
    showCurrent();
}

void PagePreviewDialog::showCurrent()
{
    // Without the blocker, setValue would emit valueChanged back into setCurrentPage.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_current);
    m_previous->setEnabled(m_current > m_first);
    m_next->setEnabled(m_current < m_last);
    m_area->verticalScrollBar()->setValue(0);
    m_pageWidget->update();
}

QSizeF PagePreviewDialog::paperPixels() const
{
    // Measured in the printer's own device pixels; m_scale maps them to screen pixels.
    return m_printer->paperRect(QPrinter::DevicePixel).size();
}

QImage PagePreviewDialog::drawnPage(int page, QSizeF paper, QRect area, qreal pixelRatio)
{
    const WindowAtWork atWork;
    // The image holds area × pixelRatio physical pixels, but its device pixel ratio lets the
    // painter work in logical pixels.
    QImage image(area.size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The transforms compose in order: the area's corner moves to the image origin, printer pixels
    // scale to `paper` (a 5000-pixel-wide paper shown 1000 wide scales by 0.2), and the last shift
    // is in printer pixels.
    painter.translate(-area.topLeft());
    const QSizeF printer = paperPixels();
    painter.scale(paper.width() / printer.width(), paper.height() / printer.height());
    // The page starts at the printable area's corner, as printing does.
    painter.translate(m_printer->pageRect(QPrinter::DevicePixel).topLeft()
                      - m_printer->paperRect(QPrinter::DevicePixel).topLeft());
    m_drawPage(painter, page);
    return image;
}

const PagePreviewDialog::ShownPage& PagePreviewDialog::shownPage(int page, QRect needed)
{
    const auto kept = std::find_if(m_shown.begin(), m_shown.end(), [&](const ShownPage& shown) {
        // The scale must match exactly, and the kept area must hold all of `needed`.
        return shown.page == page && shown.scale == m_scale && shown.area.contains(needed);
    });
    if (kept != m_shown.end()) {
        // Moves the hit to the back, so m_shown stays ordered from least to most recently used.
        std::rotate(kept, kept + 1, m_shown.end()); // the newest
        return m_shown.back();
    }
    // Pages at another scale are not shown again; another part of this
    // page is drawn anew.
    std::erase_if(m_shown, [&](const ShownPage& shown) {
        // Leaves at most one image per page, all at the current scale.
        return shown.scale != m_scale || shown.page == page;
    });
    if (m_shown.size() >= kKeptPages)
        m_shown.erase(m_shown.begin());
    const qreal ratio = m_pageWidget->devicePixelRatioF();
    const QSizeF paper = paperPixels() * m_scale;
    const QRect whole(0, 0, int(std::ceil(paper.width())), int(std::ceil(paper.height())));
    QRect area = whole;
    if (whole.width() * ratio * whole.height() * ratio > kWholePagePixels) {
        // Zoomed in: what is in view and half as much again on every side,
        // so that scrolling a little draws nothing.
        const int w = needed.width() / 2;
        const int h = needed.height() / 2;
        // For example, needed 800×600 at (1000,2000) gives w 400 and h 300, so the area is
        // 1600×1200 at (600,1700), cut to the paper.
        area = needed.adjusted(-w, -h, w, h) & whole;
    }
    // The reference stays valid until the next call changes m_shown.
    return m_shown.emplace_back(ShownPage{page, m_scale, area, drawnPage(page, paper, area, ratio)});
}

QImage PagePreviewDialog::pageImage(int number, QSize size)
{
    // Bypasses the kept images and the current scale: the paper fills `size` exactly, at one image
    // pixel per pixel.
    return drawnPage(number, QSizeF(size), QRect(QPoint(0, 0), size), 1.0);
}

void PagePreviewDialog::setFit(Fit fit)
{
    m_fit = fit;
    updateScale();
}

void PagePreviewDialog::zoomBy(double factor)
{
    // A fixed scale then survives resizes, since updateScale only refits in Width or Page mode.
    m_fit = Fit::None;
    m_scale = std::clamp(m_scale * factor, kMinScale, kMaxScale);
    updateScale();
}

void PagePreviewDialog::updateScale()
{
    const QSizeF paper = paperPixels();
    if (paper.isEmpty())
        return;
    // Room is reduced by the margin on both sides plus the shadow; the max(1, …) below keeps the
    // scales positive on a tiny viewport.
    const QSize room = m_area->maximumViewportSize() - QSize(2 * kMargin + 3, 2 * kMargin + 3);
    const double width = std::max(1, room.width()) / paper.width();
    const double height = std::max(1, room.height()) / paper.height();
    if (m_fit == Fit::Width)
        m_scale = width;
    else if (m_fit == Fit::Page)
        m_scale = std::min(width, height);
    m_scale = std::clamp(m_scale, kMinScale, kMaxScale);
    const QSizeF shown = paper * m_scale;
    // Paper plus margins and shadow, so the scroll area shows scroll bars when the page outgrows
    // the viewport.
    m_pageWidget->setFixedSize(int(shown.width()) + 2 * kMargin + 3,
                               int(shown.height()) + 2 * kMargin + 3);
    m_pageWidget->update();
}

void PagePreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Refits the page to the new viewport in Width or Page mode.
    updateScale();
}

void PagePreviewDialog::print()
{
    // The caller prints on its own: the preview closes as accepted, with printChosen set and no
    // dialog shown.
    if (m_printByCaller) {
        m_printChosen = true;
        accept();
        return;
    }
    QPrintDialog dialog(m_printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(m_first, m_last);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Emitted only after the print dialog was accepted, and before the preview closes.
    Q_EMIT printRequested(m_printer);
    accept();
}

} // namespace platform
