// The bar list's own batch commands on the selected bars: further grades,
// hooks and end connections, start points, mirroring and the cutting-length
// mode.

#include "app/documents/setupdoc.h"

#include "app/documents/connectcommands.h"
#include "app/documents/documentids.h"
#include "app/documents/gradecommands.h"
#include "app/documents/setupmainview.h"
#include "app/documents/sheetcontainerview.h"
#include "shapeui/bendkitexports.h"
#include "tables/barlist/setuptable.h"
#include "tables/barlist/ui/setupview2.h"
#include "tables/framework/ui/tableview.h"

#include <QGuiApplication>

namespace {

// The ends an end command works on: Ctrl the left, Shift the right, both or
// neither both.
struct Ends {
    bool left;
    bool right;
};

Ends endsOf(Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (ctrl != shift)
        return {ctrl, shift};
    return {true, true};
}

// The hooks or connections of the command `nID` on the chosen ends of the
// selected bars.
void applyEndCommand(CVes_SetupTable& t, int nID, Ends ends)
{
    switch (nID) {
    case ID_HOOK_NONE:
        if (ends.left)
            t.setSelLineHookLeft(0);
        if (ends.right)
            t.setSelLineHookRight(0);
        break;
    case ID_HOOK_180:
    case ID_HOOK_135:
    case ID_HOOK_90: {
        const int angle = nID == ID_HOOK_180 ? 4 : nID == ID_HOOK_135 ? 2 : 1;
        if (ends.left) {
            t.setSelLineHookLeft(1);
            t.setSelLineHookLeftAng(angle);
            t.setSelLineHookLeftDirect(8);
        }
        if (ends.right) {
            t.setSelLineHookRight(1);
            t.setSelLineHookRightAng(angle);
            t.setSelLineHookRightDirect(16);
        }
        break;
    }
    case ID_HOOK_FLIP:
        t.setSelLineHookDirectFan(ends.left && ends.right ? 0 : ends.left ? 1 : 2);
        break;
    case ID_CONNECT_REVERSE:
        // Each end turns to the opposite of what the selection shares there.
        if (ends.left)
            t.setSelLineConnect_SiKou_Left(t.isSameConnect_SiKou_LeftOfSelLine() ? 0 : 1);
        if (ends.right)
            t.setSelLineConnect_SiKou_Right(t.isSameConnect_SiKou_RightOfSelLine() ? 0 : 1);
        break;
    default:
        if (const int type = connectTypeOfCommand(nID); type >= 0) {
            const auto style = unsigned(type);
            if (ends.left)
                t.setSelLineConnect_Style_Left(style);
            if (ends.right)
                t.setSelLineConnect_Style_Right(style);
        }
        break;
    }
}

} // namespace

int CRODOSetUpDoc::scaledBarValue()
{
    return m_pSetupTable->isSameMultVarOfSelLine() ? 0 : 1;
}

void CRODOSetUpDoc::OnEndCommand(int nID, Qt::KeyboardModifiers modifiers)
{
    if (!showsMainSheet())
        return;
    // A click sets up to three things at each end, each a step of its own
    // to the table: undo takes the click back as one.
    m_pSetupTable->asOneUndoStep([&] { applyEndCommand(*m_pSetupTable, nID, endsOf(modifiers)); });
    // Closing must offer to save these edits as well.
    afterBatchEdit();
}

void CRODOSetUpDoc::OnCutLengthMode()
{
    // The bars to switch are those selected in the bar list; a sheet made
    // from it shows none.
    if (!showsMainSheet())
        return;
    CVes_SetupTable& t = *m_pSetupTable;
    if (t.isSameAutoCalOfLine() != 1) {
        t.setSelLineAutoCal(1);
        afterBatchEdit();
        return;
    }
    // The switch waits for the length the user gives its editor: Escape out
    // of it leaves the bars as they were, with no step to undo or redo.
    SheetContainerView* shown = container();
    if (auto* view = shown ? dynamic_cast<CVes_SetupView2*>(shown->sheetView(CRODO_SetUpMainView::kBarList))
                           : nullptr;
        view && view->editSwitchedLength())
        return;
    const std::size_t before = t.undoStepsRecorded();
    t.setSelLineAutoCal(0);
    if (t.undoStepsRecorded() == before)
        return; // every selected bar is locked or varying
    t.setCurCol(CVes_SetupTable::kColCutLength);
    afterBatchEdit();
}

void CRODOSetUpDoc::addCommands()
{
    platform::CommandMap& map = commandMap();
    // The commands of the side toolbars edit the bar list's selected bars:
    // greyed while a sheet made from the list is shown.
    const platform::CommandMap::Update shown = whileMainSheetShown();
    for (const GradeCommand& command : moreGradeCommands())
        map.add(command.id, [this, grade = command.grade] {
            batch([grade](CVes_TableBase& t) { t.setSelLineGrade(grade); });
        }, shown);
    const auto endCommand = [this](int id) {
        OnEndCommand(id, QGuiApplication::queryKeyboardModifiers());
    };
    map.addRange(ID_HOOK_NONE, ID_HOOK_FLIP, endCommand, shown);
    map.addRange(ID_CONNECT_FIRST, ID_CONNECT_REVERSE, endCommand, shown);
    map.addRange(ID_START_FIRST, ID_START_LAST, [this](int id) {
        const CSteelRecordId start = id < ID_START_FIRST + 6 ? CSteelRecordId(101, id - ID_START_FIRST + 1)
                                                            : CSteelRecordId(102, id - ID_START_FIRST - 5);
        batch([start](CVes_TableBase& t) { t.setSelLineSteelStart(start); });
    }, shown);
    map.add(ID_START_MORE, [this] {
        if (!showsMainSheet())
            return;
        CVes_ModelStart start;
        if (getSteelStart(&start) == 1) {
            const CSteelRecordId id = start.getID();
            batch([id](CVes_TableBase& t) { t.setSelLineSteelStart(id); });
        }
    }, shown);
    const auto mirror = [this](bool horizontal) {
        if (!showsMainSheet())
            return;
        CVes_SetupTable& t = *m_pSetupTable;
        if (horizontal)
            t.setSelLineModelMirrorHor();
        else
            t.setSelLineModelMirrorVer();
        t.setModified(1);
        t.setCurCol(CVes_SetupTable::kColShape);
        SetModifiedFlag(true);
        UpdateAllViews(nullptr);
    };
    map.add(ID_MIRROR_HOR, [mirror] { mirror(true); }, shown);
    map.add(ID_MIRROR_VER, [mirror] { mirror(false); }, shown);
    map.add(ID_CUTLENGTH_MODE, [this] { OnCutLengthMode(); }, shown);
}
