// A count typed on a processing sheet an import built: the tags come out
// as numbering every row gives them, edit after edit, undone and redone;
// and the rows a typed count numbers do not grow with the sheet. A new
// bar's free number there: after every kind of edit it is the number a
// pass over every row finds, and finding it reads the rows that changed,
// not the sheet.

#include "tables/framework/tablehelpers.h"
#include "tables/framework/undoinparts.h"
#include "tests/support/recordinghost.h"
#include "tests/tables/processing/processing_support.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <string>
#include <vector>

namespace {

using test::EditLine;

// A list of `bars` bar rows under element headings, ten to an element:
// bars with no length of their own, so that a count of 0 leaves a bar
// without a tag number.
TableLineList listRows(int bars)
{
    TableLineList rows;
    rows.append(test::headingRow(EditLine::kProjectRow, QStringLiteral("XX")));
    rows.append(test::headingRow(EditLine::kStoryRow, QStringLiteral("一层")));
    for (int i = 0; i < bars; ++i) {
        if (i % 10 == 0)
            rows.append(test::headingRow(EditLine::kEleRow, QStringLiteral("KZ%1").arg(i / 10 + 1)));
        rows.append(test::barRow(
            test::processBar(std::to_string(i % 10 + 1).c_str(), 3, 12.0f + 2 * (i % 7), 2 + i % 3, 0.0f)));
    }
    return rows;
}

// An empty sheet, shown at its first page, with the list imported.
void importInto(CVes_ProcessTable& sheet, int bars)
{
    sheet.firstPage();
    const TableLineList rows = listRows(bars);
    sheet.import(rows);
}

// Each row as the numbering leaves it: its kind, its count, and its tags
// (number, count, groups) and printed rows.
std::vector<std::string> numbering(const CVes_TableBase& sheet)
{
    std::vector<std::string> texts;
    for (CVes_TableBaseLine* row : sheet.lines()) {
        auto* line = EditLine::of(row);
        if (!line) {
            texts.push_back("?");
            continue;
        }
        const CVes_ProcessSteel& bar = *line->getProcessSteel();
        std::string text = test::rowText(row) + " rows " + std::to_string(line->getRows());
        for (const CVes_LiaoPai& tag : bar.tags)
            text += " [" + std::to_string(tag.mark) + " " + std::to_string(tag.count) + " "
                + std::to_string(tag.auxB) + "]";
        texts.push_back(text);
    }
    return texts;
}

// The sheet's rows numbered by a pass over every row, in a sheet of copies.
std::vector<std::string> numberedWhole(const CVes_ProcessTable& sheet)
{
    CVes_ProcessTable whole;
    whole.copy(&sheet);
    whole.regenData();
    return numbering(whole);
}

// The first bar row of the page shown, from the top or from the bottom.
int barOnPage(CVes_ProcessTable& sheet, bool last)
{
    const int rows = int(sheet.pageLines().size());
    for (int k = 0; k < rows; ++k) {
        const int r = last ? rows - k : k + 1;
        auto* line = EditLine::of(sheet.getLine(r));
        if (line && line->getType() == EditLine::kSteelRow && !line->getProcessSteel()->isNull())
            return r;
    }
    return 0;
}

// A cell typed as the view commits it: the cell, then the step.
void typeCell(CVes_ProcessTable& sheet, int row, int column, const QString& text)
{
    ASSERT_EQ(sheet.commitCell(row, column, text), 1);
    sheet.AddUndo();
    sheet.setModified(1);
}

// A count typed as the view commits it.
void typeCount(CVes_ProcessTable& sheet, int row, const char* count)
{
    typeCell(sheet, row, CVes_ProcessTable::kColCount, QString::fromLatin1(count));
}

// The first bar of page `page` deleted, as the view does it (one undo step;
// the tags are numbered again at the next count).
void deleteBar(CVes_ProcessTable& sheet, int page)
{
    sheet.setPageTo(page, 1);
    sheet.clearSelect();
    sheet.AddSelect(barOnPage(sheet, false), 0);
    sheet.DeleteRow();
}

// The sheet read back from what it writes, shown at its first page.
void readBack(CVes_ProcessTable& sheet)
{
    platform::Archive out;
    sheet.Serialize(out);
    platform::Archive in(out.data());
    sheet.Serialize(in);
    sheet.firstPage();
}

// The sheet opened from what it writes as its document opens a file: read
// into a sheet of its own, then taken over, shown at its first page.
void openedFromFile(CVes_ProcessTable& sheet)
{
    platform::Archive out;
    sheet.Serialize(out);
    platform::Archive in(out.data());
    std::unique_ptr<CVes_TableBase> fresh = sheet.createEmpty();
    fresh->Serialize(in);
    fresh->clearEveryEditMark();
    sheet.takeOver(*fresh);
    sheet.firstPage();
}

struct Step {
    const char* name;
    std::function<void(CVes_ProcessTable&)> act;
    bool typed;     // a count typed, not a step undone or redone
    // A tag numbered before holds another number after (a bar left without
    // a number among them; rows an undo step gives back are other rows).
    bool movesTags;
};

// Edits, undo and redo one after another on an imported sheet: after each
// the rows are numbered as a pass over every row numbers them, and the
// tags it tells moved are those that hold another number than before.
TEST(ProcessCountOnAnImportedSheet, NumbersAsAPassOverEveryRow)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    importInto(sheet, 600);
    ASSERT_GT(sheet.getPages(), 3);
    const auto onPage = [](int page, bool last, const char* count) {
        return [=](CVes_ProcessTable& s) {
            if (page != s.getCurPage())
                s.setPageTo(page < 0 ? s.getPages() : page, 1);
            const int row = barOnPage(s, last);
            ASSERT_GT(row, 0);
            typeCount(s, row, count);
        };
    };
    const auto undo = [](int times) {
        return [=](CVes_ProcessTable& s) {
            for (int i = 0; i < times; ++i)
                s.Undo();
        };
    };
    const Step steps[] = {
        {"page 1", onPage(1, false, "5"), true, false},
        {"page 1 again", onPage(1, true, "7"), true, false},
        {"a count that leaves a bar without a number", onPage(1, false, "0"), true, true},
        {"its number back", onPage(1, false, "3"), true, true},
        {"last page", onPage(-1, true, "9"), true, false},
        {"last page, the last bar without a number", onPage(-1, true, "0"), true, true},
        {"page 2, no number", onPage(2, false, "0"), true, true},
        {"undo", undo(1), false, false},
        {"redo", [](CVes_ProcessTable& s) { s.Redo(); }, false, false},
        {"undo twice", undo(2), false, false},
        {"a count after undo", onPage(2, true, "4"), true, false},
        {"page 1 after it", onPage(1, false, "0"), true, true},
        {"pages turned one by one, a count", [&](CVes_ProcessTable& s) {
             s.nextPage();
             s.nextPage();
             s.PrevPage();
             onPage(2, true, "6")(s);
         }, true, false},
        {"the last page, a count", onPage(-1, false, "2"), true, false},
        {"undo there", undo(1), false, false},
        {"a count after it that gives a number back", onPage(1, false, "5"), true, true},
        {"undo, redo", [&](CVes_ProcessTable& s) {
             s.Undo();
             s.Redo();
         }, false, false},
        {"a count after the redo", onPage(-1, true, "0"), true, true},
        {"undo twice, a count on page 2", [&](CVes_ProcessTable& s) {
             undo(2)(s);
             onPage(2, false, "9")(s);
         }, true, false},
        {"a bar deleted on page 2, the delete undone", [](CVes_ProcessTable& s) {
             deleteBar(s, 2);
             s.Undo();
         }, false, false},
        {"the delete redone, a count", [&](CVes_ProcessTable& s) {
             s.Redo();
             onPage(2, true, "4")(s);
         }, false, true},
        {"a page of empty rows added, a bar typed into it", [](CVes_ProcessTable& s) {
             s.addPage();
             typeCount(s, 1, "3");
         }, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const CVes_ProcessTable::TagNumbers before = sheet.tagNumbers();
        step.act(sheet);
        EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
        const CVes_ProcessTable::TagMoves moves = sheet.tagMovesSince(before);
        if (step.typed) {
            // A typed count: the numbering tells what the notice says.
            EXPECT_EQ(sheet.numberingMoves().moved, moves.moved);
            EXPECT_EQ(sheet.numberingMoves().by, moves.by);
        }
        EXPECT_EQ(moves.moved > 0, step.movesTags) << moves.moved;
    }
}

// The rows a typed count numbers: as many on a sheet of 1,500 bars as on
// one of 6,000, on the first page and on the last, whether or not a number
// moves there; the first count after the import, after page turns, after
// an undo and after a redo included.
TEST(ProcessCountOnAnImportedSheet, NumbersTheRowsOfThePageNotTheSheet)
{
    test::ProcessingShapes shapes;
    const auto rowsThrough = [](int bars) {
        CVes_ProcessTable sheet;
        importInto(sheet, bars);
        std::vector<qsizetype> rows;
        const auto type = [&](bool last, const char* count) {
            const int row = barOnPage(sheet, last);
            typeCount(sheet, row, count);
            rows.push_back(sheet.rowsNumberedLast());
        };
        type(false, "5");
        type(true, "6");
        sheet.setPageTo(sheet.getPages(), 1);
        type(false, "7"); // the first after the page turned
        type(true, "8");
        type(true, "0"); // the last bar: no number moves after it
        sheet.Undo();
        type(false, "3"); // the first after an undo
        sheet.Undo();
        sheet.Redo();
        type(true, "2"); // the first after a redo
        sheet.firstPage();
        sheet.nextPage();
        sheet.nextPage();
        type(false, "4"); // the first after pages turned one by one
        deleteBar(sheet, 2);
        sheet.Undo();
        type(false, "5"); // the first after the undo of a delete
        // The first count after a read: the file holds the tags numbered.
        readBack(sheet);
        type(false, "6");
        sheet.setPageTo(2, 1);
        type(true, "7");
        sheet.Undo();
        sheet.Undo();
        type(false, "9"); // the first after an undo back to the file's rows
        sheet.addPage();
        typeCount(sheet, 1, "3"); // a new bar on a page added at the end
        rows.push_back(sheet.rowsNumberedLast());
        // Opened as the document opens its file: the first count, on the
        // first page and on the last.
        openedFromFile(sheet);
        type(false, "4");
        openedFromFile(sheet);
        sheet.setPageTo(sheet.getPages(), 1);
        type(false, "5");
        return rows;
    };
    const std::vector<qsizetype> small = rowsThrough(1500);
    const std::vector<qsizetype> large = rowsThrough(6000);
    ASSERT_EQ(small.size(), large.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
        // The new bar's number is read back over the empty rows that end
        // the page before, and the last page of a sheet just opened holds
        // its rows and the empty rows the turn adds: both differ with the
        // sheet's length.
        if (i != small.size() - 3 && i != small.size() - 1) {
            EXPECT_EQ(large[i], small[i]) << "count " << i;
        }
        EXPECT_LE(large[i], 3 * 40) << "count " << i;
    }
}

// The bar rows of `listRows(bars)` appended without numbering them.
void addBars(CVes_ProcessTable& sheet, int bars)
{
    const TableLineList rows = listRows(bars);
    for (CVes_TableBaseLine* row : rows) {
        if (EditLine::of(row)->getType() == EditLine::kSteelRow)
            sheet.Add(EditLine::of(row)->getProcessSteel());
    }
    qDeleteAll(rows);
}

// A sheet opened from a file whose tags are as numbering every row gives
// them, or not (rows written before they were numbered, bars added after
// the numbering): the first count, a count on the last page, undo back to the
// file's rows and a count after it leave the rows numbered as a pass over
// every row numbers them.
TEST(ProcessCountOnAnOpenedSheet, NumbersAsAPassOverEveryRow)
{
    test::ProcessingShapes shapes;
    struct Made {
        const char* name;
        std::function<void(CVes_ProcessTable&)> make;
        bool numbered; // the file holds the rows numbered
    };
    const Made files[] = {
        {"numbered", [](CVes_ProcessTable& s) { importInto(s, 600); }, true},
        {"never numbered", [](CVes_ProcessTable& s) { addBars(s, 600); }, false},
        {"bars added after the numbering", [](CVes_ProcessTable& s) {
             importInto(s, 600);
             addBars(s, 30);
         }, false},
    };
    for (const Made& file : files) {
        SCOPED_TRACE(file.name);
        CVes_ProcessTable sheet;
        file.make(sheet);
        openedFromFile(sheet);
        const std::vector<std::string> asRead = numbering(sheet);
        EXPECT_EQ(asRead == numberedWhole(sheet), file.numbered);
        typeCount(sheet, barOnPage(sheet, false), "5");
        EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
        sheet.setPageTo(sheet.getPages(), 1);
        typeCount(sheet, barOnPage(sheet, true), "0");
        EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
        sheet.Undo();
        sheet.Undo();
        // The file's rows, and the empty rows the turn to the last page
        // added.
        std::vector<std::string> back = numbering(sheet);
        ASSERT_GE(back.size(), asRead.size());
        back.resize(asRead.size());
        EXPECT_EQ(back, asRead);
        sheet.setPageTo(2, 1);
        typeCount(sheet, barOnPage(sheet, true), "7");
        EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
    }
}

// A count of 0 on a sheet read from a file that holds its rows numbered,
// undone: the sheet holds the file's rows again, and the state the file
// holds knows them numbered, so the next count numbers the rows of its page
// and not the sheet; read in place or as the document opens its file.
TEST(ProcessCountOnAnOpenedSheet, AnUndoBackToTheFilesRowsKnowsThemNumbered)
{
    test::ProcessingShapes shapes;
    const std::pair<const char*, void (*)(CVes_ProcessTable&)> readers[] = {
        {"read in place", &readBack}, {"opened", &openedFromFile}};
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        CVes_ProcessTable sheet;
        importInto(sheet, 1500);
        read(sheet);
        sheet.setPageTo(3, 1);
        typeCount(sheet, barOnPage(sheet, false), "0");
        sheet.Undo();
        sheet.firstPage();
        typeCount(sheet, barOnPage(sheet, false), "4");
        EXPECT_LE(sheet.rowsNumberedLast(), 3 * 40);
        EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
    }
}

// The free number as a pass over every row finds it: the next number that
// no bar row but `own` holds, spaces aside.
QString wholePass(const CVes_ProcessTable& sheet, const QString& after, const CVes_TableBaseLine* own)
{
    QSet<QString> held;
    for (CVes_TableBaseLine* row : sheet.lines()) {
        auto* line = EditLine::of(row);
        if (row != own && line && line->getType() == EditLine::kSteelRow
            && !line->getProcessSteel()->isNull())
            held.insert(line->getProcessSteel()->number.trimmed());
    }
    QString next = nextNumberString(after);
    while (held.contains(next))
        next = nextNumberString(next);
    return next;
}

// A bar typed into the first empty row of the page shown, as the view
// commits it: it takes the bar above and a free number.
void typeIntoEmptyRow(CVes_ProcessTable& sheet)
{
    const int rows = int(sheet.pageLines().size());
    for (int r = 1; r <= rows; ++r) {
        if (sheet.getLine(r)->isNull()) {
            typeCell(sheet, r, CVes_ProcessTable::kColCount, QStringLiteral("3"));
            return;
        }
    }
    FAIL() << "no empty row on page " << sheet.getCurPage();
}

void onPage(CVes_ProcessTable& sheet, int page)
{
    const int to = page < 0 ? sheet.getPages() : page;
    if (to != sheet.getCurPage())
        sheet.setPageTo(to, 1);
}

struct Edit {
    const char* name;
    std::function<void(CVes_ProcessTable&)> act;
};

// Edits, undo and redo one after another on an imported sheet: after each
// the free number after several numbers, for no bar and for a bar of the
// page, is the one a pass over every row finds.
TEST(ProcessFreeNumber, IsTheNumberAPassOverEveryRowFinds)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    importInto(sheet, 600);
    ASSERT_GT(sheet.getPages(), 3);
    const auto number = [](int page, bool last, const char* text) {
        return [=](CVes_ProcessTable& s) {
            onPage(s, page);
            const int row = barOnPage(s, last);
            ASSERT_GT(row, 0);
            typeCell(s, row, CVes_ProcessTable::kColNumber, QString::fromUtf8(text));
        };
    };
    const auto select = [](CVes_ProcessTable& s, int row) {
        s.clearSelect();
        s.AddSelect(row, 0);
    };
    const Edit edits[] = {
        {"imported", [](CVes_ProcessTable&) {}},
        {"a number typed on page 1", number(1, false, "11")},
        {"one typed on the last page", number(-1, true, "12")},
        {"one with spaces on page 2", number(2, false, " 13 ")},
        {"a bar inserted on page 2", [&](CVes_ProcessTable& s) {
             select(s, barOnPage(s, true));
             ASSERT_NE(s.InsertRow(), nullptr);
         }},
        {"a bar typed into an empty row of a page added at the end", [](CVes_ProcessTable& s) {
             s.addPage();
             typeIntoEmptyRow(s);
         }},
        {"a second one under it", typeIntoEmptyRow},
        {"undo", [](CVes_ProcessTable& s) { s.Undo(); }},
        {"redo", [](CVes_ProcessTable& s) { s.Redo(); }},
        {"undo three times", [](CVes_ProcessTable& s) {
             for (int i = 0; i < 3; ++i)
                 s.Undo();
         }},
        {"a bar typed after the undo", [](CVes_ProcessTable& s) {
             onPage(s, -1);
             typeIntoEmptyRow(s);
         }},
        {"the row numbered 11 deleted", [&](CVes_ProcessTable& s) {
             onPage(s, 1);
             for (int r = 1; r <= int(s.pageLines().size()); ++r) {
                 auto* line = EditLine::of(s.getLine(r));
                 if (line && line->getProcessSteel()->number == QStringLiteral("11")) {
                     select(s, r);
                     s.DeleteRow();
                     return;
                 }
             }
             FAIL() << "no bar numbered 11 on page 1";
         }},
        {"pages turned one by one, a number typed", [&](CVes_ProcessTable& s) {
             s.nextPage();
             s.nextPage();
             s.PrevPage();
             number(2, true, "11")(s);
         }},
        {"two rows cut, pasted over others on page 3", [&](CVes_ProcessTable& s) {
             onPage(s, 3);
             select(s, barOnPage(s, false));
             s.AddSelect(barOnPage(s, false) + 1, 0);
             s.CutRow();
             s.AddUndo();
             select(s, barOnPage(s, true));
             s.PasteRow();
         }},
        {"the clipboard inserted on the last page", [&](CVes_ProcessTable& s) {
             onPage(s, -1);
             select(s, barOnPage(s, false));
             s.InsertClip();
             s.AddUndo();
         }},
        {"every bar numbered in one run", [](CVes_ProcessTable& s) { s.NumberSteel(0, 1, 1); }},
        {"a number typed after it", number(2, true, "7")},
        {"every number emptied", [](CVes_ProcessTable& s) { s.clearNumber(); }},
        {"undo, a bar typed", [](CVes_ProcessTable& s) {
             s.Undo();
             onPage(s, -1);
             typeIntoEmptyRow(s);
         }},
        {"the list imported again at the end", [](CVes_ProcessTable& s) {
             s.clearSelect();
             s.import(listRows(40));
         }},
        {"a bar typed after the import", [](CVes_ProcessTable& s) {
             s.addPage();
             typeIntoEmptyRow(s);
         }},
        {"read from its file", readBack},
        {"a number typed after the read", number(1, true, "99")},
        {"a bar typed on the last page", [](CVes_ProcessTable& s) {
             s.addPage();
             typeIntoEmptyRow(s);
         }},
    };
    const QString afters[] = {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("98"),
                              QStringLiteral("KZ")};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.act(sheet);
        const CVes_TableBaseLine* own = sheet.getLine(std::max(1, barOnPage(sheet, false)));
        for (const QString& after : afters) {
            EXPECT_EQ(sheet.freeNumberAfter(after, nullptr), wholePass(sheet, after, nullptr))
                << after.toStdString();
            EXPECT_EQ(sheet.freeNumberAfter(after, own), wholePass(sheet, after, own))
                << after.toStdString();
        }
    }
}

// An import of more rows than a step takes at once, undone and redone: the
// numbers the rows hold are then made anew behind the progress window, not
// read as the state is taken back, and a new bar's number is still the one
// a pass over every row finds, read from the rows that changed.
TEST(ProcessFreeNumber, AfterALongImportUndoneAndRedone)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    sheet.firstPage();
    const std::vector<std::string> empty = numbering(sheet);
    importInto(sheet, int(kRowsAtOnce));
    const qsizetype imported = sheet.lines().size();
    ASSERT_GE(imported, kRowsAtOnce);
    const std::vector<std::string> rowsImported = numbering(sheet);
    test::RecordingHost& host = test::RecordingHost::current();
    const auto runsSaying = [&](const QString& text) {
        int runs = 0;
        for (const test::RecordedProgress& run : host.progressRuns())
            runs += run.text == text;
        return runs;
    };
    const auto numbersAsAPassFinds = [&] {
        for (const QString& after : {QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("KZ")}) {
            EXPECT_EQ(sheet.freeNumberAfter(after, nullptr), wholePass(sheet, after, nullptr))
                << after.toStdString();
        }
    };
    // The undo gives back a few rows, the redo every row imported: the
    // state taken back, then the numbers made anew, behind the window.
    host.clear();
    sheet.Undo();
    EXPECT_EQ(runsSaying(QStringLiteral("正在撤销……")), 0);
    // The rows the undo keeps are found from the few the state holds, not
    // by noting every row imported.
    EXPECT_LE(sheet.rowsIndexedLastStep(), 3 * 40);
    EXPECT_EQ(numbering(sheet), empty);
    EXPECT_FALSE(sheet.CanUndo());
    EXPECT_TRUE(sheet.CanRedo());
    numbersAsAPassFinds();
    host.clear();
    sheet.Redo();
    EXPECT_EQ(runsSaying(QStringLiteral("正在重做……")), 2);
    EXPECT_EQ(sheet.lines().size(), imported);
    EXPECT_EQ(numbering(sheet), rowsImported);
    EXPECT_TRUE(sheet.CanUndo());
    EXPECT_FALSE(sheet.CanRedo());
    numbersAsAPassFinds();
    sheet.setPageTo(sheet.getPages(), 1);
    sheet.addPage();
    typeIntoEmptyRow(sheet);
    EXPECT_LE(sheet.rowsReadForNumbers(), 3 * 40);
    numbersAsAPassFinds();
    EXPECT_EQ(numbering(sheet), numberedWhole(sheet));
}

// The rows a new bar's number reads: as many on a sheet of 1,500 bars as on
// one of 6,000, after the import, page turns, an undo and a redo.
TEST(ProcessFreeNumber, ReadsTheRowsThatChangedNotTheSheet)
{
    test::ProcessingShapes shapes;
    const auto rowsRead = [](int bars) {
        CVes_ProcessTable sheet;
        importInto(sheet, bars);
        std::vector<qsizetype> rows;
        const auto typed = [&] {
            typeIntoEmptyRow(sheet);
            rows.push_back(sheet.rowsReadForNumbers());
        };
        sheet.setPageTo(sheet.getPages(), 1);
        sheet.addPage();
        typed(); // the first after the import
        typed();
        sheet.Undo();
        typed(); // the first after an undo
        sheet.Undo();
        sheet.Redo();
        typed(); // the first after a redo
        sheet.setPageTo(sheet.getPages() - 3, 1);
        sheet.nextPage();
        sheet.endPage();
        typed(); // the first after pages turned
        sheet.addPage();
        typed(); // on a page added
        return rows;
    };
    const std::vector<qsizetype> small = rowsRead(1500);
    const std::vector<qsizetype> large = rowsRead(6000);
    ASSERT_EQ(small.size(), large.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
        EXPECT_EQ(large[i], small[i]) << "bar " << i;
        EXPECT_LE(large[i], 3 * 40) << "bar " << i;
    }
}

// A sheet of 3,000 bars whose numbers are known, shown from page 2 through
// `pages` pages one by one.
void showPagesOneByOne(CVes_ProcessTable& sheet, int pages)
{
    importInto(sheet, 3000);
    sheet.freeNumberAfter(QStringLiteral("1"), nullptr);
    sheet.setPageTo(2, 1);
    for (int i = 1; i < pages; ++i)
        sheet.nextPage();
}

// A page turn reads the rows of the page it leaves and of the page it
// reaches, as many after sixty pages shown as after two: the rows of pages
// shown before, no longer shared with the undo states, are not read again
// while they hold what they held.
TEST(ProcessFreeNumber, APageTurnReadsItsPagesNotEveryPageShownBefore)
{
    test::ProcessingShapes shapes;
    const auto readByTurn = [](int pages) {
        CVes_ProcessTable sheet;
        showPagesOneByOne(sheet, pages);
        sheet.nextPage();
        return sheet.rowsReadForNumbers();
    };
    const qsizetype early = readByTurn(2);
    const qsizetype late = readByTurn(60);
    EXPECT_GT(early, 0);
    EXPECT_LE(late, 2 * 20);
    EXPECT_LE(late, early + 20);
}

// A row of a page shown before that changes where it stands, as a run over
// every row changes it, is read again: its new number is held, its old one
// no longer, and an emptied bar holds none.
TEST(ProcessFreeNumber, KnowsARowOfAPageShownBeforeThatChanged)
{
    test::ProcessingShapes shapes;
    CVes_ProcessTable sheet;
    showPagesOneByOne(sheet, 10);
    const qsizetype page3 = sheet.firstLineOfPage(3);
    const qsizetype page5 = sheet.firstLineOfPage(5);
    auto barAtOrAfter = [&](qsizetype at) {
        for (; at < sheet.lines().size(); ++at) {
            auto* line = EditLine::of(sheet.lines()[at]);
            if (line && line->getType() == EditLine::kSteelRow)
                return line;
        }
        return static_cast<EditLine*>(nullptr);
    };
    EditLine* renumbered = barAtOrAfter(page3);
    EditLine* emptied = barAtOrAfter(page5);
    ASSERT_TRUE(renumbered && emptied);
    renumbered->getProcessSteel()->number = QStringLiteral("Q7");
    emptied->getProcessSteel()->number = QStringLiteral("Q8");
    sheet.nextPage();
    emptied->getProcessSteel()->setNull(1);
    sheet.nextPage();
    for (const char* after : {"Q6", "Q7", "Q5"}) {
        const QString number = QString::fromLatin1(after);
        EXPECT_EQ(sheet.freeNumberAfter(number, nullptr), wholePass(sheet, number, nullptr))
            << after;
    }
    EXPECT_EQ(sheet.freeNumberAfter(QStringLiteral("Q6"), nullptr), QStringLiteral("Q8"));
}

} // namespace
