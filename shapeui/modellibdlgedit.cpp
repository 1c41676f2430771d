// The library manager's editing commands: categories, shapes, their order
// and their numbers.

#include "shapeui/modellibdlg.h"

#include "core/model/recordcache.h"
#include "platform/hostservices.h"
#include "platform/savefile.h"
#include "shapeui/inputdlg.h"
#include "shapeui/savetocategorydlg.h"
#include "shapeui/shapeeditordlg.h"
#include "shapeui/shapelistctrl.h"
#include "core/model/steelmodeluserid.h"

#include <QDir>
#include <QListWidget>

namespace {

// Holds the process-wide shape editor set by setShapeEditor; while it is empty, editShape opens
// CShapeEditorDlg instead.
CVes_ModelLibDlg::ShapeEditor& shapeEditor()
{
    static CVes_ModelLibDlg::ShapeEditor editor;
    return editor;
}

// Holds the chooser set by setSaveToChooser; while it is empty, addToCategory opens
// CSaveToCategoryDlg instead.
CVes_ModelLibDlg::SaveToChooser& saveToChooser()
{
    static CVes_ModelLibDlg::SaveToChooser chooser;
    return chooser;
}

// Reads a number like atoi: blanks and a sign first, digits up to the
// first other character, 0 without digits.
int atoiText(const QString& text)
{
    // Worked examples: " -12ab" gives -12, "abc" gives 0, and "99999999999" gives 0 because the
    // running value passes 0x7fffffff. The check runs before the sign is applied, so "-2147483648"
    // also gives 0.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > 0x7fffffff)
            return 0;
    }
    return int(negative ? -value : value);
}

} // namespace

void CVes_ModelLibDlg::setShapeEditor(ShapeEditor editor)
{
    shapeEditor() = std::move(editor);
}

void CVes_ModelLibDlg::setSaveToChooser(SaveToChooser chooser)
{
    saveToChooser() = std::move(chooser);
}

// Returns false when the user cancels or AddNewSubLib refuses the name. The new category goes on
// the side the commands write, and only that side's list is refilled; newShape relies on the false
// result to abandon a new shape.
bool CVes_ModelLibDlg::newCategory()
{
    CVes_InputDlg input(this);
    input.set(QStringLiteral("创建钢筋库子类"), QStringLiteral("输入子类名称"), QString());
    if (input.DoModal() != CVes_InputDlg::IDOK)
        return false;
    if (!m_pCurLib->AddNewSubLib(input.getText(), side()))
        return false;
    fillSubLibList(side());
    return true;
}

// Clears the shape list before removing the sub-library if it is the one shown, so the list never
// holds records of a removed sub-library. Afterwards the first row of the same side is selected
// and shown, or nothing is shown when that side is empty.
void CVes_ModelLibDlg::deleteCategory()
{
    if (!isEditable())
        return;
    CVes_ModelRecordSubLib* subLib = selectedSubLib(side());
    if (!subLib)
        return;
    if (platform::ask(QStringLiteral("确定要删除选中的钢筋类别及其所属的所有钢筋大样吗？"), platform::Buttons::YesNo,
                      QStringLiteral("请再次确认"))
        != platform::Answer::Yes)
        return;
    if (subLib == m_pShownSubLib)
        showSubLib(nullptr);
    m_pCurLib->removeSubLib(subLib, side());
    const int isSys = side();
    fillSubLibList(isSys);
    m_lastSubLibIndex = -1;
    QListWidget* list = subLibList(isSys);
    if (list->count() > 0) {
        // m_filling is raised around the programmatic row change so it is marked as the dialog's
        // own change rather than the user's.
        m_filling = true;
        list->setCurrentRow(0);
        m_filling = false;
        m_bSys = isSys;
        m_lastSubLibIndex = 0;
        showSubLib(selectedSubLib(isSys));
    } else {
        showSubLib(nullptr);
    }
}

// Only the name changes; the list of the same side is refilled to show it.
void CVes_ModelLibDlg::renameCategory()
{
    if (!isEditable())
        return;
    CVes_ModelRecordSubLib* subLib = selectedSubLib(side());
    if (!subLib)
        return;
    CVes_InputDlg input(this);
    input.set(QStringLiteral("重命名钢筋库子类"), QStringLiteral("输入子类名称"), subLib->name());
    if (input.DoModal() != CVes_InputDlg::IDOK)
        return;
    subLib->changName(input.getText());
    fillSubLibList(side());
}

// Text that does not parse gives 0, which is ignored, like the unchanged number. A new number must
// be unused on both sides, and it must lie in its side's range: m_SysStartIndex to
// m_UseStartIndex-1 for the system side, m_UseStartIndex to 399 for the user side.
void CVes_ModelLibDlg::changeSubLibId()
{
    if (!isEditable())
        return;
    const int isSys = side();
    CVes_ModelRecordSubLib* subLib = selectedSubLib(isSys);
    if (!subLib)
        return;
    CVes_InputDlg input(this);
    input.set(QStringLiteral("重新编号钢筋库子类"), QStringLiteral("输入子类新的编号"),
              QString::number(subLib->MainId()));
    if (input.DoModal() != CVes_InputDlg::IDOK)
        return;
    const int id = atoiText(input.getText());
    if (id == 0 || id == subLib->MainId())
        return;
    // Keys must stay unique and on their side of the library, else shapes
    // of the sub-library could no longer be found by their keys.
    const int low = isSys ? CVes_ModelRecordMainLib::m_SysStartIndex : CVes_ModelRecordMainLib::m_UseStartIndex;
    const int high = isSys ? CVes_ModelRecordMainLib::m_UseStartIndex - 1 : 399;
    bool taken = false;
    for (SubLibArray* libs : {&m_pCurLib->getSyslibArray(), &m_pCurLib->getUselibArray()}) {
        for (const auto& lib : *libs)
            taken = taken || (lib.get() != subLib && lib->MainId() == id);
    }
    if (taken || id < low || id > high) {
        platform::showMessage(QStringLiteral("子库编号%1已被使用，或不在%2至%3之间！").arg(id).arg(low).arg(high),
                              platform::MessageIcon::Warning);
        return;
    }
    // The side is re-sorted and its list refilled because its order follows the numbers. A shown
    // sub-library is refreshed because its shapes' keys carry the number.
    subLib->changeMainId(id);
    m_pCurLib->sortSubLib(isSys);
    fillSubLibList(isSys);
    if (subLib == m_pShownSubLib)
        refreshShapes();
}

// On the user side with no user sub-library yet, the user must first create one; cancelling that
// abandons the shape. With `from`, the new record starts as a copy of it. It is added only if the
// editor returns IDOK.
void CVes_ModelLibDlg::newShape(const CVes_ModelRecord* from)
{
    if (m_pCurLib->getUselibArray().empty() && side() == 0 && !newCategory())
        return;
    std::unique_ptr<CVes_ModelRecord> record = newRecord();
    if (from)
        record->set(from);
    if (editShape(record.get()) != IDOK)
        return;
    addToCategory(record.get());
}

// The shape goes into a sub-library of the side the commands write, chosen by the chooser override
// or the dialog; a null choice counts as a cancel. Add_Copy returns the key of the stored copy.
// When that sub-library is shown, the key is used to select the new item after the refresh.
void CVes_ModelLibDlg::addToCategory(const CVes_ModelRecord* record)
{
    SubLibArray& libs = side() ? m_pCurLib->getSyslibArray() : m_pCurLib->getUselibArray();
    CVes_ModelRecordSubLib* target = nullptr;
    if (const SaveToChooser& chooser = saveToChooser()) {
        if (chooser(libs, &target) != IDOK || !target)
            return;
    } else {
        CSaveToCategoryDlg saveTo(this);
        saveTo.setCategoryArray(&libs);
        if (saveTo.DoModal() != CSaveToCategoryDlg::IDOK || !saveTo.chosenCategory())
            return;
        target = saveTo.chosenCategory();
    }
    const CSteelRecordId key = target->Add_Copy(record);
    if (target == m_pShownSubLib) {
        refreshShapes();
        for (int i = 0; i < int(m_pShowRecords->size()); ++i) {
            if ((*m_pShowRecords)[size_t(i)]->getID() == key)
                selectAndShow(i);
        }
    }
    // The library is saved only if the backup succeeded.
    if (backUp())
        save();
}

int CVes_ModelLibDlg::editShape(CVes_ModelRecord* record)
{
    // The override receives the library kind as its start flag; the built-in dialog's result is
    // folded to IDOK or IDCANCEL.
    if (const ShapeEditor& editor = shapeEditor())
        return editor(record, m_libType);
    CShapeEditorDlg editor(this);
    editor.setEditRecord(record);
    return editor.DoModal() == IDOK ? IDOK : IDCANCEL;
}

// Edits a copy, so cancelling the editor leaves the stored shape untouched. On IDOK the copy is
// written back into the same record object.
void CVes_ModelLibDlg::modifyShape()
{
    if (!isEditable())
        return;
    CVes_ModelRecord* selected = getSelectShape();
    if (!selected)
        return;
    std::unique_ptr<CVes_ModelRecord> copy = newRecord();
    copy->set(selected);
    if (editShape(copy.get()) != IDOK)
        return;
    const bool backedUp = backUp();
    // The item index is taken before refreshShapes rebuilds the list. It is -1 with no shown
    // records, and the vector's size if the record is not found; selectAndShow ignores both.
    const int item = m_pShowRecords ? int(std::find_if(m_pShowRecords->begin(), m_pShowRecords->end(),
                                                       [selected](const auto& r) { return r.get() == selected; })
                                          - m_pShowRecords->begin())
                                    : -1;
    selected->set(copy.get());
    refreshShapes();
    selectAndShow(item);
    // The user side is saved, and the system side too in manage mode, only after a successful
    // backup.
    if (backedUp) {
        saveSide(0);
        if (m_bManage)
            saveSide(1);
    }
    refreshTheUseRecordArray();
}

// Keeps an independent copy, replacing any earlier one. No editability check is made, so system
// shapes can be copied too.
void CVes_ModelLibDlg::copyShape()
{
    const CVes_ModelRecord* selected = getSelectShape();
    if (!selected)
        return;
    m_pCopyRecord = newRecord();
    m_pCopyRecord->set(selected);
}

// The record is erased by pointer from the shown vector, which destroys it through its unique_ptr;
// nothing is saved here.
void CVes_ModelLibDlg::removeSelectedShape()
{
    CVes_ModelRecord* selected = getSelectShape();
    if (!selected || !m_pShowRecords)
        return;
    auto& records = *m_pShowRecords;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [selected](const auto& r) { return r.get() == selected; }),
                  records.end());
    refreshShapes();
}

void CVes_ModelLibDlg::cutShape()
{
    if (!isEditable() || !getSelectShape())
        return;
    // The copy must be taken first, because removal destroys the selected record.
    copyShape();
    removeSelectedShape();
}

void CVes_ModelLibDlg::deleteShape()
{
    if (!isEditable())
        return;
    removeSelectedShape();
}

// Adds a copy of the clipboard record to the selected sub-library of the command side, so the
// clipboard stays intact for repeated pastes.
void CVes_ModelLibDlg::pasteShape()
{
    if (!isEditable()) {
        platform::showMessage(QStringLiteral("系统库不能新建大样"));
        return;
    }
    if (!m_pCopyRecord || !m_pShowRecords)
        return;
    CVes_ModelRecordSubLib* target = selectedSubLib(side());
    if (!target)
        return;
    target->Add_Copy(m_pCopyRecord.get());
    refreshShapes();
}

// Indexes outside the list are ignored. NoUpdate moves the current row without undoing the
// selection made by selectShape.
void CVes_ModelLibDlg::selectAndShow(int item)
{
    if (item < 0 || item >= m_list->GetItemCount())
        return;
    selectShape(item);
    m_list->EnsureVisible(item);
    m_list->setCurrentRow(item, QItemSelectionModel::NoUpdate);
    m_list->setFocus();
}

void CVes_ModelLibDlg::OnMoveForward()
{
    if (!isEditable() || !m_pShowRecords)
        return;
    // Uses the first selected item; item 0 cannot move forward and -1 means no selection.
    const int item = m_list->nextSelectedItem(-1);
    if (item <= 0 || item >= int(m_pShowRecords->size()))
        return;
    std::swap((*m_pShowRecords)[size_t(item)], (*m_pShowRecords)[size_t(item - 1)]);
    refreshShapes();
    selectAndShow(item - 1);
}

void CVes_ModelLibDlg::OnMoveBack()
{
    if (!isEditable() || !m_pShowRecords)
        return;
    // Finds the last selected shape by pointer; the last record cannot move back.
    const CVes_ModelRecord* selected = getSelectShape();
    if (!selected)
        return;
    int item = -1;
    for (int i = 0; i < int(m_pShowRecords->size()); ++i) {
        if ((*m_pShowRecords)[size_t(i)].get() == selected)
            item = i;
    }
    if (item < 0 || item + 1 >= int(m_pShowRecords->size()))
        return;
    std::swap((*m_pShowRecords)[size_t(item)], (*m_pShowRecords)[size_t(item + 1)]);
    refreshShapes();
    selectAndShow(item + 1);
}

// Moves the selected shape to just before the record whose key the user types. Example: with
// A,B,C,D, moving A to C's key first erases A, giving B,C,D. C is then found again at index 1,
// giving B,A,C,D.
void CVes_ModelLibDlg::OnMoveTo()
{
    if (!isEditable() || !m_pShowRecords)
        return;
    const CVes_ModelRecord* moved = getSelectShape();
    if (!moved)
        return;
    CVes_InputDlg input(this);
    input.set(QStringLiteral("请输入移动位置"), QStringLiteral("请输入移动到哪个编号位置"), QString());
    if (input.DoModal() != CVes_InputDlg::IDOK)
        return;
    const CSteelRecordId key = CSteelRecordId::setId(input.getText());
    if (key.m_mainId < 0 || key.m_recordNo < 0)
        return;
    auto& records = *m_pShowRecords;
    const auto target = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->getID() == key; });
    if (target == records.end() || target->get() == moved)
        return;
    const auto from = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == moved; });
    std::unique_ptr<CVes_ModelRecord> taken = std::move(*from);
    records.erase(from);
    // The target is searched again because erasing the moved record invalidates the first iterator
    // and can shift the target's index.
    const auto before = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r->getID() == key; });
    const int item = int(before - records.begin());
    records.insert(before, std::move(taken));
    refreshShapes();
    selectAndShow(item);
}

// Leading blanks of the typed number are dropped, trailing ones kept. A result of 0 from addRecord
// leads to a question naming the record that already uses the number; Yes repeats the call with 1.
// The number file is written in either case.
void CVes_ModelLibDlg::OnUserNumber()
{
    const CVes_ModelRecord* selected = getSelectShape();
    if (!selected)
        return;
    const bool start = m_libType == kStartLib;
    CVes_SteelModelUserIdLib ids;
    if (!ids.readForChange(start))
        return;
    CVes_InputDlg input(this);
    input.set(start ? QStringLiteral("图例用户自定义编号") : QStringLiteral("钢筋大样用户自定义编号"),
              QStringLiteral("输入自定义编号"), QString());
    if (input.DoModal() != CVes_InputDlg::IDOK)
        return;
    QString text = input.getText();
    int blanks = 0;
    while (blanks < text.size() && text.at(blanks).isSpace())
        ++blanks;
    text = text.mid(blanks);
    const CSteelRecordId key = selected->getID();
    if (ids.addRecord(key, text, 0) == 0) {
        const CSteelRecordId owner = ids.getRecordId(text);
        if (platform::ask(QStringLiteral("用户自定义编号[%1]已经用于[%2-%3],是否继续？")
                              .arg(text)
                              .arg(owner.m_mainId)
                              .arg(owner.m_recordNo))
            == platform::Answer::Yes)
            ids.addRecord(key, text, 1);
    }
    const bool written = start ? ids.writeStartFile(QString()) : ids.writeFile(QString());
    if (!written) {
        const QString file =
            start ? CVes_SteelModelUserIdLib::startFilePath() : CVes_SteelModelUserIdLib::steelFilePath();
        platform::showMessage(QStringLiteral("用户自定义编号保存失败：\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(file), platform::writeFailureText(file, 0)),
                              platform::MessageIcon::Stop);
    }
    // The item index is captured before the refresh so the same item can be reselected afterwards.
    const int item = m_list->nextSelectedItem(-1);
    refreshShapes();
    selectAndShow(item);
}

// Manage mode only. Each version edit is read with toInt, so text that is not a number becomes 0;
// only the system side is saved.
void CVes_ModelLibDlg::OnSave()
{
    if (!m_bManage)
        return;
    m_ver1 = m_verEdits[0]->text().toInt();
    m_ver2 = m_verEdits[1]->text().toInt();
    m_ver3 = m_verEdits[2]->text().toInt();
    m_pCurLib->setVer(m_ver1, m_ver2, m_ver3);
    saveSide(1);
}

// A double click edits the shape in manage mode and confirms the choice in chooser mode.
void CVes_ModelLibDlg::OnShapeDoubleClicked()
{
    if (m_bManage)
        OnCommand(ID_MODIFY_SHAPE);
    else
        accept();
}

// Only the number after the first dash of the caption counts: "12-7" and "7" both give 7. A
// rejected number puts the caption back from captions(). An accepted one changes only the record's
// number, without a save or a refresh.
void CVes_ModelLibDlg::OnEndLabelEdit(int item, const QString& text)
{
    if (!m_bManage || !m_pShowRecords || item < 0 || item >= int(m_pShowRecords->size()))
        return;
    CVes_ModelRecord* record = (*m_pShowRecords)[size_t(item)].get();
    const int dash = text.indexOf(QLatin1Char('-'));
    const int number = atoiText(dash >= 0 ? text.mid(dash + 1) : text);
    // A number must be positive and unique in its sub-library, or two
    // shapes would answer to one key.
    const bool taken = std::any_of(m_pShowRecords->begin(), m_pShowRecords->end(), [&](const auto& r) {
        return r.get() != record && r->m_id.m_recordNo == number;
    });
    if (number < 1 || taken) {
        platform::showMessage(QStringLiteral("编号%1无效或已被使用！").arg(number), platform::MessageIcon::Warning);
        m_filling = true;
        m_list->item(item)->setText(m_list->captions().value(item));
        m_filling = false;
        return;
    }
    record->m_id.m_recordNo = number;
}
