// The quantity sheet's amounts of one bar and its imports of bar lists.

#include "tables/quantity/sltable.h"

#include "platform/hostservices.h"
#include "tables/framework/importplace.h"
#include "tables/framework/tablehelpers.h"
#include "tables/quantity/barlistimport.h"
#include "tables/quantity/barlistsources.h"
#include "tables/shared/sumhelpers.h"

#include <QDir>

// Works out one bar's length, count and joint factor for the given pieces through the shared sum
// helper, under this sheet's rules, and hands them back through the references.
void CVes_SLTable::singleSteelAmount(CVes_BarCore* bar, int pieces, double& length,
                                     std::int64_t& count, std::int64_t& jointFactor)
{
    barsum::singleSteelAmount(bar, pieces, m_rules, length, count, jointFactor);
}

bool CVes_SLTable::importSetUpArray(const QStringList& paths)
{
    // Without element types the reader gets an empty list, so no read list is given a type heading
    // by this overload.
    return importSetUpArray(paths, {});
}

bool CVes_SLTable::importSetUpArray(const QStringList& paths, const QStringList& elementTypes)
{
    BarListImport lists(paths, elementTypes);
    // Reading can fail or stop behind its progress window; then takeBarLists is never reached, the
    // sheet's rows stay as they were and the call answers false.
    if (!lists.readWithProgress())
        return false;
    takeBarLists(lists);
    return true;
}

void CVes_SLTable::takeBarLists(BarListImport& lists)
{
    // Rows read this way are planned from cursor 0, not from the selection as importFolder's rows
    // are.
    placeRows(0, lists.take());
}

QList<CVes_SLTableLine*> CVes_SLTable::underElementType(const QString& type,
                                                        QList<CVes_SLTableLine*> rows)
{
    // An empty list or an empty type returns the rows as they came, so no heading stands over
    // nothing or names no type.
    if (rows.isEmpty() || type.isEmpty())
        return rows;
    // The new heading belongs to the returned list from here; setNull(0) makes it a row with
    // content for the page fill and the export.
    auto* heading = new CVes_SLTableLine(CVes_SLTableLine::kEleTypeRow);
    heading->setEleType(type);
    heading->setNull(0);
    rows.prepend(heading);
    return rows;
}

int CVes_SLTable::importFolder(const QString& folder)
{
    const BarListSources sources = barListSourcesOf(folder);
    // With no bar list in the folder the user is told, nothing is read and the answer is zero
    // files.
    if (sources.paths.isEmpty()) {
        platform::showMessage(QStringLiteral("文件夹“%1”及其子文件夹中没有钢筋配料单，未导入任何钢筋。")
                                  .arg(QDir::toNativeSeparators(folder)),
                              platform::MessageIcon::Information);
        return 0;
    }
    BarListImport lists(sources.paths, sources.elementTypes);
    if (!lists.readWithProgress())
        return 0;
    const TableLineList rows = lists.take();
    QList<CVes_SLTableLine*> lines;
    lines.reserve(rows.size());
    for (CVes_TableBaseLine* row : rows)
        lines.append(static_cast<CVes_SLTableLine*>(row));
    if (!confirmImport(lines)) {
        // The user declined: nothing else took the read rows, so they are freed here before the
        // sheet's range text is touched.
        qDeleteAll(rows);
        return 0;
    }
    // The range names what the sheet now sums, as a summary of the folder
    // made in the project tree does.
    m_texts[kScopeText].m_formula = sources.scope;
    import(lines);
    // Answers how many files were read, once their rows are in the sheet.
    return int(sources.paths.size());
}

void CVes_SLTable::importSetUp(const QString& folder)
{
    QStringList paths;
    collectPldFiles(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'),
                    QStringLiteral("*.*"), paths);
    importSetUpArray(paths);
}

void CVes_SLTable::importSL(const QString& folder)
{
    importSetUp(folder);
}
