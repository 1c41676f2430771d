// The whole program with a generated bar list open, offscreen, driven as a
// user drives it: opening the list, typing into a cell, choosing each
// derived sheet's tab, the cutting list and cutting again, find all, the
// data check, locking every row and undoing it, deleting a row and undoing
// it, print preview, the workbook export, saving (the Save command and the timer's save, and each
// asked for again while a write of the file runs), numbering every bar
// after all that, undoing it and closing the list.
// For lists of 1,000, 10,000 and 50,000 rows each action prints what the
// user-interface thread spent on it: the longest stretch it went without
// handling events (a timer on that thread probes it every 2 ms, and the
// events the loop hands out end a stretch), its
// processor time and its wait for a processor in that stretch (the rest of
// the stretch it waited for something else: a lock, the disk), and its
// processor time over the action; then the stretch in which it spent the
// most processor time (on a busy machine the longest stretch is mostly
// waiting), with that stretch's length and wait; and how the processor time grows from
// 10,000 to 50,000 rows (the power of the row count it follows), with the
// machine's load as each action ended. Then, "exports", the
// workbook exports of a quantity sheet, a processing sheet and a processing
// summary made of the same list, and choosing the processing summary's tab;
// "sheets", closing a processing sheet made of the list and turning the
// pages of a quantity sheet made of it; "import", 导入钢筋配料单 of the list
// into an empty processing sheet and into one that holds the list already,
// and the same into a quantity sheet; "import again", the import into an
// empty sheet of each undone and done again; "sheet edits", a count typed
// on a processing and a quantity sheet made of the list, each just opened
// from its file, and its undo. Replace all (and its undo) and a
// paste of a thousand rows go with the list's actions. "folder", 本目录下汇总
// in the project tree over a folder of 50 lists holding the size's rows
// between them, made whole and cancelled at its progress window.
//
//   bench_wholeprogram [1000|10000|50000|200000]... [--only ACTION,...]
//
// "memory" prints the process's resident memory with the list open and as
// each derived sheet is opened in turn, and its peak with every sheet
// opened. bench/README.md says how to run the whole table.
//
// The numbers numbering gives are checked against the digests kept in
// tests/tables/barlist/fixtures/numbering_big.sha1, when that holds the list.

#include "bench/benchsupport.h"
#include "bench/stretchprobe.h"
#include "bench/openprogram.h"
#include "bench/rawread.h"

#include "app/documents/documentframe.h"
#include "app/documents/documentids.h"
#include "app/documents/processmainview.h"
#include "app/documents/slmainview.h"
#include "app/projects/projectpanewnd.h"
#include "app/projects/projecttreectrl.h"
#include "app/shell/mainframe.h"
#include "app/views/viewids.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/barlist/ui/keywordhuizongdlg.h"
#include "tables/barlist/ui/selecteledlg.h"
#include "tables/barlist/ui/setupview2.h"
#include "platform/disposal.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"
#include "platform/ui/qthostservices.h"
#include "tables/framework/tableclipboard.h"
#include "tables/framework/ui/findreplacedlg.h"
#include "tables/ui/tabledialogs.h"
#include "app/documents/setupdoc.h"
#include "platform/ui/commandids.h"
#include "platform/ui/document.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringListModel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using bench::kSizes;
using bench::ListSize;
// The sizes this benchmark takes: those of every benchmark and the largest
// projects, run when asked for.
constexpr ListSize kAllSizes[] = {kSizes[0], kSizes[1], kSizes[2], {200000, 4000}};

double wallMs() { return bench::nowMs(bench::Clock::Wall); }
double cpuMs() { return bench::nowMs(bench::Clock::ThisThread); }
using bench::loadAverage;
using bench::queuedMs;
using bench::StretchProbe;

// What the program asks of the user, answered as a user who goes on: a
// question is answered yes (but "save the changes?" no), the workbook is
// saved into the data folder, and no desktop program is started (the
// program then shows the report in its own window). Progress windows and
// report windows are the program's own.
class BenchHost final : public platform::HostServices {
public:
    explicit BenchHost(QString folder) : m_folder(std::move(folder)) {}
    platform::Answer message(const QString&, platform::MessageIcon, platform::Buttons buttons,
                             const QString&) override
    {
        switch (buttons) {
        case platform::Buttons::YesNo: return platform::Answer::Yes;
        case platform::Buttons::YesNoCancel: return platform::Answer::No;
        default: return platform::Answer::Ok;
        }
    }
    void beginWait() override { m_qt.beginWait(); }
    void endWait() override { m_qt.endWait(); }
    bool openWithDesktop(const QString&) override { return false; }
    QString askSaveFileName(const QString&, const QString&, const QString&) override
    {
        return m_folder + QStringLiteral("/export.xlsx");
    }
    bool showHtml(const QString& title, const QString& html) override
    {
        return m_qt.showHtml(title, html);
    }
    bool runWithProgress(const QString& text, bool cancellable,
                         const platform::BackgroundWork& work) override
    {
        return m_qt.runWithProgress(text, cancellable, work);
    }
    bool runWithProgress(const QString& text, bool cancellable,
                         const platform::ProgressJob& job) override
    {
        return m_qt.runWithProgress(text, cancellable, job);
    }

private:
    platform::QtHostServices m_qt;
    QString m_folder;
};



struct Figure {
    double longest = 0;    // ms
    double longestCpu = -1; // ms of the user-interface thread in the longest stretch
    double longestQueued = -1; // ms it waited for a processor in that stretch
    // The stretch of most processor time of the user-interface thread: that
    // time, the stretch's length and its wait for a processor (ms).
    double busiestCpu = -1;
    double busiest = -1;
    double busiestQueued = -1;
    double cpu = 0;        // ms of the user-interface thread
    double load = -1;      // the machine's load as the action ended
    bool ran = false;
};

// Runs the program's events until `done` answers true and then until the
// thread has had next to nothing to do for a while (what the action left to
// later turns of the loop, a repaint, is the action's too; a running text
// of the start page is next to nothing).
void runUntil(const std::function<bool()>& done)
{
    constexpr double kWindowMs = 50;
    constexpr double kQuietCpuMs = 2.5;
    constexpr double kLimitMs = 30 * 60 * 1000.0;
    const double start = wallMs();
    while (done && !done() && wallMs() - start < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    double window = wallMs();
    double cpu = cpuMs();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (wallMs() - window < kWindowMs)
            continue;
        if (cpuMs() - cpu < kQuietCpuMs)
            break;
        window = wallMs();
        cpu = cpuMs();
    }
}

StretchProbe* g_probe = nullptr;

// Of two runs of an action, `into` keeps the stretch of most processor time.
void keepBusiest(Figure& into, const Figure& f)
{
    if (f.ran && f.busiestCpu > into.busiestCpu) {
        into.busiestCpu = f.busiestCpu;
        into.busiest = f.busiest;
        into.busiestQueued = f.busiestQueued;
    }
}

Figure measure(const std::function<void()>& action, const std::function<bool()>& done = {})
{
    Figure f;
    g_probe->start();
    const double cpu = cpuMs();
    action();
    runUntil(done);
    f.cpu = cpuMs() - cpu;
    f.longest = g_probe->stop();
    f.longestCpu = g_probe->longestCpu();
    f.longestQueued = g_probe->longestQueued();
    f.busiestCpu = g_probe->busiestCpu();
    f.busiest = g_probe->busiest();
    f.busiestQueued = g_probe->busiestQueued();
    // Where a profile of the run (taken on the monotonic clock) finds it.
    std::fprintf(stderr,
                 "  stretch of most processor time: %.1f ms in %.1f, ended at %.3f s of the steady clock;"
                 " the longest: %.1f ms, ended at %.3f s\n",
                 f.busiestCpu, f.busiest, g_probe->busiestEnd() / 1000, f.longest, g_probe->longestEnd() / 1000);
    f.load = loadAverage();
    f.ran = true;
    return f;
}

// Calls `answer` with each window that comes up modal while an action
// runs, once it has been shown and painted, until it answers true.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<bool(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (m_seen != modal) {
                // Seen now; answered at a later tick, once painted.
                m_seen = modal;
                return;
            }
            if (m_answer(modal))
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool(QWidget*)> m_answer;
    QWidget* m_seen = nullptr;
    QTimer m_timer;
};

// Accepts a dialog (the cutting list's size) as it proposes; a progress
// window is left to its work.
bool acceptAsProposed(QWidget* modal)
{
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || qobject_cast<QProgressDialog*>(modal))
        return false;
    dialog->accept();
    return true;
}

QString numbersOf(CVes_SetupTable& list)
{
    QStringList numbers;
    for (CVes_TableBaseLine* row : list.lines()) {
        auto* line = dynamic_cast<CVes_SetupTableLine*>(row);
        if (const CVes_Steel* bar = line && !line->isNull() ? line->getSetupSteel() : nullptr)
            numbers << (bar->number.isEmpty() ? QStringLiteral("-") : bar->number);
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(numbers.join(u',').toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString numberingFixture()
{
    return QStringLiteral(RODO_SOURCE_DIR "/tests/tables/barlist/fixtures/numbering_big.sha1");
}

// "rows digest" lines of the fixture.
std::map<int, QString> recordedNumbers()
{
    std::map<int, QString> recorded;
    QFile file(numberingFixture());
    if (!file.open(QIODevice::ReadOnly))
        return recorded;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2 && !line.startsWith('#'))
            recorded[parts[0].toInt()] = QString::fromLatin1(parts[1]);
    }
    return recorded;
}

using Figures = std::vector<std::pair<std::string, Figure>>;

// The pages of a sheet turned to from the one before: every page from the
// first, or on a sheet of more than kTurns pages, kTurns turns spread
// evenly from the first page to the last (the page before each put in
// place unmeasured). Prints the turn that held the window longest, the
// most processor time of any turn's stretch, and how many turns spent over
// 50 and over 100 ms of processor in a stretch. Only when asked for by name
// ("pages"): a long sheet has thousands.
Figure everyPage(CVes_TableViewBase* view, const char* sheet, int rows)
{
    constexpr int kTurns = 200;
    Figure worst;
    if (!view || !view->getTable())
        return worst;
    view->OnFirstPage();
    runUntil({});
    CVes_TableBase* table = view->getTable();
    const int pages = table->getPages();
    const bool spread = pages > kTurns + 1;
    int turns = 0, over50 = 0, over100 = 0;
    std::vector<double> busiest;
    for (;;) {
        if (spread) {
            if (turns == kTurns)
                break;
            table->setPageTo(1 + int((long long)turns * (pages - 2) / (kTurns - 1)), 0);
            view->viewport()->update();
            runUntil({});
        }
        const int page = table->getCurPage();
        const Figure f = measure([&] { view->OnNextPage(); });
        if (table->getCurPage() == page)
            break;
        ++turns;
        busiest.push_back(f.busiestCpu);
        over50 += f.busiestCpu > 50;
        over100 += f.busiestCpu > 100;
        if (f.busiestCpu > 50)
            std::fprintf(stderr, "  %s, to page %d: %.1f ms (%.1f processor, %.1f wait); most "
                         "processor %.1f in %.1f\n",
                         sheet, view->getTable()->getCurPage(), f.longest, f.longestCpu,
                         f.longestQueued, f.busiestCpu, f.busiest);
        const Figure before = worst;
        if (!worst.ran || f.longest > worst.longest)
            worst = f;
        keepBusiest(worst, before);
        keepBusiest(worst, f);
        worst.cpu = std::max(before.cpu, f.cpu);
    }
    std::sort(busiest.begin(), busiest.end());
    std::printf("%8d rows, pages of %s: %d pages, %d turns, most processor in a stretch: median "
                "%.1f, max %.1f ms; over 50 ms %d, over 100 ms %d\n",
                rows, sheet, pages, turns, busiest.empty() ? 0.0 : busiest[busiest.size() / 2],
                busiest.empty() ? 0.0 : busiest.back(), over50, over100);
    std::fflush(stdout);
    view->OnFirstPage();
    runUntil({});
    return worst;
}

class Session {
public:
    Session(bench::Program& program, const QString& home, const ListSize& size, QStringList only)
        : m_program(program), m_home(home), m_size(size), m_only(std::move(only))
    {
    }

    Figures run()
    {
        const QString path = bench::listFile(m_home, m_size);
        double shownAt = 0;
        const double openStart = wallMs();
        act("open", [&] { m_doc = m_program.app.docManager().OpenDocumentFile(path); },
            [&] {
                if (listShown() && shownAt == 0)
                    shownAt = wallMs();
                return listShown();
            });
        if (wanted("open") && shownAt > 0)
            compareWithRawRead(path, shownAt - openStart);
        if (!listShown()) {
            std::printf("%8d  the list could not be opened\n", m_size.rows);
            return m_figures;
        }
        memory();
        commits();
        tabs();
        cutting();
        sortOrders();
        findAll();
        replaceAll();
        act("data check", [&] { setupView()->checkTable(); });
        lockAll();
        deleteRow();
        closeWindows();
        preview();
        act("export", [&] { static_cast<platform::ChildFrame*>(frame())->OnCmdMsg(ID_EXPORT_EXCEL, nullptr); });
        saves();
        undoToSaved();
        act("number all", [&] { setupView()->NumSteelAll(); });
        checkNumbers();
        pasteUndoRedo();
        act("undo", [&] { view()->OnUndo(); });
        paste();
        pages();
        act("close", [&] {
            document()->SetModifiedFlag(false);
            document()->OnFileClose();
        }, [&] {
            const auto open = m_program.app.docManager().documents();
            return std::find(open.begin(), open.end(), m_doc) == open.end();
        });
        return m_figures;
    }

private:
    bool wanted(const char* action) const
    {
        return m_only.isEmpty() || m_only.contains(QString::fromLatin1(action))
            || QLatin1String(action) == QLatin1String("open")
            || QLatin1String(action) == QLatin1String("close");
    }
    // `group`: the name --only chooses the action by, when not its own.
    void act(const char* name, const std::function<void()>& action,
             const std::function<bool()>& done = {}, const char* group = nullptr)
    {
        if (!wanted(group ? group : name))
            return;
        std::fprintf(stderr, "%d rows: %s\n", m_size.rows, name);
        m_figures.emplace_back(name, measure(action, done));
    }

    platform::Document* document() const { return m_doc; }
    CRODO_SetUpMainView* container() const
    {
        return m_doc && !m_doc->views().empty()
            ? dynamic_cast<CRODO_SetUpMainView*>(m_doc->views().front())
            : nullptr;
    }
    DocumentFrame* frame() const { return container()->frame(); }
    CVes_TableViewBase* view() const { return container()->sheetView(CRODO_SetUpMainView::kBarList); }
    CVes_SetupView2* setupView() const { return dynamic_cast<CVes_SetupView2*>(view()); }
    CVes_SetupTable* list() const { return dynamic_cast<CVes_SetupTable*>(view()->getTable()); }
    bool listShown() const
    {
        return container() && view() && list() && list()->lines().size() >= m_size.rows
            && view()->isVisible();
    }

    // The open, from the command until the list shows, against reading the
    // same bytes raw. The open finds the file in the system's page cache
    // (it was just written), so the yardstick is a read from the page cache
    // too, into memory the process has not used yet, as the open's first
    // read of a large file is; a read into memory used before (the copy
    // alone) and a read from the disk are printed beside it.
    void compareWithRawRead(const QString& path, double openMs) const
    {
        using bench::Cache;
        using bench::Memory;
        const double fresh = bench::rawReadMs(path, Cache::Warm, Memory::Fresh);
        const double used = bench::rawReadMs(path, Cache::Warm, Memory::Used);
        const double disk = bench::rawReadMs(path, Cache::Cold, Memory::Fresh, 3);
        std::printf("%8d rows opened in %.0f ms, its %.1f MB in the page cache; a raw read of them "
                    "from the page cache into fresh memory %.1f ms: %.1fx (into memory used "
                    "before %.1f ms: %.0fx; from the disk %.1f ms)\n",
                    m_size.rows, openMs, QFileInfo(path).size() / 1e6, fresh, openMs / fresh, used,
                    openMs / used, disk);
    }

    // The process's memory with the list open and as each derived sheet
    // is opened in turn, the cutting list last: resident after each, as the
    // program keeps it once what the build freed is freed and then with all
    // freed memory given back, and the peak while it was built; the peak of
    // all is the peak with every sheet of the list opened.
    void memory()
    {
        if (!wanted("memory"))
            return;
        ModalAnswer accept(acceptAsProposed);
        const std::pair<const char*, int> sheets[] = {
            {"bar tags", CRODO_SetUpMainView::kTags},
            {"sorted", CRODO_SetUpMainView::kSort},
            {"summary", CRODO_SetUpMainView::kSummary},
            {"joints", CRODO_SetUpMainView::kJoints},
            {"purchase", CRODO_SetUpMainView::kPurchase},
            {"contents", CRODO_SetUpMainView::kContents},
            {"cutting", CRODO_SetUpMainView::kCutting},
        };
        std::printf("%8d rows, memory (MB): resident after (kept / all freed given back) / peak "
                    "while made\n",
                    m_size.rows);
        const auto resident = [] {
            platform::waitForDisposals();
            const double kept = bench::statusMb("VmRSS");
            return std::pair(kept, bench::residentMb());
        };
        const auto [openedKept, opened] = resident();
        double peak = bench::statusMb("VmHWM");
        std::printf("%8s %-10s %7.0f / %7.0f / %7.0f\n", "", "list open", openedKept, opened, peak);
        for (const auto& [name, tab] : sheets) {
            bench::resetPeakMemory();
            container()->selectTab(tab);
            runUntil([&] { return container()->getActiveSheetView() != nullptr; });
            const auto [kept, trimmed] = resident();
            const double sheetPeak = bench::statusMb("VmHWM");
            peak = std::max(peak, sheetPeak);
            std::printf("%8s %-10s %7.0f / %7.0f / %7.0f\n", "", name, kept, trimmed, sheetPeak);
        }
        std::printf("%8d rows, every sheet opened: peak %.0f MB, the list alone %.0f MB\n",
                    m_size.rows, peak, opened);
        std::fflush(stdout);
        container()->selectTab(CRODO_SetUpMainView::kBarList);
        bench::OpenList::settle();
    }

    void commits()
    {
        if (!wanted("commit"))
            return;
        // The first edit since the list opened.
        act("first commit", [&] {
            view()->EndCellEdit(2, CVes_SetupTable::kColCount, QStringLiteral("11"));
        }, {}, "commit");
        m_figures.emplace_back("commit (max / median cpu)", commitSeries(2));
        // Typed values on the last page, their undo and redo.
        view()->OnEndPage();
        bench::OpenList::settle();
        m_figures.emplace_back("commit at the end (max / median cpu)", commitSeries(1));
        act("undo at the end", [&] { view()->OnUndo(); }, {}, "commit");
        act("redo at the end", [&] { view()->OnRedo(); }, {}, "commit");
        view()->OnFirstPage();
        bench::OpenList::settle();
    }
    // Nine counts typed into `row` of the page shown; the first of them
    // is left out.
    Figure commitSeries(int row)
    {
        // Without the probe: the commit's processor time is small beside
        // the probe's.
        std::vector<double> cpu;
        for (int i = 0; i < 9; ++i) {
            const double start = cpuMs();
            view()->EndCellEdit(row, CVes_SetupTable::kColCount, QString::number(1 + i % 9));
            bench::OpenList::settle();
            if (i > 0)
                cpu.push_back(cpuMs() - start);
        }
        std::sort(cpu.begin(), cpu.end());
        Figure f;
        f.cpu = cpu[cpu.size() / 2];
        f.longest = cpu.back();
        f.ran = true;
        return f;
    }

    CRODOSetUpDoc* setupDoc() const { return dynamic_cast<CRODOSetUpDoc*>(document()); }
    // A bar's count typed anew: the list differs from its file.
    void typeACount()
    {
        static int count = 0;
        view()->EndCellEdit(2, CVes_SetupTable::kColCount, QString::number(2 + count++ % 7));
        bench::OpenList::settle();
    }

    // The Save command and the timer's save into the file, each after an
    // edit, until the file is written and the document marked saved.
    void saves()
    {
        if (!wanted("save"))
            return;
        const auto written = [&] { return !document()->isWriting() && !document()->IsModified(); };
        typeACount();
        act("save", [&] { document()->OnCmdMsg(ID_FILE_SAVE, nullptr); }, written, "save");
        typeACount();
        act("auto-save", [&] { setupDoc()->AutoSave(); }, written, "save");
        // A second save asked for while the first one writes, and the
        // timer's save during a write: each waits for its turn.
        typeACount();
        act("save again while writing", [&] {
            document()->OnCmdMsg(ID_FILE_SAVE, nullptr);
            typeACountNow();
            document()->OnCmdMsg(ID_FILE_SAVE, nullptr);
        }, written, "save");
        typeACount();
        act("auto-save while writing", [&] {
            document()->OnCmdMsg(ID_FILE_SAVE, nullptr);
            typeACountNow();
            setupDoc()->AutoSave();
        }, written, "save");
    }
    // A bar's count typed anew, without waiting for what follows it.
    void typeACountNow()
    {
        static int count = 0;
        view()->EndCellEdit(2, CVes_SetupTable::kColCount, QString::number(2 + count++ % 7));
    }

    // Every row locked, and the lock undone: the list as it was.
    void lockAll()
    {
        if (!wanted("lock all"))
            return;
        act("lock all", [&] { view()->OnRowLockAll(); });
        act("undo lock all", [&] { view()->OnUndo(); }, {}, "lock all");
    }

    // One row deleted, and the delete undone: the list as it was.
    void deleteRow()
    {
        if (!wanted("delete row"))
            return;
        const qsizetype before = list()->lines().size();
        list()->clearSelect();
        list()->AddSelect(5, 1);
        act("delete row", [&] { view()->OnDeleteRow(); });
        const qsizetype deleted = before - list()->lines().size();
        act("undo delete row", [&] { view()->OnUndo(); }, {}, "delete row");
        std::fprintf(stderr, "  %lld rows deleted, %lld given back\n", (long long)deleted,
                     (long long)(list()->lines().size() - before + deleted));
    }

    // One edit, then Undo back to the state the file holds.
    void undoToSaved()
    {
        if (!wanted("undo to saved"))
            return;
        typeACount();
        act("undo to saved", [&] { view()->OnUndo(); });
        if (document()->IsModified())
            std::printf("%8d rows: back at the state saved, the list still counts as modified\n",
                        m_size.rows);
        // The same with the value typed on the last page.
        view()->OnEndPage();
        bench::OpenList::settle();
        view()->EndCellEdit(1, CVes_SetupTable::kColCount, QStringLiteral("7"));
        bench::OpenList::settle();
        act("undo to saved at the end", [&] { view()->OnUndo(); }, {}, "undo to saved");
        if (document()->IsModified())
            std::printf("%8d rows: back at the state saved from the last page, the list still "
                        "counts as modified\n",
                        m_size.rows);
        view()->OnFirstPage();
        bench::OpenList::settle();
    }

    // The list's first thousand rows copied, and its second row chosen to
    // paste them at.
    void copyThousandRowsBelowTheFirst()
    {
        TableLineList rows;
        for (qsizetype i = 0; i < std::min<qsizetype>(1000, list()->lines().size()); ++i)
            rows.append(list()->lines()[i]);
        tableClipboard().copyLines<CVes_SetupTableLine>(rows, CVes_TableClipboard::kSetupLines);
        list()->AddSelect(2, 1);
    }

    // A thousand rows pasted into the numbered list, undone and done again.
    void pasteUndoRedo()
    {
        if (!wanted("paste undo"))
            return;
        copyThousandRowsBelowTheFirst();
        const qsizetype before = list()->lines().size();
        view()->OnPaste();
        bench::OpenList::settle();
        std::fprintf(stderr, "  %lld rows pasted\n", (long long)(list()->lines().size() - before));
        act("undo paste", [&] { view()->OnUndo(); }, {}, "paste undo");
        act("redo paste", [&] { view()->OnRedo(); }, {}, "paste undo");
        // The paste goes again: the next undo takes the numbering back.
        view()->OnUndo();
        bench::OpenList::settle();
    }

    // The cutting list made for the size the dialog proposes (accepted as
    // it stands), and made again.
    void cutting()
    {
        if (!wanted("cutting"))
            return;
        ModalAnswer accept(acceptAsProposed);
        act("cut: first choice", [&] { setupDoc()->BuildDuanLiao(); }, {}, "cutting");
        act("cut again", [&] { setupDoc()->CutAgain(); }, {}, "cutting");
    }

    // Every page of the list and of each of its derived sheets.
    void pages()
    {
        const std::pair<const char*, int> sheets[] = {
            {"bar list", CRODO_SetUpMainView::kBarList}, {"bar tags", CRODO_SetUpMainView::kTags},
            {"sorted", CRODO_SetUpMainView::kSort},      {"summary", CRODO_SetUpMainView::kSummary},
            {"joints", CRODO_SetUpMainView::kJoints},    {"purchase", CRODO_SetUpMainView::kPurchase},
            {"contents", CRODO_SetUpMainView::kContents}, {"cutting", CRODO_SetUpMainView::kCutting},
        };
        if (!m_only.contains(QStringLiteral("pages")))
            return;
        ModalAnswer accept(acceptAsProposed);
        for (const auto& [name, tab] : sheets) {
            std::fprintf(stderr, "%d rows: pages: %s\n", m_size.rows, name);
            container()->selectTab(tab);
            runUntil([&] { return container()->getActiveSheetView() != nullptr; });
            bench::OpenList::settle();
            m_figures.emplace_back(std::string("pages: ") + name,
                                   everyPage(container()->sheetView(tab), name, m_size.rows));
        }
        container()->selectTab(CRODO_SetUpMainView::kBarList);
        bench::OpenList::settle();
    }

    void tabs()
    {
        const std::pair<const char*, int> tabs[] = {
            {"tab: bar tags", CRODO_SetUpMainView::kTags},
            {"tab: sorted", CRODO_SetUpMainView::kSort},
            {"tab: summary", CRODO_SetUpMainView::kSummary},
            {"tab: joints", CRODO_SetUpMainView::kJoints},
            {"tab: purchase", CRODO_SetUpMainView::kPurchase},
            {"tab: contents", CRODO_SetUpMainView::kContents},
        };
        if (!wanted("tabs"))
            return;
        for (const auto& [name, tab] : tabs) {
            Figure worst;
            for (int round = 0; round < 2; ++round) {
                if (round == 1) {
                    view()->EndCellEdit(2, CVes_SetupTable::kColCount, QStringLiteral("3"));
                    bench::OpenList::settle();
                }
                const Figure f = measure([&, tab = tab] { container()->selectTab(tab); },
                                         [&] { return container()->getActiveSheetView() != nullptr; });
                // The longer round's stretch, with its processor time.
                if (f.longest >= worst.longest) {
                    worst.longest = f.longest;
                    worst.longestCpu = f.longestCpu;
                    worst.longestQueued = f.longestQueued;
                }
                keepBusiest(worst, f);
                worst.cpu = std::max(worst.cpu, f.cpu);
                worst.load = f.load;
                worst.ran = true;
                container()->selectTab(CRODO_SetUpMainView::kBarList);
                bench::OpenList::settle();
            }
            m_figures.emplace_back(name, worst);
        }
    }

    // The order commands of the sorted sheet, each from its own menu.
    void sortOrders()
    {
        const std::pair<const char*, int> orders[] = {
            {"sort: small first", ID_SORT_SMALL_FIRST},
            {"sort: large first", ID_SORT_LARGE_FIRST},
            {"sort: long first", ID_SORT_LONG_FIRST},
            {"sort: merge info", ID_MERGE_INFO_NONE + 1},
            {"sort: no merge info", ID_MERGE_INFO_NONE},
        };
        if (!wanted("sort"))
            return;
        container()->selectTab(CRODO_SetUpMainView::kSort);
        auto* doc = dynamic_cast<CRODOSetUpDoc*>(document());
        // Until the sheet stands built, as the user sees it.
        const auto built = [&] {
            return doc && !doc->isBuilding(doc->sortTable())
                && container()->getActiveSheetView() != nullptr;
        };
        runUntil(built);
        auto* target = dynamic_cast<platform::CommandTarget*>(
            container()->sheetView(CRODO_SetUpMainView::kSort));
        if (!target)
            return;
        for (const auto& [name, id] : orders)
            act(name, [&, id = id] { target->OnCmdMsg(id, nullptr); }, built, "sort");
        // The sorts of a chosen part: every other element, and bar numbers
        // holding "1"; each dialog answered once it is shown.
        act("sort: chosen elements", [&] {
            ModalAnswer choose([](QWidget* window) {
                auto* dialog = dynamic_cast<CVes_SelectEleDlg*>(window);
                if (!dialog)
                    return false;
                QTreeWidget* tree = dialog->tree();
                for (int i = 0; i < tree->topLevelItemCount(); i += 2)
                    tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
                dialog->okButton()->click();
                return true;
            });
            target->OnCmdMsg(ID_SORT_ELEMENTS, nullptr);
        }, built, "sort");
        act("sort: keyword", [&] {
            ModalAnswer choose([](QWidget* window) {
                auto* dialog = dynamic_cast<CVes_KeyWordHuizongDlg*>(window);
                if (!dialog)
                    return false;
                dialog->keyEdit()->setText(QStringLiteral("1"));
                dialog->okButton()->click();
                return true;
            });
            target->OnCmdMsg(ID_SORT_KEYWORD, nullptr);
        }, built, "sort");
        if (doc)
            std::fprintf(stderr, "  %lld sorted rows\n", (long long)doc->sortTable()->lines().size());
        container()->selectTab(CRODO_SetUpMainView::kBarList);
        bench::OpenList::settle();
    }

    void findAll()
    {
        if (!wanted("find all"))
            return;
        view()->SearchAndReplace(0);
        bench::OpenList::settle();
        CVes_FindReplaceDlg* dialog = view()->findReplaceDialog();
        if (!dialog)
            return;
        auto* item = dialog->findChildren<QComboBox*>().value(0);
        auto* text = dialog->findChildren<QComboBox*>().value(1);
        QPushButton* button = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("查找全部"))
                button = b;
        if (!item || !text || !button)
            return;
        item->setCurrentIndex(1); // bar numbers
        text->setEditText(QStringLiteral("1"));
        auto* results = dialog->findChild<QStringListModel*>();
        act("find all", [&] { button->click(); });
        std::fprintf(stderr, "  %d found\n", results ? results->rowCount() : -1);
        dialog->close();
        bench::OpenList::settle();
    }

    // Every bar number holding "1" given a "7" in its place, the way a
    // user does it through the find window's replace tab; then undone.
    void replaceAll()
    {
        if (!wanted("replace all"))
            return;
        view()->SearchAndReplace(1);
        bench::OpenList::settle();
        CVes_FindReplaceDlg* dialog = view()->findReplaceDialog();
        if (!dialog)
            return;
        const QList<QComboBox*> combos = dialog->findChildren<QComboBox*>();
        QPushButton* findAll = nullptr;
        QPushButton* replaceAll = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("查找全部"))
                findAll = b;
            else if (b->text() == QStringLiteral("替换全部"))
                replaceAll = b;
        }
        if (combos.size() < 3 || !findAll || !replaceAll)
            return;
        combos[0]->setCurrentIndex(1); // bar numbers
        combos[1]->setEditText(QStringLiteral("1"));
        combos[2]->setEditText(QStringLiteral("7"));
        findAll->click();
        bench::OpenList::settle();
        const QString before = numbersOf(*list());
        act("replace all", [&] { replaceAll->click(); });
        const QString replaced = numbersOf(*list());
        dialog->close();
        bench::OpenList::settle();
        act("undo replace all", [&] { view()->OnUndo(); }, {}, "replace all");
        // The numbers replaced, and those the undo gives back.
        std::printf("%8d rows, bar numbers after replace all: %s; after its undo: %s\n", m_size.rows,
                    qPrintable(replaced),
                    numbersOf(*list()) == before ? "as before" : "NOT AS BEFORE");
    }

    // A thousand rows of the list pasted below its first row; then undone.
    void paste()
    {
        if (!wanted("paste"))
            return;
        copyThousandRowsBelowTheFirst();
        const qsizetype before = list()->lines().size();
        act("paste 1,000 rows", [&] { view()->OnPaste(); }, {}, "paste");
        std::fprintf(stderr, "  %lld rows pasted\n", (long long)(list()->lines().size() - before));
        view()->OnUndo();
        bench::OpenList::settle();
    }

    void preview()
    {
        if (!wanted("preview"))
            return;
        act("preview", [&] {
            ModalAnswer close([](QWidget* window) {
                window->close();
                return true;
            });
            view()->OnFilePrintPreview();
        });
    }

    // Report windows the data check opened.
    static void closeWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("HtmlPageWindow"))
                window->close();
        bench::OpenList::settle();
    }

    void checkNumbers()
    {
        if (!wanted("number all"))
            return;
        const QString digest = numbersOf(*list());
        const auto recorded = recordedNumbers();
        const auto found = recorded.find(m_size.rows);
        std::printf("%8d rows numbered: %s %s\n", m_size.rows, qPrintable(digest),
                    found == recorded.end()       ? "(not recorded)"
                    : found->second == digest ? "the same as recorded"
                                              : "DIFFER from those recorded");
    }

    bench::Program& m_program;
    QString m_home;
    ListSize m_size;
    QStringList m_only;
    platform::Document* m_doc = nullptr;
    Figures m_figures;
};

// The workbook exports of the other documents: a quantity sheet and a
// processing sheet made from the generated list of that size, each opened
// and exported from its own sheet's menu; and the processing summary's
// workbook, which the sheet-by-sheet export makes of any sheet.

// A sheet made of the generated list of a size, saved as `name` in the data
// folder on first use.
template <class Sheet, class Rows>
QString sheetFile(const QString& home, const ListSize& size, const QString& name, const Rows& rows)
{
    const QString path = home + name.arg(size.rows);
    if (!QFile::exists(path)) {
        CVes_SetupTable list;
        test::fillGeneratedList(list, size.elements, 50);
        Sheet sheet;
        sheet.import(rows(list));
        sheet.SaveFile(path);
    }
    return path;
}

QString quantityFile(const QString& home, const ListSize& size)
{
    return sheetFile<CVes_SLTable>(home, size, QStringLiteral("quantity%1.ylb"),
                                   [](CVes_SetupTable& list) { return list.transformSL(0); });
}

QString processingFile(const QString& home, const ListSize& size)
{
    return sheetFile<CVes_ProcessTable>(home, size, QStringLiteral("processing%1.jgd"),
                                        [](CVes_SetupTable& list) { return list.transformProcess(); });
}

class SheetExports {
public:
    SheetExports(bench::Program& program, const QString& home, const ListSize& size)
        : m_program(program), m_home(home), m_size(size)
    {
    }

    void run(Figures& figures)
    {
        exportOf<CRODO_SLMainView>(quantityFile(m_home, m_size), CRODO_SLMainView::kDetail,
                                   "export: quantity", figures);
        exportOf<CRODO_ProcessMainView>(processingFile(m_home, m_size),
                                        CRODO_ProcessMainView::kDetail, "export: processing",
                                        figures);
        // The processing summary's own workbook, the export every other
        // sheet makes.
        exportOf<CRODO_ProcessMainView>(processingFile(m_home, m_size),
                                        CRODO_ProcessMainView::kList,
                                        "export: processing summary", figures, true);
        summaryTab(figures);
    }

    // 导入钢筋配料单 of the generated list from the sheet's menu: into an
    // empty processing sheet, into one that holds the list already (every
    // element found on the sheet, the question answered yes), and the same
    // two into a quantity sheet; the file chosen in the program's file
    // window, its bars merged as the question proposes, until every row
    // stands in the sheet.
    void imports(Figures& figures)
    {
        const QString empty = m_home + QStringLiteral("import%1.jgd").arg(m_size.rows);
        QFile::remove(empty);
        CVes_ProcessTable().SaveFile(empty);
        importInto<CRODO_ProcessMainView>(empty, "import: processing", figures);
        importInto<CRODO_ProcessMainView>(copyOf(processingFile(m_home, m_size), "held%1.jgd"),
                                          "import: processing, held", figures);
        const QString emptyQuantity = m_home + QStringLiteral("import%1.ylb").arg(m_size.rows);
        QFile::remove(emptyQuantity);
        CVes_SLTable().SaveFile(emptyQuantity);
        importInto<CRODO_SLMainView>(emptyQuantity, "import: quantity", figures);
        importInto<CRODO_SLMainView>(copyOf(quantityFile(m_home, m_size), "held%1.ylb"),
                                     "import: quantity, held", figures);
    }

    // A sheet's file copied anew under `name`, so that each run imports
    // into the sheet as it was made.
    QString copyOf(const QString& path, const char* name) const
    {
        const QString copy = m_home + QString::fromLatin1(name).arg(m_size.rows);
        QFile::remove(copy);
        QFile::copy(path, copy);
        return copy;
    }

    // 导入钢筋配料单 of the list into an empty processing sheet and into an
    // empty quantity sheet, the import undone and done again (Ctrl+Y).
    void importRedo(Figures& figures)
    {
        const QString processing = m_home + QStringLiteral("redo%1.jgd").arg(m_size.rows);
        QFile::remove(processing);
        CVes_ProcessTable().SaveFile(processing);
        importInto<CRODO_ProcessMainView>(processing, "import again: processing", figures,
                                          &SheetExports::undoRedoImport);
        const QString quantity = m_home + QStringLiteral("redo%1.ylb").arg(m_size.rows);
        QFile::remove(quantity);
        CVes_SLTable().SaveFile(quantity);
        importInto<CRODO_SLMainView>(quantity, "import again: quantity", figures,
                                     &SheetExports::undoRedoImport);
    }

    // A count typed on a processing sheet and on a quantity sheet made of
    // the list, each just opened from its file, then undone: the processing
    // sheet's first numbering of the rows as they were read.
    void firstEdits(Figures& figures)
    {
        firstEditOn<CRODO_ProcessMainView>(copyOf(processingFile(m_home, m_size), "edited%1.jgd"),
                                           "opened processing", figures);
        firstEditOn<CRODO_SLMainView>(copyOf(quantityFile(m_home, m_size), "edited%1.ylb"),
                                      "opened quantity", figures);
    }

    template <class Container>
    void firstEditOn(const QString& path, const char* name, Figures& figures)
    {
        // The first bar row of page 1 (rows 1 to 4 head it); count in column 5.
        constexpr int kRow = 5;
        constexpr int kColCount = 5;
        platform::Document* doc = nullptr;
        auto* container = openSheet<Container>(path, doc);
        CVes_TableViewBase* view = container ? container->sheetView(Container::kDetail) : nullptr;
        if (view && view->getTable()) {
            container->selectTab(Container::kDetail);
            bench::OpenList::settle();
            std::string prefix(name);
            prefix += ", ";
            std::fprintf(stderr, "%d rows: %sfirst commit\n", m_size.rows, prefix.c_str());
            figures.emplace_back(prefix + "first commit", measure([&] {
                view->EndCellEdit(kRow, kColCount, QStringLiteral("3"));
            }));
            if (auto* sheet = dynamic_cast<CVes_ProcessTable*>(view->getTable()))
                std::fprintf(stderr, "  %lld rows numbered\n", (long long)sheet->rowsNumberedLast());
            figures.emplace_back(prefix + "its undo", measure([&] { view->OnUndo(); }));
            figures.emplace_back(prefix + "commit after undo", measure([&] {
                view->EndCellEdit(kRow, kColCount, QStringLiteral("4"));
            }));
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

    using AfterImport = void (SheetExports::*)(CVes_TableViewBase*, const char*, Figures&);

    template <class Container>
    void importInto(const QString& into, const char* name, Figures& figures,
                    AfterImport after = &SheetExports::editsOnBuilt)
    {
        const QString list = bench::listFile(m_home, m_size);
        platform::Document* doc = nullptr;
        auto* container = openSheet<Container>(into, doc);
        CVes_TableViewBase* view = container ? container->sheetView(Container::kDetail) : nullptr;
        if (view && view->getTable()) {
            container->selectTab(Container::kDetail);
            bench::OpenList::settle();
            CVes_TableBase* sheet = view->getTable();
            const qsizetype before = sheet->lines().size();
            std::fprintf(stderr, "%d rows: %s\n", m_size.rows, name);
            figures.emplace_back(name, measure([&] {
                ModalAnswer choose([&](QWidget* window) {
                    auto* dialog = qobject_cast<QFileDialog*>(window);
                    if (!dialog)
                        return false;
                    // The file's path typed into the window's name box.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!name)
                        return false;
                    name->setText(list);
                    static_cast<QDialog*>(dialog)->accept();
                    return !dialog->isVisible();
                });
                container->OnCmdMsg(ID_IMPORT_SETUP, nullptr);
            }));
            std::fprintf(stderr, "  %lld rows imported\n", (long long)(sheet->lines().size() - before));
            if (before <= sheet->rowsPerPage())
                (this->*after)(view, name, figures);
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

    // On a sheet an import built (into an empty sheet): the import undone,
    // and done again.
    void undoRedoImport(CVes_TableViewBase* view, const char* name, Figures& figures)
    {
        bench::OpenList::settle();
        CVes_TableBase* sheet = view->getTable();
        const qsizetype imported = sheet->lines().size();
        std::string prefix(name);
        prefix += ", ";
        std::fprintf(stderr, "%d rows: %sundo and redo\n", m_size.rows, prefix.c_str());
        figures.emplace_back(prefix + "undo", measure([&] { view->OnUndo(); }));
        const qsizetype undone = sheet->lines().size();
        figures.emplace_back(prefix + "redo", measure([&] { view->OnRedo(); }));
        std::fprintf(stderr, "  %lld rows after the import, %lld after its undo, %lld after its redo\n",
                     (long long)imported, (long long)undone, (long long)sheet->lines().size());
    }

    // On a sheet an import built (into an empty sheet): the first count
    // typed on row 2 of the page shown, eight more, and the undo and redo of
    // the last. Both sheets have their count in column 5.
    void editsOnBuilt(CVes_TableViewBase* view, const char* name, Figures& figures)
    {
        constexpr int kColCount = 5;
        bench::OpenList::settle();
        const std::string prefix = std::string(name) + ", ";
        std::fprintf(stderr, "%d rows: %sedits\n", m_size.rows, prefix.c_str());
        figures.emplace_back(prefix + "first commit", measure([&] {
            view->EndCellEdit(2, kColCount, QStringLiteral("3"));
        }));
        std::vector<double> cpu;
        for (int i = 0; i < 8; ++i) {
            const double start = cpuMs();
            view->EndCellEdit(2, kColCount, QString::number(4 + i % 5));
            bench::OpenList::settle();
            cpu.push_back(cpuMs() - start);
        }
        std::sort(cpu.begin(), cpu.end());
        Figure series;
        series.cpu = cpu[cpu.size() / 2];
        series.longest = cpu.back();
        series.ran = true;
        figures.emplace_back(prefix + "commit (max / median cpu)", series);
        figures.emplace_back(prefix + "undo", measure([&] { view->OnUndo(); }));
        figures.emplace_back(prefix + "redo", measure([&] { view->OnRedo(); }));
        // The first count after a redo, after a turn to the last page, and
        // after an undo and a redo there.
        figures.emplace_back(prefix + "first commit after redo", measure([&] {
            view->EndCellEdit(2, kColCount, QStringLiteral("5"));
        }));
        view->OnEndPage();
        bench::OpenList::settle();
        figures.emplace_back(prefix + "first commit after a turn to the last page", measure([&] {
            view->EndCellEdit(1, kColCount, QStringLiteral("6"));
        }));
        figures.emplace_back(prefix + "undo on the last page", measure([&] { view->OnUndo(); }));
        figures.emplace_back(prefix + "first commit after undo", measure([&] {
            view->EndCellEdit(1, kColCount, QStringLiteral("7"));
        }));
        view->OnUndo();
        bench::OpenList::settle();
        figures.emplace_back(prefix + "redo on the last page", measure([&] { view->OnRedo(); }));
        figures.emplace_back(prefix + "first commit after redo on the last page", measure([&] {
            view->EndCellEdit(1, kColCount, QStringLiteral("8"));
        }));
        // A count typed into the first row of a page of empty rows added at
        // the end: a new bar taken from the bar above it.
        view->getTable()->addPage();
        bench::OpenList::settle();
        figures.emplace_back(prefix + "a bar typed into an empty row", measure([&] {
            view->EndCellEdit(1, kColCount, QStringLiteral("3"));
        }));
    }

    // Closing a processing sheet, and turning the pages of a quantity sheet.
    void sheets(Figures& figures)
    {
        processingClose(figures);
        quantityPages(figures);
    }

    // Opens a sheet file and waits until its detail sheet shows; `doc` gets
    // the document (null when the file was not opened).
    template <typename Container>
    Container* openSheet(const QString& path, platform::Document*& doc)
    {
        doc = m_program.app.docManager().OpenDocumentFile(path);
        auto* container = doc && !doc->views().empty() ? dynamic_cast<Container*>(doc->views().front())
                                                       : nullptr;
        runUntil([&] { return container && container->sheetView(Container::kDetail); });
        return container;
    }

    // Every page of a processing sheet, its summary and its tags, and of a
    // quantity sheet and its derived sheets; of the quantity sheet's only
    // when asked for.
    void pages(Figures& figures, bool quantityOnly = false)
    {
        if (!quantityOnly)
            pagesOf<CRODO_ProcessMainView>(processingFile(m_home, m_size), "processing",
                                           {CRODO_ProcessMainView::kDetail,
                                            CRODO_ProcessMainView::kList,
                                            CRODO_ProcessMainView::kTags},
                                           figures);
        pagesOf<CRODO_SLMainView>(quantityFile(m_home, m_size), "quantity",
                                  {CRODO_SLMainView::kDetail, CRODO_SLMainView::kSummary,
                                   CRODO_SLMainView::kJoints, CRODO_SLMainView::kSort},
                                  figures);
    }
    template <typename Container>
    void pagesOf(const QString& path, const char* kind, std::initializer_list<int> tabs,
                 Figures& figures)
    {
        platform::Document* doc = nullptr;
        auto* container = openSheet<Container>(path, doc);
        for (const int tab : container ? tabs : std::initializer_list<int>{}) {
            const std::string name = std::string(kind) + " tab " + std::to_string(tab);
            std::fprintf(stderr, "%d rows: pages: %s\n", m_size.rows, name.c_str());
            container->selectTab(tab);
            runUntil([&] { return container->getActiveSheetView() != nullptr; });
            bench::OpenList::settle();
            figures.emplace_back("pages: " + name,
                                 everyPage(container->sheetView(tab), name.c_str(), m_size.rows));
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

    // Closing a processing sheet with every row of the list.
    void processingClose(Figures& figures)
    {
        platform::Document* doc = nullptr;
        openSheet<CRODO_ProcessMainView>(processingFile(m_home, m_size), doc);
        bench::OpenList::settle();
        if (!doc)
            return;
        std::fprintf(stderr, "%d rows: close: processing sheet\n", m_size.rows);
        figures.emplace_back("close: processing sheet", measure([&] {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }, [&] {
            const auto open = m_program.app.docManager().documents();
            return std::find(open.begin(), open.end(), doc) == open.end();
        }));
        bench::OpenList::settle();
    }

    // Eight turns to the next page of a quantity sheet and back again, the
    // one that held the window longest.
    void quantityPages(Figures& figures)
    {
        platform::Document* doc = nullptr;
        auto* container = openSheet<CRODO_SLMainView>(quantityFile(m_home, m_size), doc);
        if (container) {
            container->selectTab(CRODO_SLMainView::kDetail);
            bench::OpenList::settle();
            CVes_TableViewBase* view = container->sheetView(CRODO_SLMainView::kDetail);
            std::fprintf(stderr, "%d rows: quantity page turns\n", m_size.rows);
            Figure worst;
            for (int turn = 0; turn < 8; ++turn) {
                const Figure f = measure([&] {
                    if (turn < 4)
                        view->OnNextPage();
                    else
                        view->OnPrvPage();
                });
                // Each turn: a page's first drawing lays out its shapes'
                // texts, a drawing again finds them laid out.
                std::fprintf(stderr,
                             "  to page %d: %.1f ms (%.1f ms processor) / %.1f ms; most processor "
                             "%.1f ms (%.1f ms)\n",
                             view->getTable()->getCurPage(), f.longest, f.longestCpu, f.cpu,
                             f.busiestCpu, f.busiest);
                const Figure busiest = worst;
                if (!worst.ran || f.longest > worst.longest)
                    worst = f;
                keepBusiest(worst, busiest);
                keepBusiest(worst, f);
            }
            figures.emplace_back("quantity page turn (worst)", worst);
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

    // Choosing the processing summary's tab builds it from the sheet.
    void summaryTab(Figures& figures)
    {
        platform::Document* doc = nullptr;
        auto* container = openSheet<CRODO_ProcessMainView>(processingFile(m_home, m_size), doc);
        if (container) {
            std::fprintf(stderr, "%d rows: tab: processing summary\n", m_size.rows);
            figures.emplace_back("tab: processing summary", measure([&] {
                container->selectTab(CRODO_ProcessMainView::kList);
            }));
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

private:
    template <class Container>
    void exportOf(const QString& path, int tab, const char* name, Figures& figures,
                  bool sheetItself = false)
    {
        platform::Document* doc = m_program.app.docManager().OpenDocumentFile(path);
        auto* container = doc && !doc->views().empty()
            ? dynamic_cast<Container*>(doc->views().front())
            : nullptr;
        runUntil([&] { return container && container->sheetView(tab); });
        if (container) {
            container->selectTab(tab);
            bench::OpenList::settle();
        }
        CVes_TableViewBase* view = container ? container->sheetView(tab) : nullptr;
        if (!view || !view->getTable()) {
            std::printf("%8d  %s: the sheet could not be opened\n", m_size.rows, path.toUtf8().constData());
        } else {
            std::fprintf(stderr, "%d rows: %s\n", m_size.rows, name);
            figures.emplace_back(name, measure([&] {
                if (sheetItself)
                    view->getTable()->exportExcel();
                else
                    container->OnCmdMsg(ID_EXPORT_EXCEL, nullptr);
            }));
        }
        if (doc) {
            doc->SetModifiedFlag(false);
            doc->OnFileClose();
        }
        bench::OpenList::settle();
    }

    bench::Program& m_program;
    QString m_home;
    ListSize m_size;
};

// 本目录下汇总 in the project tree over a folder of 50 bar lists that hold
// the rows of the size between them (50 lists of 1,000 rows for 50,000):
// the summary made whole, and the same cancelled at its progress window.
class FolderSummary {
public:
    static constexpr int kLists = 50;

    FolderSummary(bench::Program& program, const QString& home, const ListSize& size)
        : m_program(program), m_folder(home + QStringLiteral("folder%1").arg(size.rows)),
          m_size(size)
    {
    }

    void run(Figures& figures)
    {
        makeLists();
        CProjectTreeCtrl* tree = projectTree();
        if (!tree)
            return;
        tree->SetProjectFolder(m_folder);
        const auto opened = [&] { return !m_program.app.docManager().documents().empty(); };
        const auto written = [&] {
            const auto docs = m_program.app.docManager().documents();
            return !docs.empty() && !docs.front()->isWriting();
        };
        std::fprintf(stderr, "%d rows: folder summary\n", m_size.rows);
        tree->setCurrentTreeItem(tree->rootItem()->child(0));
        figures.emplace_back("folder summary", measure([&] { tree->OnSummariseFolder(); }, written));
        if (!opened())
            std::printf("%8d rows: the folder summary made no sheet\n", m_size.rows);
        closeAll();
        const QStringList summaries = summaryFiles();
        for (const QString& name : summaries)
            QFile::remove(m_folder + u'/' + name);

        // Cancelled as soon as the progress window has shown.
        std::fprintf(stderr, "%d rows: folder summary cancelled\n", m_size.rows);
        bool cancelled = false;
        ModalAnswer cancel([&](QWidget* modal) {
            auto* progress = qobject_cast<QProgressDialog*>(modal);
            if (!progress)
                return false;
            progress->cancel();
            cancelled = true;
            return true;
        });
        tree->setCurrentTreeItem(tree->rootItem()->child(0));
        figures.emplace_back("folder summary cancelled",
                             measure([&] { tree->OnSummariseFolder(); }));
        if (!cancelled)
            std::printf("%8d rows: the folder summary ended before its progress window was cancelled\n",
                        m_size.rows);
        else if (opened() || !summaryFiles().isEmpty())
            std::printf("%8d rows: the cancelled folder summary left a sheet behind\n",
                        m_size.rows);
        closeAll();
    }

private:
    // The lists, each of an equal share of the rows, made on first use.
    void makeLists()
    {
        QDir().mkpath(m_folder);
        const int elements = std::max(1, m_size.elements / kLists);
        for (int i = 1; i <= kLists; ++i) {
            const QString path = m_folder + QStringLiteral("/KL%1.pld").arg(i);
            if (QFile::exists(path))
                continue;
            CVes_SetupTable list;
            test::fillGeneratedList(list, elements, 50);
            list.SaveFile(path);
        }
    }
    QStringList summaryFiles() const
    {
        return QDir(m_folder).entryList({QStringLiteral("*.ylb")}, QDir::Files);
    }
    CProjectTreeCtrl* projectTree() const
    {
        auto* pane = dynamic_cast<CProjectPaneWnd*>(
            m_program.app.mainFrame()->projectPaneWindow());
        return pane ? &pane->tree() : nullptr;
    }
    void closeAll()
    {
        for (platform::Document* doc : m_program.app.docManager().documents())
            doc->SetModifiedFlag(false);
        m_program.app.docManager().CloseAllDocuments();
        bench::OpenList::settle();
    }

    bench::Program& m_program;
    QString m_folder;
    ListSize m_size;
};

void print(const std::vector<std::pair<int, Figures>>& runs)
{
    std::vector<std::string> actions;
    for (const auto& [rows, figures] : runs)
        for (const auto& [name, f] : figures)
            if (std::find(actions.begin(), actions.end(), name) == actions.end())
                actions.push_back(name);
    std::printf("\nthe user-interface thread, each action: longest stretch (its processor time, "
                "its wait for a processor) / processor time (ms), @ the machine's load;\n"
                "then the stretch of most processor time: that time (the stretch, its wait)\n");
    std::printf("%-26s", "action");
    for (const auto& [rows, figures] : runs)
        std::printf(" %41d %27s", rows, "most processor");
    std::printf("  %s\n", "growth 10k-50k");
    for (const std::string& name : actions) {
        std::printf("%-26s", name.c_str());
        std::map<int, double> cpu;
        for (const auto& [rows, figures] : runs) {
            const auto f = std::find_if(figures.begin(), figures.end(),
                                        [&](const auto& entry) { return entry.first == name; });
            if (f == figures.end() || !f->second.ran) {
                std::printf(" %41s %27s", "-", "");
                continue;
            }
            if (f->second.longestCpu >= 0)
                std::printf(" %8.1f (%7.1f,%7.1f) /%7.1f @%5.2f", f->second.longest, f->second.longestCpu,
                            f->second.longestQueued, f->second.cpu, f->second.load);
            else
                std::printf(" %8.1f %17s /%7.1f %6s", f->second.longest, "", f->second.cpu, "");
            if (f->second.busiestCpu >= 0)
                std::printf(" %7.1f (%8.1f,%7.1f)", f->second.busiestCpu, f->second.busiest,
                            f->second.busiestQueued);
            else
                std::printf(" %27s", "");
            cpu[rows] = f->second.cpu;
        }
        if (cpu.count(10000) && cpu.count(50000) && cpu[10000] > 0)
            std::printf("  n^%.2f", std::log(cpu[50000] / cpu[10000]) / std::log(5.0));
        std::printf("\n");
    }
}

} // namespace

constexpr const char* kUsage =
    "bench_wholeprogram [1000|10000|50000|200000]... [--only ACTION,...]\n"
    "  Drives the program offscreen over a generated bar list of each size (1,000,\n"
    "  10,000 and 50,000 without a size) and prints, for every action, the window\n"
    "  thread's longest stretch without handling events, its processor time and\n"
    "  its wait for a processor in that stretch, its processor time over the\n"
    "  action and the machine's load as it ended; then the stretch of most\n"
    "  processor time: that time, the stretch's length and its wait for a\n"
    "  processor; \"memory\" the resident memory\n"
    "  as every derived sheet is opened. ACTION: memory, commit, tabs, cutting,\n"
    "  sort, find all, replace all, data check, lock all, delete row, preview,\n"
    "  export, save, undo to saved, number all, paste undo, undo, paste,\n"
    "  exports, import, import again, sheets, sheet edits, folder; and pages (every page of every sheet,\n"
    "  run only when named; \"quantity pages\" those of the quantity sheet only).\n"
    "  The whole table: taskset -c 0-5 bench_wholeprogram 50000 200000\n";

int main(int argc, char** argv)
{
    // As the program starts.
    platform::setUpAllocator();
    QTemporaryDir folder;
    bench::useOwnDataFolder(folder);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Rodo"));
    QApplication::setApplicationName(QStringLiteral("Rodo"));
    std::vector<int> sizes;
    QStringList only;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--help")) {
            std::printf("%s", kUsage);
            return 0;
        }
        if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(u',');
        else
            sizes.push_back(args[i].toInt());
    }
    if (sizes.empty())
        sizes = {1000, 10000, 50000};

    const QString home = qEnvironmentVariable("RODO_HOME");
    const QString exports = home + QStringLiteral("exports");
    QDir().mkpath(exports);
    BenchHost host(exports);
    platform::setHost(&host);
    // As the program does: the tables ask for their dialogs (the cutting
    // size) through the host services.
    serveTableDialogs();
    // As the program does: saves write the file on a worker.
    platform::Document::setWritesInBackground(true);
    StretchProbe probe;
    g_probe = &probe;
    std::vector<std::pair<int, Figures>> runs;
    {
        bench::Program program;
        // A window as large as a detailer's screen gives it.
        program.app.mainFrame()->resize(1920, 1040);
        bench::OpenList::settle();
        // The first list a process opens loads what every later one finds
        // loaded.
        Session(program, home, kSizes[0], {QStringLiteral("warm-up")}).run();
        for (const int rows : sizes) {
            const auto size = std::find_if(std::begin(kAllSizes), std::end(kAllSizes),
                                           [rows](const ListSize& s) { return s.rows == rows; });
            if (size == std::end(kAllSizes))
                continue;
            runs.emplace_back(rows, Session(program, home, *size, only).run());
            if (only.isEmpty() || only.contains(QStringLiteral("exports")))
                SheetExports(program, home, *size).run(runs.back().second);
            if (only.isEmpty() || only.contains(QStringLiteral("import")))
                SheetExports(program, home, *size).imports(runs.back().second);
            if (only.isEmpty() || only.contains(QStringLiteral("sheets")))
                SheetExports(program, home, *size).sheets(runs.back().second);
            if (only.isEmpty() || only.contains(QStringLiteral("import again")))
                SheetExports(program, home, *size).importRedo(runs.back().second);
            if (only.isEmpty() || only.contains(QStringLiteral("sheet edits")))
                SheetExports(program, home, *size).firstEdits(runs.back().second);
            if (only.contains(QStringLiteral("pages")))
                SheetExports(program, home, *size).pages(runs.back().second);
            else if (only.contains(QStringLiteral("quantity pages")))
                SheetExports(program, home, *size).pages(runs.back().second, true);
            if (only.isEmpty() || only.contains(QStringLiteral("folder")))
                FolderSummary(program, home, *size).run(runs.back().second);
            print(runs);
            std::fflush(stdout);
        }
    }
    platform::setHost(nullptr);
    return 0;
}
