/*
 * Reads each path's bar list with the reader the bar list lends, one optional per path, then hands
 * the rows over grouped by element type. readWithProgress runs read on the progress window's
 * worker thread, and take moves the rows out, so clear (run by read, take and the destructor)
 * deletes only rows still held.
 */
#include "tables/quantity/barlistimport.h"

#include "tables/quantity/sltable.h"
#include "tables/quantity/sltableline.h"

#include <QHash>

BarListImport::BarListImport(QStringList paths, QStringList elementTypes)
    : m_paths(std::move(paths)), m_types(std::move(elementTypes))
{
}

BarListImport::~BarListImport()
{
    clear();
}

void BarListImport::clear()
{
    for (std::optional<BarListRows>& list : m_lists) {
        if (list)
            qDeleteAll(list->rows);
    }
    m_lists.clear();
}

bool BarListImport::readWithProgress(const platform::UiSlices& give)
{
    // With no paths the window is skipped, but the `give` slices still run here until one answers
    // done.
    if (m_paths.isEmpty()) {
        while (give && !give()) {
        }
        return true;
    }
    platform::ProgressJob job;
    job.work = [this](const std::atomic<bool>& cancel, const platform::WorkProgress& progress) {
        return read(cancel, progress);
    };
    job.give = give;
    return platform::runWithProgress(QStringLiteral("正在读取钢筋配料单……"), true, job);
}

bool BarListImport::read(const std::atomic<bool>& cancel, const platform::WorkProgress& progress)
{
    clear();
    const BarListReader reader = barListReader();
    const int total = int(m_paths.size());
    m_lists.reserve(std::size_t(total));
    for (int i = 0; i < total; ++i) {
        progress(i, total);
        // A cancel is checked before each file and drops every list read so far.
        if (cancel) {
            clear();
            return false;
        }
        m_lists.push_back(reader ? reader(m_paths[i]) : std::nullopt);
    }
    progress(total, total);
    return true;
}

TableLineList BarListImport::take()
{
    QList<CVes_SLTableLine*> untyped;
    QStringList types;
    QHash<QString, QList<CVes_SLTableLine*>> typed;
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        std::optional<BarListRows>& list = m_lists[i];
        if (!list)
            continue;
        // A path beyond the end of m_types gets an empty type and counts as untyped.
        const QString type = m_types.value(qsizetype(i)).trimmed();
        if (type.isEmpty()) {
            untyped += std::exchange(list->rows, {});
            continue;
        }
        // QHash keeps no order, so `types` records the order in which types are first met.
        if (!typed.contains(type))
            types << type;
        typed[type] += std::exchange(list->rows, {});
    }
    clear();

    TableLineList rows;
    for (CVes_SLTableLine* row : std::as_const(untyped))
        rows.append(row);
    for (const QString& type : std::as_const(types)) {
        for (CVes_SLTableLine* row : CVes_SLTable::underElementType(type, typed.value(type)))
            rows.append(row);
    }
    return rows;
}
