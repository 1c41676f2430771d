// The bar-list view's commands: inserting lines, numbering, totals, the
// shape-dimension stepping, importing another bar list, the check, element
// units and sketches, and the calculators and connection edits of the
// selected bars.

#include "tables/barlist/ui/setupview2.h"

#include "tables/barlist/huizongrules.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/ui/uniteditdlg.h"
#include "tables/framework/ui/numberingquestions.h"

#include "platform/hostservices.h"


namespace {

using Line = CVes_SetupTableLine;

// The message importFrom shows when readBarListFile fails and sets its newer flag; any other read
// failure names the path instead.
const QString kNewerVersion = QStringLiteral(
    "此文件版本与您使用的程序版本不符，无法正常显示。\n若想正常显示表格内容，请升级Rodo表到最新的版本！");

} // namespace

// Inserting lines

CVes_SetupTableLine* CVes_SetupView2::InsertLine(int kind)
{
    CVes_SetupTable* table = setupTable();
    if (!table)
        return nullptr;
    // An unknown kind leaves line null, so callers such as insertTextLine skip finish, yet the
    // view is still repainted.
    CVes_SetupTableLine* line = nullptr;
    switch (kind) {
    case kSteelLine: line = table->InsertSteelRow(0); break;
    case kTextLine: line = table->InsertTextRow(); break;
    case kUnitLine: line = table->InsertUnitRow(); break;
    case kElementLine: line = table->InsertElementRow(QString()); break;
    case kImageLine: line = table->InsertImageRow(); break;
    default: break;
    }
    repaintView();
    return line;
}

void CVes_SetupView2::insertSteelLine()
{
    // insertSteelLine and insertSteelBlankLine differ only in the argument to InsertRow (0 against
    // 1), and both go through runTableEdit rather than InsertLine and finish.
    if (m_table)
        runTableEdit([this] { m_table->InsertRow(0); });
}

void CVes_SetupView2::insertSteelBlankLine()
{
    if (m_table)
        runTableEdit([this] { m_table->InsertRow(1); });
}

void CVes_SetupView2::insertTextLine()
{
    if (InsertLine(kTextLine))
        finish(kNotify | kModified);
}

void CVes_SetupView2::insertElementLine()
{
    if (InsertLine(kElementLine))
        finish(kNotify | kModified);
}

void CVes_SetupView2::insertUnitLine()
{
    // No finish here: EditUnitLine calls finish itself, whether the dialog is accepted or not.
    if (CVes_SetupTableLine* line = InsertLine(kUnitLine))
        EditUnitLine(line);
}

void CVes_SetupView2::insertImageLine()
{
    if (InsertLine(kImageLine))
        finish(kModified);
}

void CVes_SetupView2::insertClipBoard()
{
    if (!m_table || !m_table->canPaste())
        return;
    // A clipboard of text only (a remark copied) gives no rows to insert.
    const qsizetype rows = m_table->lines().size();
    m_table->InsertClip();
    // Comparing the counts decides: equal sizes mean InsertClip added no row, so finish is not
    // run.
    if (m_table->lines().size() != rows)
        finish(kAllSteps);
}

// Numbering and totals

void CVes_SetupView2::numberSteel(int share, int all, int continuous)
{
    CVes_SetupTable* table = setupTable();
    // The question is asked only once a table exists; declining it returns before any edit.
    if (!table || !numbering::confirmRenumber())
        return;
    // The numbering records its own undo step and marks the list, when it
    // changed a number.
    runTableEdit([table, share, all, continuous] {
        table->numberBehindProgress(share, all, continuous);
    });
}

void CVes_SetupView2::NumSteelAll()
{
    // The five numbering commands are combinations of the three flags; for example,
    // NumSteelAllNoSame passes (0,1,1) and differs from NumSteelAll only in share.
    numberSteel(1, 1, 1);
}

void CVes_SetupView2::NumSteelAllNoSame()
{
    numberSteel(0, 1, 1);
}

void CVes_SetupView2::NumSteelOfNoNum()
{
    numberSteel(1, 0, 1);
}

void CVes_SetupView2::NumEleSteel()
{
    numberSteel(0, 1, 0);
}

void CVes_SetupView2::NumEleSteelGui()
{
    numberSteel(1, 1, 0);
}

void CVes_SetupView2::ClearNum()
{
    CVes_SetupTable* table = setupTable();
    if (!table || !numbering::confirmClear())
        return;
    runTableEdit([table] { table->clearNumber(); });
}

void CVes_SetupView2::OnAmount()
{
    runTableEdit([this] { m_table->Amount(); });
}

void CVes_SetupView2::OnAmount(CVes_totalSteelType& options)
{
    if (CVes_SetupTable* table = setupTable())
        runTableEdit([table, &options] { table->Amount(options); });
}

// Shape-dimension stepping

void CVes_SetupView2::EnterEditShapeVar()
{
    CVes_SetupTable* table = setupTable();
    if (!table)
        return;
    // Only in the shape column: with no variable under Tab editing yet, setShapeVarStart moves to
    // the shape's first one and it is read again. A shape with none clears m_edited to an empty
    // EditedVariable.
    if (table->isCurShapeCol(-1)) {
        const CVes_Variable* variable = table->getTabEditVar();
        if (!variable) {
            table->setShapeVarStart();
            variable = table->getTabEditVar();
        }
        m_edited = variable ? barlist::EditedVariable{barlist::EditedVariable::Source::Shape,
                                                      variable->m_text}
                            : barlist::EditedVariable{};
    }
    repaintView();
}

void CVes_SetupView2::TabEditShapeVar()
{
    CVes_SetupTable* table = setupTable();
    if (!table)
        return;
    // Tab either takes the current shape variable for editing, or, outside the shape column or
    // with no variable, selects the next column and leaves m_edited as it was.
    const CVes_Variable* variable = table->isCurShapeCol(-1) ? table->getTabEditVar() : nullptr;
    if (variable)
        m_edited = {barlist::EditedVariable::Source::Shape, variable->m_text};
    else
        table->SelectNextCol();
    repaintView();
}

// Import and check

QString CVes_SetupView2::askImportPath()
{
    return askImportFile(QStringLiteral("钢筋配料单(*.pld)"));
}

int CVes_SetupView2::importFrom()
{
    CVes_SetupTable* table = setupTable();
    if (!table)
        return 0;
    const QString path = askImportPath();
    // An empty path (the chooser cancelled) returns 0 without a message.
    if (path.isEmpty())
        return 0;
    bool newer = false;
    // The other list is owned here and destroyed when importFrom returns, after append has run.
    std::unique_ptr<CVes_SetupTable> other = table->readBarListFile(path, &newer);
    if (!other) {
        platform::showMessage(newer ? kNewerVersion : QStringLiteral("无法读取文件：%1").arg(path),
                              platform::MessageIcon::Stop);
        return 0;
    }
    // Lengths are lengths, whatever unit the other list shows them in.
    // The rows that only fill the last page go; the other list's follow.
    table->clearNullLineOfEnd();
    table->append(other.get());
    finish(kRepaint | kNotify | kModified);
    // Returns 1 on success; 0 without a table, on a cancelled choice, or on an unreadable file.
    return 1;
}

void CVes_SetupView2::checkTable()
{
    if (CVes_SetupTable* table = setupTable())
        table->checkTable();
}

// Element units, sketches and connections

void CVes_SetupView2::EditUnitLine(CVes_SetupTableLine* line)
{
    CVes_SetupTable* table = setupTable();
    // Only unit lines are edited; insertUnitLine passes the line InsertLine just made, which
    // passes this check.
    if (!table || !line || line->getType() != Line::kUnitLine)
        return;
    CUnitEditDlg dlg(this);
    dlg.load(*table, *line);
    if (dlg.exec() == QDialog::Accepted) {
        dlg.store(*table, *line);
        // The undo step is recorded only on Accept, after store has written the dialog's values
        // into the line.
        table->AddUndo();
        table->setModified(1);
    }
    // Told in both cases, as the dialog may have been the first look at a
    // new unit line.
    finish(kNotify | kModified);
}

void CVes_SetupView2::EditImageLine(CVes_SetupTableLine* line)
{
    if (!m_table || !line || !line->isImageLine() || line->getLock())
        return;
    // The key starts as (-1,-1); the chooser must return 1 with a non-null key, so Cancel or OK
    // without a choice leaves the line untouched, as it does a locked one.
    CSteelRecordId key(-1, -1);
    if (chooseStart(&key) != 1 || key.isNull())
        return;
    line->getImage()->setRecordId(key);
    // Once the line holds an image record, it is no longer an empty line.
    line->setNull(0);
    finish(kUndoStep | kRepaint | kNotify | kModified);
}

void CVes_SetupView2::EditMidConnect()
{
    runListCommand(&CVes_SetupTable::batchEditMidConnect);
}

// Calculators and remarks

void CVes_SetupView2::runListCommand(void (CVes_SetupTable::*command)())
{
    // Wraps any argument-free CVes_SetupTable member in runTableEdit and does nothing without a
    // table. calSellineSteelGenshu takes an argument, so it builds its own lambda instead.
    if (CVes_SetupTable* table = setupTable())
        runTableEdit([table, command] { (table->*command)(); });
}

void CVes_SetupView2::calSelectLineSteelWallZhuGujin()
{
    runListCommand(&CVes_SetupTable::calSelectLineSteelWallZhuGujin);
}

void CVes_SetupView2::calSelectLineSteelZhuGujin()
{
    runListCommand(&CVes_SetupTable::calSelectLineSteelZhuGujin);
}

void CVes_SetupView2::calSellineSteelGenshu(int method)
{
    // bracketKey passes 0 for the left bracket key and 1 for the right one.
    if (CVes_SetupTable* table = setupTable())
        runTableEdit([table, method] { table->calSellineSteelGenshu(method); });
}

void CVes_SetupView2::calSellineSteelJieTouMaogu()
{
    runListCommand(&CVes_SetupTable::calSellineSteelJieTouMaogu);
}

void CVes_SetupView2::MergeRemark()
{
    runListCommand(&CVes_SetupTable::MergeRemark);
}

void CVes_SetupView2::unMergeRemark()
{
    runListCommand(&CVes_SetupTable::unMergeRemark);
}
