// Painting pages full of crowded shapes in the sheet view at the zoom a sheet
// opens with: every default shape with all its dimensions graded, on every
// sheet that draws shapes, the sheet opened (its first page shown at the zoom
// fitted to it), each page painted the first time it is shown (the texts of
// each shape laid out anew, the zoom raised where they lack room) and painted
// again (a window repainted).

#include "bench/benchsupport.h"
#include "core/model/modelrecordlib.h"
#include "tables/framework/ui/tableview.h"
#include "tables/processing/liaopaitable.h"
#include "tables/processing/processlisttable.h"
#include "tables/processing/processtable.h"
#include "tables/quantity/sltable.h"
#include "tables/quantity/sltableline.h"
#include "tables/quantity/sortbarsheet.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <memory>
#include <utility>
#include <cstdio>
#include <vector>

namespace {

// Every shape of the system library, its dimensions graded from their
// default by 200 over 5 groups, a bar a shape, under element headings.
void fillGradedShapes(CVes_SetupTable& table, int rounds)
{
    CVes_ModelRecordMainLib lib;
    lib.loadLib(QString(), 1);
    int number = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& sub : lib.getSyslibArray()) {
            auto* element = new CVes_SetupTableLine(int(CVes_SetupTableLine::kElementLine));
            element->setNull(0);
            element->setElement(QStringLiteral("KL%1").arg(++number));
            element->setEleNum(1);
            table.appendLine(element);
            for (const auto& record : sub->getModelArray()) {
                CVes_Steel bar;
                bar.setRecordId(record->m_id);
                bar.setDN(16);
                bar.grade = 3;
                bar.setMultiVal(1);
                bar.setMultiGroup(5);
                for (const auto& v : record->m_arrVar) {
                    if (v->m_type != CVes_Variable::kGiven || v->m_unit != CVes_Variable::kPlain)
                        continue;
                    // Each round its own values: no page repeats another.
                    const double value = std::round(v->m_value) + 10 * round;
                    bar.setVarValue(v->m_text, value);
                    bar.setVarValueE(v->m_text, value + (value > 400 ? -200 : 200));
                }
                bar.count = 2;
                bar.number = QString::number(++number);
                table.Add(bar);
            }
        }
    }
}

double nowMs()
{
    return bench::nowMs(bench::Clock::ThisThread);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    bench::useOwnDataFolder(home);
    QApplication app(argc, argv);

    CVes_SetupTable list;
    fillGradedShapes(list, 3);
    list.firstPage();

    // The sheets made from the list, as the program makes them.
    std::vector<std::pair<const char*, std::unique_ptr<CVes_TableBase>>> made;
    const auto keep = [&made](const char* name, CVes_TableBase* table) { made.emplace_back(name, table); };
    keep("sorted", list.SortSteel(nullptr, 0));
    keep("tags", list.toLiaoPaiTable(nullptr));
    auto process = std::make_unique<CVes_ProcessTable>();
    process->import(list.transformProcess());
    keep("processing summary", process->toListSheet(nullptr));
    made.emplace_back("processing", std::move(process));
    auto quantity = std::make_unique<CVes_SLTable>();
    auto* type = new CVes_SLTableLine(CVes_SLTableLine::kEleTypeRow);
    type->setNull(0);
    type->setEleType(QStringLiteral("框架梁"));
    QList<CVes_SLTableLine*> rows{type};
    rows += list.transformSL(0);
    quantity->import(rows);
    made.emplace_back("quantity", std::move(quantity));

    std::printf("every shape graded in all its dimensions: processor time a page (ms)\n");
    std::printf("%-20s %6s  %7s  %7s  %-30s  %-30s\n", "sheet", "pages", "opening", "zoom",
                "first painting: mean / longest", "painted again: mean / longest");
    const auto measure = [](const char* name, CVes_TableBase& table) {
        table.firstPage();
        CVes_TableViewBase view;
        // The view a sheet opens in on a 1366 × 768 screen: its first page
        // shown at the zoom fitted to it.
        view.resize(1160, 625);
        view.setTable(&table);
        const double opening = nowMs();
        view.show();
        QApplication::processEvents();
        const double opened = nowMs() - opening;
        const double openedAt = table.getScale();
        QWidget* window = view.viewport();
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        const int pages = table.getPages();
        std::vector<double> first;
        std::vector<double> again;
        for (int page = 1; page <= pages; ++page) {
            table.setPageTo(page, 1);
            double start = nowMs();
            window->render(&image);
            first.push_back(nowMs() - start);
            start = nowMs();
            window->render(&image);
            again.push_back(nowMs() - start);
        }
        const auto meanAndLongest = [](const std::vector<double>& ms) {
            double sum = 0;
            for (const double m : ms)
                sum += m;
            return QStringLiteral("%1 / %2")
                .arg(sum / double(std::max<std::size_t>(ms.size(), 1)), 7, 'f', 1)
                .arg(ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), 7, 'f', 1);
        };
        std::printf("%-20s %6d  %7.1f  %6.0f%%  %-30s  %-30s\n", name, pages, opened,
                    openedAt * 100, qPrintable(meanAndLongest(first)),
                    qPrintable(meanAndLongest(again)));
    };
    measure("bar list", list);
    for (auto& [name, table] : made)
        measure(name, *table);
    return 0;
}
