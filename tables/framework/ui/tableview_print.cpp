// Printing of the table view: the print command with its own page loop
// (copies, collation, the cover as page 0), and the print preview of the
// same pages, whose print button is the print command. Also where the
// files the view writes and reads are proposed.

#include "tables/framework/ui/tableview.h"

#include "tables/framework/tablebase.h"
#include "tables/framework/tablehelpers.h"

#include "platform/disposal.h"
#include "platform/folders.h"
#include "platform/hostservices.h"
#include "platform/painterdc.h"
#include "platform/profile.h"
#include "platform/ui/pagepreview.h"
#include "platform/ui/printsetup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <optional>

using platform::Rect;

namespace {

// A printed page is drawn 6 mm left of and 5 mm above its paper coordinates,
// from the corner where a printer's printable area begins. A file has no
// edge its printer cannot reach: its drawing starts at that corner, so that
// the page lands on the paper where its margins say (the file's own margins
// put it 2.5 mm left of them and cut what stands at the paper's foot).
void drawFromPrintableCorner(QPagedPaintDevice* device)
{
    const auto* printer = dynamic_cast<QPrinter*>(device);
    const bool file = printer ? printer->outputFormat() == QPrinter::PdfFormat
                              : dynamic_cast<QPdfWriter*>(device) != nullptr;
    if (file)
        device->setPageMargins(QMarginsF(6, 5, 0, 0), QPageLayout::Millimeter);
}

// Prints `pages` in order onto `device`, one a sheet, through `printPage`.
// A page that cannot be started does not stop the pages after it; the job
// is aborted when its last page failed. True when every page was printed.
template <typename PrintPage>
bool printPages(QPagedPaintDevice* device, const QList<int>& pages, PrintPage printPage)
{
    QPainter painter;
    drawFromPrintableCorner(device);
    if (pages.isEmpty() || !painter.begin(device))
        return false;
    bool every = true;
    bool last = true;
    {
        platform::PainterDc dc(&painter);
        dc.setPrinting(true);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            last = i == 0 || device->newPage();
            every = every && last;
            printPage(&dc, pages[i]);
        }
    }
    if (!last) {
        if (auto* printer = dynamic_cast<QPrinter*>(device))
            printer->abort();
    }
    const bool ended = painter.end();
    return every && last && ended;
}

void reportPrintFailure()
{
    platform::showMessage(QStringLiteral("打印未能完成：有页面没有送到打印机。"),
                          platform::MessageIcon::Stop);
}

// A job printed into a file says where the file is, or that it could not
// be written there.
void reportPrintedFile(const QString& file, bool printed)
{
    const QString where = QDir::toNativeSeparators(file);
    if (printed)
        platform::showMessage(QStringLiteral("已打印到文件：\n%1").arg(where));
    else
        platform::showMessage(QStringLiteral("打印未能完成：无法写入文件\n%1\n请确认文件夹存在并且可以写入。").arg(where),
                              platform::MessageIcon::Stop);
}

// "A3（297×420毫米）": a paper as the user knows it.
QString paperText(const QPageSize& paper)
{
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QString size = QStringLiteral("%1×%2毫米").arg(qRound(mm.width())).arg(qRound(mm.height()));
    if (paper.id() == QPageSize::Custom)
        return size;
    return QStringLiteral("%1（%2）").arg(paper.name(), size);
}

QPageLayout::Orientation orientationOf(const CVes_Template& layout)
{
    return layout.m_orientation == CVes_Template::kLandscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait;
}

} // namespace

std::optional<QPageSize> CVes_TableViewBase::sheetPaper(const CVes_Template& layout)
{
    switch (layout.m_paper) {
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    default: break;
    }
    const bool landscape = layout.m_orientation == CVes_Template::kLandscape;
    const int width = landscape ? layout.getRealH() : layout.getRealW();
    const int height = landscape ? layout.getRealW() : layout.getRealH();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

bool CVes_TableViewBase::takeSheetPaper(QPagedPaintDevice* device) const
{
    if (!m_table || !device)
        return false;
    bool taken = true;
    if (const std::optional<QPageSize> paper = sheetPaper(*m_table))
        taken = device->setPageSize(*paper)
                && device->pageLayout().pageSize().isEquivalentTo(*paper);
    device->setPageOrientation(orientationOf(*m_table));
    return taken;
}

bool CVes_TableViewBase::confirmPaper(const QPagedPaintDevice& device) const
{
    const std::optional<QPageSize> paper = m_table ? sheetPaper(*m_table) : std::nullopt;
    if (!paper)
        return true;
    const QPageSize chosen = device.pageLayout().pageSize();
    const QSizeF wanted = paper->size(QPageSize::Millimeter);
    const QSizeF has = chosen.size(QPageSize::Millimeter);
    // Half a millimetre either way is the same paper.
    if (has.width() + 0.5 >= wanted.width() && has.height() + 0.5 >= wanted.height())
        return true;
    const QString text =
        QStringLiteral("本表按%1纸排版，所选纸张是%2，打印出的页面将被裁切：超出纸张的行和列印不出来。\n\n"
                       "仍要打印到%2上吗？（否：取消打印，可在打印对话框中改选%1，"
                       "或在页面设置中把本表改为所选纸张。）")
            .arg(paperText(*paper), paperText(chosen));
    return platform::ask(text, platform::Buttons::YesNo, QStringLiteral("纸张")) == platform::Answer::Yes;
}

int CVes_TableViewBase::firstPrintPage() const
{
    return (m_table && m_table->haveFengmian()) ? 0 : 1;
}

int CVes_TableViewBase::lastPrintPage() const
{
    if (!m_table)
        return 0;
    // Empty rows after the last row that holds something (those that fill
    // the page shown, a page added and left empty) are not kept in the file,
    // and print no page either.
    const TableLineList& rows = m_table->lines();
    qsizetype filled = rows.size() - 1;
    while (filled >= 0 && rows[filled]->isNull())
        --filled;
    const int pages = m_table->resetPages();
    return filled < 0 ? 1 : std::min(m_table->pageOfLine(filled), pages);
}

QList<int> CVes_TableViewBase::printOrder(int fromPage, int toPage, int copies, bool collate)
{
    QList<int> pages;
    if (fromPage > toPage || copies < 1)
        return pages;
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = fromPage; page <= toPage; ++page)
                pages.append(page);
    } else {
        for (int page = fromPage; page <= toPage; ++page)
            for (int copy = 0; copy < copies; ++copy)
                pages.append(page);
    }
    return pages;
}

void CVes_TableViewBase::OnPrint(platform::Dc* dc, int page, bool recount)
{
    if (!m_table || !dc)
        return;
    m_table->setPageTo(page, recount ? 1 : 0);
    setTableMapping(dc, 1);
    m_table->Draw(dc, Rect(1, 1, 100, 100));
}

QList<int> CVes_TableViewBase::pagesToPrint(int fromPage, int toPage, int copies,
                                            bool collate) const
{
    const int first = firstPrintPage();
    const int last = lastPrintPage();
    fromPage = std::clamp(fromPage, first, last);
    toPage = std::clamp(toPage, first, last);
    if (fromPage > toPage)
        std::swap(fromPage, toPage);
    return printOrder(fromPage, toPage, copies, collate);
}

bool CVes_TableViewBase::printTo(QPagedPaintDevice* device, int fromPage, int toPage, int copies,
                                 bool collate)
{
    if (!m_table || !device)
        return false;
    const QList<int> pages = pagesToPrint(fromPage, toPage, copies, collate);
    if (pages.isEmpty())
        return false;
    takeSheetPaper(device);
    return printOnDevice(device, pages);
}

bool CVes_TableViewBase::printOnDevice(QPagedPaintDevice* device, const QList<int>& pages)
{
    device->setPageOrientation(orientationOf(*m_table));
    const QString title = m_table->m_texts[0].m_formula;
    if (auto* printer = dynamic_cast<QPrinter*>(device))
        printer->setDocName(title);
    else if (auto* pdf = dynamic_cast<QPdfWriter*>(device))
        pdf->setTitle(title);

    const int shown = m_table->getCurPage();
    const bool ok = printPages(device, pages, [this](platform::Dc* dc, int page) {
        OnPrint(dc, page, false);
    });
    m_table->setPageTo(shown, 1);
    repaintView();
    return ok;
}

QString CVes_TableViewBase::proposedPdfPath() const
{
    const QString title = m_table ? m_table->m_texts[0].m_formula : QString();
    return platform::proposedOutputPath(documentPath(), title, QStringLiteral(".pdf"));
}

QString CVes_TableViewBase::askImportFile(const QString& filter)
{
    const QString section = QStringLiteral("setting");
    const QString key = QStringLiteral("importFolder");
    const QString last = platform::profileValue(section, key).toString();
    const QString folder =
        !last.isEmpty() && QFileInfo(last).isDir() ? last : platform::workingFolder(documentPath());
    const QString path = QFileDialog::getOpenFileName(this, QString(), folder, filter);
    if (!path.isEmpty())
        platform::setProfileValue(section, key, QFileInfo(path).absolutePath());
    return path;
}

void CVes_TableViewBase::OnFilePrint()
{
    if (!m_table)
        return;
    const int first = firstPrintPage();
    const int last = lastPrintPage();
    QPrinter printer(QPrinter::HighResolution);
    platform::applyPrintSetup(printer);
    const QString pdf = proposedPdfPath();
    printer.setDocName(QFileInfo(pdf).completeBaseName());
    // Without a printer the job goes into a PDF file, proposed beside the
    // document; with printers, the dialog offers the file among them.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(pdf);
    const int current = std::clamp(m_table->getCurPage(), first, last);
    printer.setFromTo(current, current);
    // The dialog offers the sheet's own paper.
    takeSheetPaper(&printer);
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(first, last);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A paper smaller than the sheet's cuts its pages: the user is told first.
    if (!confirmPaper(printer))
        return;
    int from = first;
    int to = last;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    const int copies = std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    // The copies are printed here, page by page.
    printer.setCopyCount(1);
    const QString file =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    const QList<int> pages = pagesToPrint(from, to, copies, collate);
    const bool printed = !pages.isEmpty() && printOnDevice(&printer, pages);
    if (!file.isEmpty())
        reportPrintedFile(file, printed);
    else if (!printed)
        reportPrintFailure();
}

void CVes_TableViewBase::OnPreparePrinting(PrintInfo& info)
{
    // The preview shows the pages the print command prints: the cover
    // first, where the sheet has one.
    info.minPage = m_table ? firstPrintPage() : 1;
    info.maxPage = std::max(m_table ? lastPrintPage() : 1, info.minPage);
    const int current = m_table ? m_table->getCurPage() : 1;
    info.currentPage = std::clamp(current, info.minPage, info.maxPage);
}

bool CVes_TableViewBase::printPreviewPages(QPrinter* printer)
{
    if (!m_table || !printer)
        return false;
    PrintInfo info;
    OnPreparePrinting(info);
    OnBeginPrinting(printer);
    QList<int> pages;
    if (printer->printRange() == QPrinter::PageRange && !printer->pageRanges().isEmpty()) {
        for (const QPageRanges::Range& range : printer->pageRanges().toRangeList()) {
            for (int page = std::max(range.from, info.minPage);
                 page <= std::min(range.to, info.maxPage); ++page)
                pages.append(page);
        }
    } else {
        for (int page = info.minPage; page <= info.maxPage; ++page)
            pages.append(page);
    }
    takeSheetPaper(printer);
    const int shown = m_table->getCurPage();
    const bool ok = printPages(printer, pages, [this](platform::Dc* dc, int page) {
        OnPrint(dc, page, true);
    });
    // The view shows the page it showed before the preview drew the others.
    m_table->setPageTo(shown, 1);
    repaintView();
    return ok;
}

void CVes_TableViewBase::drawPreviewPage(QPainter& painter, int page, QPrinter* printer)
{
    const int shown = m_table->getCurPage();
    {
        platform::PainterDc dc(&painter, printer);
        dc.setPrinting(true);
        OnPrint(&dc, page, true);
    }
    // The view goes on showing its own page behind the preview (and finds
    // its cells on it again).
    m_table->setPageTo(shown, 1);
    repaintView();
}

std::unique_ptr<platform::PagePreviewDialog> CVes_TableViewBase::createPrintPreview(QPrinter* printer)
{
    if (!m_table || !printer)
        return nullptr;
    PrintInfo info;
    OnPreparePrinting(info);
    OnBeginPrinting(printer);
    printer->setDocName(m_table->m_texts[0].m_formula);
    // On the sheet's own paper, as it prints.
    takeSheetPaper(printer);
    // The preview shows the pages where the print puts them on the paper.
    drawFromPrintableCorner(printer);
    // The print dialog of the preview's print button offers the current page.
    printer->setFromTo(info.currentPage, info.currentPage);
    // Only the pages the user comes to are drawn.
    auto dialog = std::make_unique<platform::PagePreviewDialog>(
        printer, info.minPage, info.maxPage, info.currentPage,
        [this, printer](QPainter& painter, int page) { drawPreviewPage(painter, page, printer); },
        this);
    connect(dialog.get(), &platform::PagePreviewDialog::printRequested, this, [this](QPrinter* target) {
        const bool ok = printPreviewPages(target);
        const QPrinter::PrinterState state = target->printerState();
        if (!ok && (state == QPrinter::Error || state == QPrinter::Aborted))
            reportPrintFailure();
    });
    return dialog;
}

void CVes_TableViewBase::OnFilePrintPreview()
{
    // Up to the preview's first page (drawn at work of its own).
    std::optional<platform::WindowAtWork> atWork(std::in_place);
    QPrinter printer(QPrinter::HighResolution);
    platform::applyPrintSetup(printer);
    std::unique_ptr<platform::PagePreviewDialog> dialog = createPrintPreview(&printer);
    atWork.reset();
    if (!dialog)
        return;
    // The preview's print button is the print command: the same dialog, the
    // same file proposed beside the list, the cover first, the same word
    // on where the file went.
    dialog->setPrintByCaller(true);
    dialog->exec();
    if (dialog->printChosen()) {
        dialog.reset();
        OnFilePrint();
    }
}
