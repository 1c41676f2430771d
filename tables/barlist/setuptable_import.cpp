// Taking over the bar lists of a folder, and merging the remark cells of
// consecutive bar rows into one.

#include "tables/barlist/setuptable.h"

#include "platform/archive.h"
#include "platform/hostservices.h"
#include "tables/framework/tablehelpers.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

using Line = CVes_SetupTableLine;

const QString kNotContinuous = QStringLiteral("请选择连续的钢筋行进行合并！");
const QString kNotBarRows = QStringLiteral("选择的表格行有非钢筋行，不能进行备注合并！");

// Takes the rows out of the list, which no longer owns them.
TableLineList takeLines(CVes_SetupTable& list)
{
    // The rows are copied out before the list forgets them. Its pages, selection and the summary
    // rules' remembered elements are cleared too, so nothing left in the list still points at the
    // taken rows.
    TableLineList rows = list.m_lines;
    list.m_lines.clear();
    list.m_pageLines.clear();
    list.clearSelect();
    list.getHuizongRules().forgetElements();
    return rows;
}

} // namespace

std::unique_ptr<CVes_SetupTable> CVes_SetupTable::readBarListFile(const QString& path,
                                                                  bool* newer) const
{
    // The flag is optional. It is reset first, so a caller sees true only when a schema error
    // reports a file saved by a newer version.
    if (newer)
        *newer = false;
    std::unique_ptr<CVes_TableBase> empty = createEmpty();
    std::unique_ptr<CVes_SetupTable> list(static_cast<CVes_SetupTable*>(empty.release()));
    // Each failure gives null: OpenFile returning false, a schema error or an archive error. Other
    // exceptions pass on to the caller.
    try {
        if (list->OpenFile(path))
            return list;
    } catch (const platform::SchemaError& e) {
        if (newer)
            *newer = e.isNewer();
    } catch (const platform::ArchiveError&) {
    }
    return nullptr;
}

int CVes_SetupTable::importFromFile(const QString& folder)
{
    QStringList files;
    collectPldFiles(folder, QStringLiteral("*.*"), files);
    if (files.isEmpty())
        return 0;

    platform::WaitCursor wait;
    TableLineList gathered;
    QStringList unreadable;
    int imported = 0;
    for (const QString& path : std::as_const(files)) {
        std::unique_ptr<CVes_SetupTable> list = readBarListFile(path);
        if (!list) {
            // An unreadable file does not stop the import. Its path is collected for one warning
            // after the loop.
            unreadable << QDir::toNativeSeparators(path);
            continue;
        }
        // Lists in every unit join: lengths are lengths.
        // The file found last comes first, each file's rows in their order.
        gathered = takeLines(*list) + gathered;
        ++imported;
    }
    if (!unreadable.isEmpty()) {
        platform::showMessage(QStringLiteral("以下文件已损坏或由更新的版本保存，未能导入：\n")
                                  + unreadable.join(u'\n'),
                              platform::MessageIcon::Warning);
    }
    // If no file gave any rows, the list is left as it was and no undo step is added. The count
    // returned can still be above zero.
    if (gathered.isEmpty())
        return imported;

    // The imported rows go before the list's own rows. For files A then B and existing rows L, the
    // result is B's rows, A's rows, then L.
    m_lines = gathered + m_lines;
    // The selection holds row indices, and prepending rows has shifted them.
    clearSelect();
    if (m_curPage > 0)
        setPageTo(m_curPage, 1);
    markEdited();
    AddUndo();
    return imported;
}

void CVes_SetupTable::MergeRemark()
{
    if (!isContinueSelect()) {
        platform::showMessage(kNotContinuous);
        return;
    }
    std::vector<Line*> rows;
    // A single non-bar row aborts the merge before any row is marked, so the merge is all or
    // nothing.
    for (int n : std::as_const(m_select)) {
        auto* line = static_cast<Line*>(getLine(n));
        if (!line || line->getType() != Line::kSteelLine) {
            platform::showMessage(kNotBarRows);
            return;
        }
        rows.push_back(line);
    }
    bool changed = false;
    // The first selected row starts the merged cell and each later row continues it. Three rows
    // become first, next, next.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int mark = i == 0 ? Line::kRemarkMergeFirst : Line::kRemarkMergeNext;
        // Merging an already merged run changes nothing and adds no undo step.
        changed |= rows[i]->getRemarkMerge() != mark;
        rows[i]->setRemarkMerge(mark);
    }
    if (changed) {
        markEdited();
        AddUndo();
    }
}

void CVes_SetupTable::unMergeRemark()
{
    bool changed = false;
    // Unlike merging, this needs no contiguous selection. Rows that are not bar rows, or are not
    // merged, are skipped.
    for (int n : std::as_const(m_select)) {
        auto* line = static_cast<Line*>(getLine(n));
        if (!line || line->getType() != Line::kSteelLine
            || line->getRemarkMerge() == Line::kRemarkNotMerged)
            continue;
        line->setRemarkMerge(Line::kRemarkNotMerged);
        changed = true;
    }
    if (changed) {
        markEdited();
        AddUndo();
    }
}
