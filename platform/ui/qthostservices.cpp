#include "platform/ui/qthostservices.h"

#include "platform/ui/translations.h"

#include "platform/disposal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>
#include <optional>
#include <thread>

namespace platform {

namespace {

// How long the desktop may take to name the program for a file type.
constexpr int kDesktopAnswerMs = 5000;

// The progress window, whose repaints are work the user waits for
// (WindowAtWork): a worker freeing a big structure a slice at a time ends
// the slice under way first and begins no next one meanwhile. A painter's
// state is too large a block for a thread's own cache: each of the several
// the window asks the one allocator pool for in a repaint first sorts the
// blocks freed since the last sorting, up to 10,000 or one of its size.
// Exporting a 200,000-row sheet on two processors, one repaint spent
// 50-65 ms of the window's processor time, all but one sample of it in
// that sorting, while the worker freed the workbook's pictures.
class ProgressWindow : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return QProgressDialog::event(event);
        const WindowAtWork atWork;
        return QProgressDialog::event(event);
    }
};

// Holds back the repaints a busy bar's style asks for on each step of its
// animation (sixty a second), so that the bar is repainted when the window
// asks (pace): the repaints of its stripes took 38 % of the window's
// processor time over a 200,000-row sheet's export on two busy processors.
class BarPace : public QObject {
public:
    explicit BarPace(QProgressBar* bar) : m_bar(bar)
    {
        if (m_bar)
            m_bar->installEventFilter(this);
    }
    ~BarPace() override
    {
        if (m_bar)
            m_bar->removeEventFilter(this);
    }
    BarPace(const BarPace&) = delete;
    BarPace& operator=(const BarPace&) = delete;

    // The stripes move on to where the animation has them by now.
    void pace()
    {
        if (m_bar && m_bar->minimum() == m_bar->maximum())
            m_bar->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_bar && event->type() == QEvent::StyleAnimationUpdate;
    }

private:
    QPointer<QProgressBar> m_bar;
};

bool onUiThread()
{
    return QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The window active now; between two boxes, when the system has not yet
// made the window under them active again, the program's main window.
QWidget* activeOrMainWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

// Gives the keyboard back, when a box of the program's own closes, to the
// window that was active before it and to the widget that had its focus:
// where no window manager does so, the next key would reach no window.
class KeyboardGivenBack {
public:
    KeyboardGivenBack() : m_window(activeOrMainWindow()), m_focus(QApplication::focusWidget()) {}
    ~KeyboardGivenBack()
    {
        if (!m_window || !m_window->isVisible())
            return;
        m_window->activateWindow();
        if (m_focus && m_focus->window() == m_window)
            m_focus->setFocus(Qt::OtherFocusReason);
    }
    KeyboardGivenBack(const KeyboardGivenBack&) = delete;
    KeyboardGivenBack& operator=(const KeyboardGivenBack&) = delete;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

// A message of more lines than a screen holds (every piece a cutting list
// could not place, on a big list) would push the box's buttons off the
// screen: the box shows its first lines, and the whole text lies under its
// details, where it scrolls.
constexpr int kMostLinesShown = 20;
constexpr qsizetype kMostCharactersShown = 1200;

QString shownPartOf(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    QString shown = lines.mid(0, kMostLinesShown).join(u'\n');
    if (shown.size() > kMostCharactersShown)
        shown.truncate(kMostCharactersShown);
    return shown == text ? text : shown + QStringLiteral("\n……（全文见详情）");
}

} // namespace

Answer QtHostServices::message(const QString& text, MessageIcon icon, Buttons buttons,
                               const QString& title)
{
    // A worker thread never opens a dialog.
    if (!onUiThread())
        return safeAnswer(buttons);
    const KeyboardGivenBack keyboard;
    const QString shown = shownPartOf(text);
    QMessageBox box(toQt(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title,
                    shown, toQt(buttons), QApplication::activeWindow());
    if (shown != text)
        box.setDetailedText(text);
    setChineseButtonTexts(box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

void QtHostServices::beginWait()
{
    if (onUiThread())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtHostServices::endWait()
{
    if (onUiThread())
        QApplication::restoreOverrideCursor();
}

bool QtHostServices::openWithDesktop(const QString& pathOrUrl)
{
    if (!QFileInfo::exists(pathOrUrl))
        return QDesktopServices::openUrl(QUrl(pathOrUrl));
    // The desktop's launcher starts the program in the background and
    // cannot say whether there was one: the desktop is asked first.
    const QString type = QMimeDatabase().mimeTypeForFile(pathOrUrl).name();
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!query.isEmpty()) {
        QProcess process;
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
        if (process.waitForFinished(kDesktopAnswerMs) && process.exitStatus() == QProcess::NormalExit
            && process.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!launcher.isEmpty())
        return QProcess::startDetached(launcher, {pathOrUrl});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pathOrUrl));
}

QString QtHostServices::askSaveFileName(const QString& title, const QString& proposedPath,
                                        const QString& filter)
{
    if (!onUiThread())
        return {};
    const KeyboardGivenBack keyboard;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposedPath, filter);
}

bool QtHostServices::showHtml(const QString& title, const QString& html)
{
    if (!onUiThread())
        return false;
    auto* window = new QDialog(QApplication::activeWindow());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("HtmlPageWindow"));
    window->setWindowTitle(title);
    auto* page = new QTextBrowser(window);
    page->setOpenExternalLinks(false);
    page->setHtml(html);
    auto* buttons = new QDialogButtonBox(window);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(page, 1);
    layout->addWidget(buttons);
    window->resize(760, 560);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool QtHostServices::runWithProgress(const QString& text, bool cancellable,
                                     const BackgroundWork& work)
{
    return runWithProgress(text, cancellable, ProgressJob{{}, work, {}});
}

bool QtHostServices::runWithProgress(const QString& text, bool cancellable, const ProgressJob& job)
{
    constexpr int kProgressTick = 100;  // ms
    constexpr int kEndPoll = 10;        // ms
    // Read by the window while the worker runs.
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    // Read once the worker has been joined.
    bool finished = false;

    const KeyboardGivenBack keyboard;
    ProgressWindow progress(text, cancellable ? QStringLiteral("取消") : QString(), 0, 0,
                            QApplication::activeWindow());
    progress.setWindowTitle(QStringLiteral("请稍候"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // A busy bar shows no text, and told so the style does not measure
    // one on each step of its animation: a text measured waits for Qt's
    // font database, which the work's own threads may hold a few hundred
    // milliseconds while they load their fonts (an export's pictures).
    QProgressBar* const bar = progress.findChild<QProgressBar*>();
    if (bar)
        bar->setTextVisible(false);
    // The bar shows the work's steps, or busy stripes that move, at each
    // tick: ten times a second is enough for the eye.
    BarPace pace(bar);

    QEventLoop loop;
    if (cancellable)
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] { cancel = true; });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        if (cancellable && progress.wasCanceled())
            cancel = true;
        // Work of a single step keeps the bar busy.
        if (total > 1) {
            if (bar)
                bar->setTextVisible(true);
            progress.setMaximum(total);
            progress.setValue(done);
        }
        pace.pace();
    });
    // The work runs on a thread of the standard library and is joined
    // before its result is read: the join orders everything the work wrote
    // before what the caller, or the next run, does with it, also for the
    // race checker, which sees neither how Qt's own threads are waited for
    // nor, once the program has started a child process, the window
    // thread's atomics. The worker makes no call into Qt (a queued call would
    // hand an object over through Qt's event queue, unseen): the window's
    // loop looks for the end itself, often enough to close at once.
    std::atomic<bool> over{false};
    std::thread worker;
    std::optional<FreedMemorySorting> sorting;
    enum class Step { Take, Work, Give, End } step = Step::Take;
    bool given = false;
    // One slice a turn of the loop, the window's own events between.
    QTimer slices;
    const auto next = [&] {
        switch (step) {
        case Step::Take:
            if (cancel) {
                step = Step::End;
            } else if (!job.take || job.take()) {
                if (!job.work) {
                    // Nothing to run on a worker: the slices go on at once,
                    // with no wait for a worker's end.
                    step = Step::Give;
                    if (job.give && cancellable)
                        progress.setCancelButtonText(QString());
                    break;
                }
                step = Step::Work;
                slices.stop();
                // What the work frees as it goes is sorted beside it, not
                // by the progress window's next repaint.
                sorting.emplace();
                worker = std::thread([&] {
                    finished = job.work(cancel, [&](int d, int t) {
                        done = d;
                        total = t;
                    });
                    // What the work freed (a copy of a long sheet) is
                    // sorted here, not by the window's next request.
                    sortFreedMemory();
                    over = true;
                });
            }
            break;
        case Step::Work:
            if (!over)
                return;
            worker.join();
            sorting.reset();
            step = finished && !cancel ? Step::Give : Step::End;
            // What the work made is handed back whole.
            if (step == Step::Give && job.give && cancellable)
                progress.setCancelButtonText(QString());
            slices.start(0);
            break;
        case Step::Give:
            if (!job.give || job.give()) {
                given = true;
                step = Step::End;
            }
            break;
        case Step::End:
            break;
        }
        if (step == Step::End)
            loop.quit();
    };
    QObject::connect(&slices, &QTimer::timeout, &loop, next);
    QTimer end;
    QObject::connect(&end, &QTimer::timeout, &loop, [&] {
        if (step == Step::Work)
            next();
    });
    end.start(kEndPoll);
    tick.start(kProgressTick);
    slices.start(0);
    progress.show();
    loop.exec();
    if (worker.joinable())
        worker.join();
    return given;
}

} // namespace platform
