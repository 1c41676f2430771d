// Opening a quantity sheet and its sorted sheet in a window of a 1366×768
// screen: the view fits the zoom at which every value of the page reads,
// drawing the page at trial zooms. For each sheet, in mm, cm and m, it prints
// the zoom chosen and what the user-interface thread spent: the longest
// stretch it went without handling events (a 2 ms timer of that thread
// probes it, and the events the loop hands out end a stretch), the thread's
// processor time and its wait for a processor in that stretch, and its
// processor time over the whole of it; for the window's first painting, and
// for a resize of the window to another size (fitted anew). The first sheet
// opened is the first search in the process, as it is in the program. Then
// the search alone (no window), best of a few rounds.
//
//   bench_openingzoom [--rounds N] [--in-painting]
//
// The view searches as the program's windows do, behind the progress
// window; --in-painting has it search within the painting that needs it.

#include "bench/benchsupport.h"
#include "bench/stretchprobe.h"
#include "platform/recordingdc.h"
#include "platform/ui/qthostservices.h"
#include "tables/framework/tablehelpers.h"
#include "tables/framework/template.h"
#include "tables/framework/ui/tableview.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sltableline.h"
#include "tables/quantity/sortbarsheet.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/setuptableline.h"
#include "tests/support/generatedbarlist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

double wallMs() { return bench::nowMs(bench::Clock::Wall); }
double cpuMs() { return bench::nowMs(bench::Clock::ThisThread); }

using bench::StretchProbe;

// Runs the events until the thread has had next to nothing to do for a
// while: what the window left to later turns of the loop is the action's.
void settle()
{
    // The probe's own ticks cost the thread a little on a loaded machine.
    constexpr double kWindowMs = 60;
    constexpr double kQuietCpuMs = 2.5;
    constexpr double kLimitMs = 60000;
    const double start = wallMs();
    double window = wallMs();
    double cpu = cpuMs();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (wallMs() - window < kWindowMs)
            continue;
        if (cpuMs() - cpu < kQuietCpuMs || wallMs() - start > kLimitMs)
            break;
        window = wallMs();
        cpu = cpuMs();
    }
}

void measure(StretchProbe& probe, const char* what, const CVes_TableBase& table,
             const std::function<void()>& action)
{
    const double cpu = cpuMs();
    probe.start();
    action();
    settle();
    probe.stop();
    std::printf("  %-22s zoom %5.0f %%   longest %7.1f ms: processor %7.1f, wait %6.1f   "
                "processor over it %7.1f   load %5.2f   most processor %7.1f ms in %7.1f, "
                "wait %6.1f\n",
                what, table.getScale() * 100, probe.longest(), probe.longestCpu(),
                probe.longestQueued(), cpuMs() - cpu, bench::loadAverage(), probe.busiestCpu(),
                probe.busiest(), probe.busiestQueued());
    std::fflush(stdout);
}

// The quantity sheet of the generated list, its shapes and cut lengths in
// `unit`; with `graded`, every other bar graded in five groups on its first
// dimension (the long value texts "2000～3000 △250").
std::unique_ptr<CVes_SLTable> quantitySheet(int unit, bool graded)
{
    CVes_SetupTable list;
    test::fillGeneratedList(list, 40, 50);
    int n = 0;
    for (CVes_TableBaseLine* base : list.lines()) {
        auto* line = static_cast<CVes_SetupTableLine*>(base);
        if (!graded || line->isNull() || line->getType() != CVes_SetupTableLine::kSteelLine)
            continue;
        CVes_Steel& bar = line->m_steel;
        if (++n % 2 || bar.getVarArray().empty())
            continue;
        const QString first = bar.getVarArray()[0]->m_text;
        bar.setMultiVal(1);
        bar.setMultiGroup(5);
        bar.setVarValue(first, 2000.0);
        bar.setVarValueE(first, 3000.0);
    }
    list.refreshCurPage();
    auto sheet = std::make_unique<CVes_SLTable>();
    sheet->m_units[CVes_SLTable::kColShape] = unit;
    sheet->m_units[CVes_SLTable::kColCutLength] = unit;
    auto* type = new CVes_SLTableLine(CVes_SLTableLine::kEleTypeRow);
    type->setNull(0);
    type->setEleType(QStringLiteral("框架梁"));
    QList<CVes_SLTableLine*> rows{type};
    rows += list.transformSL(0);
    sheet->import(rows);
    sheet->firstPage();
    return sheet;
}

// The sheet shown in a window whose client area is that of a 1366×768
// screen's sheet window, then that window made smaller.
void openAndResize(StretchProbe& probe, const char* name, CVes_TableBase& table, bool behind)
{
    std::printf("%s, page %d of %d\n", name, table.getCurPage(), table.getPages());
    CVes_TableViewBase view;
    view.setFitsBehindProgress(behind);
    view.setTable(&table);
    const QSize client(1160, 625);
    view.resize(client + QSize(2, 2));
    measure(probe, "open (first painting)", table, [&] {
        view.show();
        view.resize(view.size() - view.viewport()->size() + client);
    });
    measure(probe, "resize to 1000x560", table,
            [&] { view.resize(view.size() - view.viewport()->size() + QSize(1000, 560)); });
    measure(probe, "next page", table, [&] { view.OnNextPage(); });
    view.hide();
    QCoreApplication::processEvents();
}

// The search alone, as the view makes it for that client area.
void searchAlone(CVes_TableBase& table, int rounds)
{
    platform::RecordingDc dc;
    setTableMapping(&dc, 1);
    platform::Rect client(0, 0, 1160, 625);
    platform::Rect scrolled(0, 0, 1160 - 17, 625 - 17);
    dc.DPtoLP(&client);
    dc.DPtoLP(&scrolled);
    const auto search = [&] {
        table.m_zoomFitted = {};
        CVes_TableViewBase::fitZoomToPage(table, client, scrolled);
    };
    const double best = bench::bestMs(search, rounds, bench::Clock::ThisThread);
    std::printf("  search alone            zoom %5.0f %%   best of %d: processor %7.1f ms   load %5.2f\n",
                table.getScale() * 100, rounds, best, bench::loadAverage());
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::useOwnDataFolder(home);
    QApplication app(argc, argv);
    int rounds = 3;
    const QStringList args = QCoreApplication::arguments();
    // As the program's windows search: behind the progress window, unless
    // asked to search within the painting.
    const bool behind = !args.contains(QStringLiteral("--in-painting"));
    platform::QtHostServices qt;
    platform::setHost(&qt);
    std::printf("the zoom searched %s\n", behind ? "behind the progress window" : "within the painting");
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds")); at > 0 && at + 1 < args.size())
        rounds = args[at + 1].toInt();

    StretchProbe probe;
    struct Case {
        const char* name;
        int unit;
        bool graded;
    };
    for (const Case u : {Case{"mm, graded", CVes_Template::kMillimetre, true},
                         Case{"mm", CVes_Template::kMillimetre, false},
                         Case{"cm, graded", CVes_Template::kCentimetre, true},
                         Case{"m, graded", CVes_Template::kMetre, true}}) {
        std::unique_ptr<CVes_SLTable> sheet = quantitySheet(u.unit, u.graded);
        std::unique_ptr<CVes_SortBarSheet> sorted(sheet->SortSteel(nullptr));
        sorted->firstPage();
        openAndResize(probe, qPrintable(QStringLiteral("quantity sheet, %1").arg(QLatin1String(u.name))),
                      *sheet, behind);
        openAndResize(probe, qPrintable(QStringLiteral("sorted sheet, %1").arg(QLatin1String(u.name))),
                      *sorted, behind);
        sheet->firstPage();
        searchAlone(*sheet, rounds);
        sorted->firstPage();
        searchAlone(*sorted, rounds);
    }
    platform::setHost(nullptr);
    return 0;
}
