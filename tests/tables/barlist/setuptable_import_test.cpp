// Taking over the bar lists of a folder, and merging the remarks of
// consecutive bar rows.

#include "barlist_pages.h"

#include "tests/support/recordinghost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Line = CVes_SetupTableLine;

// The rows that are not empty, as "[element] bar …".
QString rows(const CVes_SetupTable& t)
{
    QStringList out;
    for (int i = 0; i < t.lines().size(); ++i) {
        const Line* line = t.lineAt(i);
        // Empty rows are left out, so the string lists only rows with content, in table order.
        if (line->m_null)
            continue;
        // Element rows show as their element in brackets; every other row shows its bar number.
        out << (line->isElementLine() ? QStringLiteral("[%1]").arg(line->getElement())
                                      : line->m_steel.number);
    }
    return out.join(u' ');
}

// A folder as a detailer's project folder holds it: bar lists at the top
// and in a sub-folder, one drawn in centimetres, a damaged one, one of a
// newer version, the auto-save copy of a list, and a hidden folder.
class FolderImport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Builds a list with one element row and one bar, stores the shape unit in the shape column,
    // and saves it under the temporary folder.
    void save(const QString& name, const char* element, const char* bar,
              int shapeUnit = CVes_Template::kMillimetre)
    {
        CVes_SetupTable list;
        list.lineAt(0)->setElement(QString::fromUtf8(element));
        test::addPlainBar(list, bar, 3000.0f, 2);
        list.m_units[CVes_SetupTable::kColShape] = shapeUnit;
        // The sub-folders of "sub/b.PLD" and ".hidden/c.pld" do not exist yet, so the save would
        // fail without creating them first.
        QDir().mkpath(QFileInfo(path(name)).path());
        ASSERT_EQ(list.SaveFile(path(name)), 1) << name.toStdString();
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void makeFolder()
    {
        save(QStringLiteral("a.pld"), "A", "a1");
        save(QStringLiteral("sub/b.PLD"), "B", "b1");
        save(QStringLiteral(".hidden/c.pld"), "C", "c1");
        save(QStringLiteral("cm.pld"), "CM", "cm1", CVes_Template::kCentimetre);
        save(QStringLiteral("newer.pld"), "N", "n1");
        // The "$$$" copy holds the same bytes as a.pld, so a second "a1" row would show if such
        // files were taken.
        QFile::copy(path(QStringLiteral("a.pld")), path(QStringLiteral("a.pld$$$")));
        write(QStringLiteral("bad.pld"), QByteArray("not a bar list at all"));
        write(QStringLiteral("notes.txt"), QByteArray("x"));
        // A file of a version this program does not know yet.
        QFile newer(path(QStringLiteral("newer.pld")));
        // ReadWrite without truncation overwrites only the first four bytes in place, so the rest
        // of the saved list stays as it was.
        ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
        const char schema[4] = {99, 0, 0, 0};
        newer.write(schema, 4);
    }

    QTemporaryDir dir;
    test::HostScope host;
    CVes_SetupTable t;
};

// Every readable list joins, whatever unit it shows its shapes in; the
// unreadable ones are named.
TEST_F(FolderImport, TakesEveryReadableListAndNamesTheOthers)
{
    makeFolder();
    t.setPageTo(1, 1);
    // Six .pld files are found: a, sub/b (the upper-case extension still counts) and cm are read;
    // the hidden folder's c is skipped; bad and newer cannot be read, so 3.
    EXPECT_EQ(t.importFromFile(dir.path()), 3);
    // The file found last comes first; the list's own rows stay at the end.
    EXPECT_EQ(rows(t), QStringLiteral("[B] b1 [CM] cm1 [A] a1 [这里输入构件编号]"));
    // All unreadable files are named together in a single message, not one message per file.
    ASSERT_EQ(host->messageTexts().size(), 1) << host->messageTexts().join(u'|').toStdString();
    const QString skipped = host->messageTexts()[0];
    EXPECT_TRUE(skipped.contains(QStringLiteral("bad.pld")));
    EXPECT_TRUE(skipped.contains(QStringLiteral("newer.pld")));
    // The centimetre list is read like the others, so it is not named among the skipped files.
    EXPECT_FALSE(skipped.contains(QStringLiteral("cm.pld")));
    EXPECT_EQ(t.isModified(), 1);
    EXPECT_EQ(t.isCanSortSteel(), 1);
    EXPECT_EQ(t.CanUndo(), 1);
    // The whole import is one undo step: a single Undo leaves only the list's own default row.
    t.Undo();
    EXPECT_EQ(rows(t), QStringLiteral("[这里输入构件编号]"));
}

TEST_F(FolderImport, AFolderWithoutListsChangesNothing)
{
    write(QStringLiteral("a.pld$$$"), QByteArray("x"));
    write(QStringLiteral("readme.txt"), QByteArray("x"));
    // A folder with no readable list and a path that does not exist both return 0.
    EXPECT_EQ(t.importFromFile(dir.path()), 0);
    EXPECT_EQ(t.importFromFile(dir.filePath(QStringLiteral("missing"))), 0);
    EXPECT_EQ(rows(t), QStringLiteral("[这里输入构件编号]"));
    EXPECT_TRUE(host->messageTexts().isEmpty());
    // With nothing taken over, the table is neither marked modified nor given an undo step.
    EXPECT_EQ(t.isModified(), 0);
    EXPECT_EQ(t.CanUndo(), 0);
}

TEST_F(FolderImport, OnlyDamagedListsGiveOneMessageAndNoUndoStep)
{
    // Three zero bytes and an empty file both fail to read, and they share one message.
    write(QStringLiteral("x.pld"), QByteArray(3, '\0'));
    write(QStringLiteral("y.pld"), QByteArray());
    EXPECT_EQ(t.importFromFile(dir.path()), 0);
    ASSERT_EQ(host->messageTexts().size(), 1);
    EXPECT_TRUE(host->messageTexts()[0].contains(QStringLiteral("x.pld")));
    EXPECT_TRUE(host->messageTexts()[0].contains(QStringLiteral("y.pld")));
    EXPECT_EQ(rows(t), QStringLiteral("[这里输入构件编号]"));
    EXPECT_EQ(t.CanUndo(), 0);
}

// Merged remarks

class RemarkMerge : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.clearnAllLine();
        test::addElement(t, "KL1", 1);
        for (const char* n : {"1", "2", "3", "4"})
            test::addPlainBar(t, n, 1000.0f, 1);
        t.setPageTo(1, 1);
        t.setModified(0);
        t.resetUndo();
    }
    void select(std::initializer_list<int> positions)
    {
        t.clearSelect();
        // Page rows count from 1, so selected row n is lineAt(n - 1), and row 1 is the element
        // row.
        for (int n : positions)
            t.AddSelect(n, 0);
    }
    std::vector<int> marks() const
    {
        std::vector<int> out;
        for (int i = 1; i <= 4; ++i)
            out.push_back(t.lineAt(i)->getRemarkMerge());
        return out;
    }

    test::HostScope host;
    CVes_SetupTable t;
};

TEST_F(RemarkMerge, ThreeRowsAreMarkedAndUnmarkedWithAnUndoStepEach)
{
    select({2, 3, 4});
    t.MergeRemark();
    // Selecting rows 2 to 4 marks lineAt(1) with 1 as the first of the merge and lineAt(2) and
    // lineAt(3) with 2; lineAt(4) stays 0.
    EXPECT_EQ(marks(), (std::vector<int>{1, 2, 2, 0}));
    EXPECT_EQ(t.isModified(), 1);
    EXPECT_EQ(t.CanUndo(), 1);
    EXPECT_TRUE(host->messageTexts().isEmpty());

    // Unmerging is its own undo step, so two Undo calls are needed to reach the state before the
    // merge.
    t.unMergeRemark();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
    t.Undo();
    EXPECT_EQ(marks(), (std::vector<int>{1, 2, 2, 0}));
    t.Undo();
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(t.CanUndo(), 0);
}

struct RefusedCase {
    std::vector<int> selection;
    const char* message;
};

class RemarkMergeRefused : public RemarkMerge, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RemarkMergeRefused, ShowsWhyAndChangesNothing)
{
    // The mark is set directly, so it adds no undo step and does not mark the table modified; it
    // shows that a refused merge leaves existing marks alone.
    t.lineAt(4)->setRemarkMerge(Line::kRemarkMergeFirst);
    t.clearSelect();
    for (int n : GetParam().selection)
        t.AddSelect(n, 0);
    t.MergeRemark();
    EXPECT_EQ(host->messageTexts(), QStringList{QString::fromUtf8(GetParam().message)});
    EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(t.isModified(), 0);
    EXPECT_EQ(t.CanUndo(), 0);
}

// Rows 2 and 4 leave a gap, an empty selection has no rows to merge, and row 1 is the element row.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemarkMergeRefused,
    ::testing::Values(RefusedCase{{2, 4}, "请选择连续的钢筋行进行合并！"},
                      RefusedCase{{}, "请选择连续的钢筋行进行合并！"},
                      RefusedCase{{1, 2, 3}, "选择的表格行有非钢筋行，不能进行备注合并！"}));

TEST_F(RemarkMerge, UnmergingLeavesOtherRowsAloneAndNothingToUndoWhenNothingWasMerged)
{
    // Neither row carries a merge mark, so unmerging changes nothing and records nothing.
    select({1, 2});
    t.unMergeRemark();
    EXPECT_EQ(t.CanUndo(), 0);
    EXPECT_EQ(t.isModified(), 0);
}

} // namespace
