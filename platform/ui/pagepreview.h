#pragma once
// A print preview that draws a page only when the user comes to it: a long
// list opens its preview at once, whatever its page count. Each page is
// laid out as it is printed (the printer's resolution and page size) and
// drawn straight at the size shown, one page at a time; the print button
// prints through the caller: after the printer's dialog, or, when the
// caller prints on its own, by closing the preview with printChosen() set.

#include <QDialog>
#include <QImage>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace platform {

class PagePreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Draws page `page` with `painter`, which maps the printer's pixels,
    // from the corner of its printable area, onto the image shown. The
    // drawing measures with the printer (platform::PainterDc(painter,
    // printer)) and so lays the page out as printed.
    using DrawPage = std::function<void(QPainter& painter, int page)>;

    // Pages `firstPage` to `lastPage` of `printer`'s layout (its orientation
    // and paper as set now), opened at `currentPage`.
    PagePreviewDialog(QPrinter* printer, int firstPage, int lastPage, int currentPage,
                      DrawPage drawPage, QWidget* parent = nullptr);
    ~PagePreviewDialog() override;

    int firstPage() const { return m_first; }
    int lastPage() const { return m_last; }
    int pageCount() const { return m_last - m_first + 1; }
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);

    // How many pages are kept drawn at the scale shown.
    int drawnPages() const { return int(m_shown.size()); }
    // Page `page` painted on white into an image of `size` pixels, the
    // paper filling it.
    QImage pageImage(int page, QSize size);

    // The zoom: the width of the page, the whole page, or a fixed scale of
    // the printer's pixels to the screen's.
    enum class Fit { Width, Page, None };
    void setFit(Fit fit);
    void zoomBy(double factor);
    double scale() const { return m_scale; }

    // The print button closes the preview (accepted) and leaves the print,
    // its dialog included, to the caller, which then sees printChosen().
    void setPrintByCaller(bool byCaller) { m_printByCaller = byCaller; }
    bool printChosen() const { return m_printChosen; }
    // What the print button does, as a click on it.
    void clickPrint() { print(); }

Q_SIGNALS:
    // The user chose to print (the printer's print dialog was accepted).
    void printRequested(QPrinter* printer);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageWidget;
    void buildToolBar();
    void print();
    void updateScale();
    void showCurrent();
    QSizeF paperPixels() const;
    // The part `area` of page `page` on white, the paper filling `paper`
    // pixels (both from the paper's corner), at `pixelRatio` image pixels a
    // pixel: the page drawn as printed, from the printable area's corner.
    QImage drawnPage(int page, QSizeF paper, QRect area, qreal pixelRatio);
    // Page `page` at the scale shown, holding at least `needed` of it (the
    // pixels shown, from the paper's corner); drawn when no page kept does.
    struct ShownPage {
        int page = 0;
        double scale = 0;
        QRect area; // the part drawn, pixels from the paper's corner
        QImage image;
    };
    const ShownPage& shownPage(int page, QRect needed);

    QPrinter* m_printer;
    int m_first;
    int m_last;
    int m_current;
    DrawPage m_drawPage;
    // The pages drawn last, the newest at the back.
    std::vector<ShownPage> m_shown;
    Fit m_fit = Fit::Width;
    bool m_printByCaller = false;
    bool m_printChosen = false;
    double m_scale = 1.0;
    QScrollArea* m_area = nullptr;
    PageWidget* m_pageWidget = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
};

} // namespace platform
