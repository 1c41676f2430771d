#include "tables/processing/ui/processtableeditview.h"

#include "tables/framework/cellentry.h"

#include "core/geometry/text.h"
#include "core/model/processsteel.h"
#include "envora/usercustom.h"
#include "platform/archive.h"
#include "platform/disposal.h"
#include "platform/hostservices.h"
#include "shapeui/bendkitexports.h"
#include "tables/barlist/setuptable.h"
#include "tables/framework/importplace.h"
#include "tables/processing/processtable.h"
#include "tables/framework/ui/numberingquestions.h"
#include "tables/processing/processtableeditline.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScopeGuard>
#include <QMainWindow>
#include <QStatusBar>
#include <QMouseEvent>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

using EditLine = CVes_ProcessTableEditLine;

// The window styles of the cell edit box.
constexpr unsigned kEditStyle = inplace::WS_CHILD | inplace::WS_VISIBLE | inplace::WS_BORDER
                                | inplace::WS_TABSTOP | inplace::ES_CENTER
                                | inplace::ES_AUTOHSCROLL;

const QString kVersionMessage = QStringLiteral(
    "此文件版本与您使用的程序版本不符，无法正常显示。\n若想正常显示表格内容，请升级Rodo表到最新的版本！");

} // namespace

CVes_ProcessTableEditView::CVes_ProcessTableEditView(QWidget* parent) : CVes_TableViewBase(parent)
{
    // Undo and Redo put the tags back as the sheet stood: what the strip
    // said is over.
    connect(this, &CVes_TableViewBase::undoStepTaken, this, [this] { hideNotice(); });
}

CVes_ProcessTableEditView::~CVes_ProcessTableEditView() = default;

CVes_ProcessTable* CVes_ProcessTableEditView::processTable() const
{
    return dynamic_cast<CVes_ProcessTable*>(m_table);
}

// Editors

QFont CVes_ProcessTableEditView::editFont(int textHeight) const
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, textHeight));
    font.setWeight(QFont::Weight(600));
    font.setStyleHint(QFont::Serif);
    return font;
}

void CVes_ProcessTableEditView::openEditBox(const platform::Rect& box, int row, int column,
                                            const QString& text, int textHeight,
                                            unsigned firstChar, bool select)
{
    endEdit();
    m_inPlaceEdit = new CVes_InPlaceEdit(viewport(), box, kEditStyle, kInPlaceEditId, row, column,
                                         text, firstChar);
    m_inPlaceEdit->setOwner(this);
    m_inPlaceEdit->setFont(editFont(textHeight));
    if (select)
        m_inPlaceEdit->selectAll();
    if (firstChar == inplace::kClick)
        noteOpenedEdit(row, column, text);
    else
        forgetOpenedEdit();
}

void CVes_ProcessTableEditView::openRowTypeList(const platform::Rect& box, int row, int column,
                                                const QString& text, int textHeight)
{
    endEdit();
    m_inPlaceList = new CVes_InPlaceList(viewport(), box, CVes_InPlaceList::CBS_DROPDOWNLIST,
                                         kRowTypeListId, row, column, processRowTypeNames(), text,
                                         inplace::kClick);
    m_inPlaceList->setOwner(this);
    m_inPlaceList->setFont(editFont(textHeight));
    m_inPlaceList->showPopup();
}

void CVes_ProcessTableEditView::EditCell(int row, int column, QPoint point)
{
    CVes_ProcessTable* table = processTable();
    if (!table)
        return;
    auto* line = dynamic_cast<EditLine*>(table->getLine(row));
    if (!line)
        return;
    const platform::Rect box = LPtoDP(table->cellRect(row, column));
    const int height = LPtoDP(table->cellTextHeight(row, column));
    if (column == CVes_ProcessTable::kColPart) {
        openRowTypeList(box, row, column, processRowTypeName(line->getType()), height);
        return;
    }
    if (line->getType() == EditLine::kSteelRow && column == CVes_ProcessTable::kColShape) {
        editShapeVariable(row, column, point);
        return;
    }
    QString text;
    if (table->getCellEditText(row, column, text))
        openEditBox(box, row, column, text, height, inplace::kClick, true);
}

void CVes_ProcessTableEditView::editShapeVariable(int row, int column, QPoint point)
{
    CVes_BarCore* bar = m_table->getSteel(row);
    CVes_Variable* variable = bar ? bar->getSelectVar(DPtoLP(point)) : nullptr;
    if (!variable || variable->m_type < CVes_Variable::kGiven)
        return;
    // The dimension is found again by its name when the edit ends: the bar
    // may have been replaced meanwhile.
    m_editVariable = variable->m_text;
    const QString text =
        cellentry::dimensionText(*variable, bar->isMultiVal() != 0, m_table->shapeLengthUnit());

    // A shape drawn small in its cell has small dimensions: the editor keeps
    // at least the cell's text height, to stay readable, and is never lower
    // than its text.
    const double scale = bar->getScale() > 0.0 ? bar->getScale() : 1.0;
    const int textHeight = std::max(std::abs(LPtoDP(int(variable->m_height / scale))),
                                    std::abs(LPtoDP(m_table->getTxtHight(row, column))));
    platform::Rect own;
    variable->LocateRect(own);
    const QPoint centre = point;
    const int textWidth = QFontMetrics(editFont(textHeight)).horizontalAdvance(text) + 8;
    const int halfWidth = std::max(std::abs(LPtoDP(int(own.Width() / scale))), textWidth) / 2 + 1;
    const int halfHeight = std::max(std::abs(LPtoDP(int(own.Height() / scale))), textHeight + 4) / 2;
    const platform::Rect box(centre.x() - halfWidth, centre.y() - halfHeight,
                             centre.x() + halfWidth, centre.y() + halfHeight);
    openEditBox(box, row, column, text, textHeight, inplace::kClick, true);
}

int CVes_ProcessTableEditView::isCanEditVar(int row, int column, QPoint point)
{
    if (!m_table || column != CVes_ProcessTable::kColShape)
        return 0;
    CVes_TableBaseLine* line = m_table->getLine(row);
    if (!line || !line->isSteelLine())
        return 0;
    CVes_Variable* variable = line->getSteel()->getSelectVar(DPtoLP(point));
    return variable && variable->m_type > CVes_Variable::kComputed ? 1 : 0;
}

void CVes_ProcessTableEditView::EditoutSideVar(int row, int index, QPoint, QWidget*)
{
    m_curEditVar = nullptr;
    if (!m_table || row != CVes_TableBase::kTitleTextRow || index < 0 || index > 6)
        return;
    const int text = index == 0 ? 0 : index + 1;
    CVes_Variable* variable = &m_table->m_texts[std::size_t(text)];
    if (variable->m_type != CVes_Variable::kTextKind)
        return;
    m_curEditVar = variable;
    // The box lies over the text as drawn, in the view's own client area
    // whose coordinates it is given in, and is wide enough to show the text.
    CVes_Variable shown = shownTitle(text);
    const int height = LPtoDP(shown.m_height);
    platform::Rect box = textEditBox(shown);
    const int wanted = QFontMetrics(editFont(height)).horizontalAdvance(variable->m_formula) + 3 * height;
    box.right = std::max(box.right, box.left + wanted);
    openEditBox(box, row, index, variable->m_formula, height, inplace::kClick, true);
}

void CVes_ProcessTableEditView::EditCurCell(unsigned ch)
{
    CVes_ProcessTable* table = processTable();
    if (!table)
        return;
    const int row = table->getCurRow();
    const int column = table->getCurCol();
    if (row < 1 || column < 0)
        return;
    QString text;
    auto* line = dynamic_cast<EditLine*>(table->getLine(row));
    const bool shapeCell = line && line->getType() == EditLine::kSteelRow
                           && column == CVes_ProcessTable::kColShape;
    if (shapeCell) {
        // The dimension in use (the new shape's first, or the one Enter
        // chose) takes what is typed; without one it is a shape number.
        CVes_BarCore* bar = line->getProcessSteel()->isNull() ? nullptr : table->getSteel(row);
        const CVes_Variable* inUse = bar ? bar->getUsingVar() : nullptr;
        if (inUse && inUse->m_type >= CVes_Variable::kGiven) {
            typeIntoDimension(row, column, *bar, *inUse, ch);
            return;
        }
        m_editVariable.clear();
    } else if (!table->getCellEditText(row, column, text)) {
        return;
    }
    const platform::Rect box = LPtoDP(table->cellRect(row, column));
    // The character takes the place of the cell's text.
    openEditBox(box, row, column, inplace::charText(ch),
                LPtoDP(table->cellTextHeight(row, column)), inplace::kEnter, false);
}

void CVes_ProcessTableEditView::typeIntoDimension(int row, int column, CVes_BarCore& bar,
                                                  const CVes_Variable& variable, unsigned ch)
{
    m_editVariable = variable.m_text;
    // The box lies over the dimension as the page draws it, at least as
    // high as the cell's text.
    const double scale = bar.getScale() > 0.0 ? bar.getScale() : 1.0;
    const int textHeight = std::max(std::abs(LPtoDP(int(variable.m_height / scale))),
                                    std::abs(LPtoDP(m_table->getTxtHight(row, column))));
    const platform::Rect cell = m_table->getRect(row, column);
    const QPoint at = variable.m_position.ToPoint();
    const QPoint centre =
        LPtoDP(QPoint(cell.left + int(at.x() / scale), cell.top + int(at.y() / scale)));
    const QString text = inplace::charText(ch);
    const int halfWidth =
        std::max(QFontMetrics(editFont(textHeight)).horizontalAdvance(QStringLiteral("00000000")),
                 textHeight * 4) / 2;
    const int halfHeight = (textHeight + 4) / 2 + 1;
    const platform::Rect box(centre.x() - halfWidth, centre.y() - halfHeight,
                             centre.x() + halfWidth, centre.y() + halfHeight);
    openEditBox(box, row, column, text, textHeight, inplace::kEnter, false);
}

void CVes_ProcessTableEditView::useDimensionOnEnter()
{
    CVes_ProcessTable* table = processTable();
    const int row = table ? table->getCurRow() : -1;
    auto* line = table ? dynamic_cast<EditLine*>(table->getLine(row)) : nullptr;
    if (!line || line->getType() != EditLine::kSteelRow || line->getProcessSteel()->isNull()
        || table->getCurCol() != CVes_ProcessTable::kColShape)
        return;
    CVes_BarCore* bar = table->getSteel(row);
    if (bar && !bar->getUsingVar())
        table->useFirstDimension(row);
    repaintView();
}

// Commit

void CVes_ProcessTableEditView::inPlaceEditEnded(const InPlaceEditNotify& notify)
{
    if (!m_table || notify.hdr.code != InPlaceEditNotify::LVN_ENDLABELEDIT)
        return;
    const unsigned id = notify.hdr.idFrom & 0xFFFFu;
    if (id != kInPlaceEditNotifyId && id != kRowTypeListId)
        return;
    // A click opens the editor on the cell's own text; given back unchanged
    // it is no edit (an empty row would otherwise become a bar).
    const bool givenBack =
        notify.item.pszText
        && givesBackOpenedEdit(notify.item.iItem, notify.item.iSubItem, *notify.item.pszText);
    forgetOpenedEdit();
    // Escape ends an edit without a text: nothing is committed.
    if (!notify.item.pszText || givenBack)
        return;
    if (NowFengmian()) {
        EndFengmianEdit(*notify.item.pszText);
        return;
    }
    EndCellEdit(notify.item.iItem, notify.item.iSubItem, *notify.item.pszText);
}

void CVes_ProcessTableEditView::EndCellEdit(int row, int column, const QString& text)
{
    CVes_ProcessTable* table = processTable();
    if (!table)
        return;
    if (row == CVes_TableBase::kTitleTextRow) {
        if (m_curEditVar && m_curEditVar->m_type == CVes_Variable::kTextKind)
            m_curEditVar->m_formula = text;
        commitTail();
        return;
    }
    if (row < 1) {
        commitTail();
        return;
    }
    const QString variable = column == CVes_ProcessTable::kColShape ? m_editVariable : QString();
    CVes_TableBaseLine* line = table->getLine(row);
    const bool newBar = line && line->isNull() != 0;
    if (table->commitCell(row, column, text, variable)) {
        // The numbering after the edit tells which tags it moved: the rows
        // it numbered are all an edit can move.
        const CVes_ProcessTable::TagMoves moves = table->numberingMoves();
        commitTail();
        tellMoves(moves, newBar ? QStringLiteral("已添加钢筋行") : QStringLiteral("已修改钢筋行"));
        return;
    }
    // A refused entry edits nothing: no value stays marked but the one the
    // next keys go to.
    table->keepEditMarkOnCurrentCell();
    repaintView();
}

void CVes_ProcessTableEditView::commitTail()
{
    m_table->AddUndo();
    m_table->setModified(1);
    repaintView();
    notifyFrame();
    setModify(true);
}

// Keys and mouse

void CVes_ProcessTableEditView::OnKeyDown(QKeyEvent* event)
{
    if (m_table && event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        checkTable();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    cellEditKeyDown(event);
    if (enter && m_table && !isHaveEditWnd())
        useDimensionOnEnter();
}

void CVes_ProcessTableEditView::OnLButtonDown(unsigned flags, QPoint point)
{
    CVes_TableViewBase::OnLButtonDown(flags, point);
    // The frame shows the property pane of the new selection.
    if (m_table)
        notifyFrame();
}

void CVes_ProcessTableEditView::OnChar(int ch)
{
    if (m_table && ch >= 32 && ch <= 126)
        EditCurCell(unsigned(ch));
}

bool CVes_ProcessTableEditView::focusNextPrevChild(bool)
{
    // Tab moves between the sheet's cells, not between windows.
    return false;
}

void CVes_ProcessTableEditView::OnLButtonDblClk(unsigned flags, QPoint point)
{
    if (!m_table)
        return;
    endEdit();
    if (!NowFengmian())
        openAtPoint(point);
    CVes_TableViewBase::OnLButtonDblClk(flags, point);
}

void CVes_ProcessTableEditView::openAtPoint(QPoint point)
{
    int row = -1;
    int column = -1;
    if (!m_table->HitTest(DPtoLP(point), row, column))
        return;
    if (row == CVes_TableBase::kTitleTextRow && column >= 0) {
        EditoutSideVar(row, column, point, nullptr);
        return;
    }
    CVes_TableBaseLine* line = m_table->getLine(row);
    if (row > 0 && m_table->haveContent(row) && line && line->isSteelLine()
        && column == CVes_ProcessTable::kColShape)
        chooseShapeFor(m_table->getSelectRow());
}

void CVes_ProcessTableEditView::changeSteel(int row, int)
{
    if (m_table)
        chooseShapeFor(row);
}

void CVes_ProcessTableEditView::chooseShapeFor(int row)
{
    CVes_BarCore* bar = m_table->getSteel(row);
    if (!bar)
        return;
    CSteelRecordId id(-1, -1);
    if (runShapeChooser(Info_GetUserCustomSteelSelectMode() != 0, &id) != 1)
        return;
    bar->setRecordId(id);
    if (CVes_TableBaseLine* selected = m_table->getLine(m_table->getSelectRow()))
        selected->setNull(0);
    commitTail();
}

int CVes_ProcessTableEditView::runShapeChooser(bool large, CSteelRecordId* id)
{
    return large ? quickSelectSteel(id) : quickSelectSteelNew(id);
}

// Check and imports

void CVes_ProcessTableEditView::checkTable()
{
    if (CVes_ProcessTable* table = processTable())
        table->checkTable();
}

QString CVes_ProcessTableEditView::chooseImportFile(const QString& filter, const QString&)
{
    return askImportFile(filter);
}

bool CVes_ProcessTableEditView::openImport(CVes_TableBase& source, const QString& filter,
                                           const QString& pattern)
{
    const QString path = chooseImportFile(filter, pattern);
    if (path.isEmpty())
        return false;
    // A long list takes seconds to read: it is read on a worker behind the
    // progress window, into a sheet nothing else sees until then.
    bool read = false;
    bool newer = false;
    const bool ran = platform::runWithProgress(
        QStringLiteral("正在读取文件……"), true,
        [&](const std::atomic<bool>& cancel, const platform::WorkProgress&) {
            try {
                read = source.OpenFile(path) != 0;
            } catch (const platform::SchemaError& e) {
                // Only a later version's number sends the user to upgrade;
                // any other is a damaged file.
                newer = e.isNewer();
            }
            return !cancel;
        });
    if (!ran)
        return false;
    if (newer) {
        platform::showMessage(kVersionMessage, platform::MessageIcon::Warning);
        return false;
    }
    if (!read) {
        platform::showMessage(QStringLiteral("导入失败，文件无法读取：\n%1").arg(path),
                              platform::MessageIcon::Warning);
        return false;
    }
    // Lengths are lengths: a sheet whose shapes show in another unit brings
    // the same bars.
    return true;
}

void CVes_ProcessTableEditView::importSteelFromSetUp()
{
    CVes_ProcessTable* table = processTable();
    // A long list takes longer to free than the window may stand still: it
    // goes on the disposal thread.
    auto read = std::make_unique<CVes_SetupTable>();
    const auto freeRead = qScopeGuard([&read] { platform::disposeInBackground(read); });
    CVes_SetupTable& list = *read;
    if (!table
        || !openImport(list, QStringLiteral("钢筋配料单(*.pld)"), QStringLiteral("*.pld")))
        return;
    const bool merge = platform::ask(QStringLiteral("配料单中相同钢筋是否归并为一种加工钢筋？"))
                       != platform::Answer::No;
    // The answer is the bar list's merge setting for this conversion, which
    // runs on a worker: the list read is nobody else's.
    list.setLiaoPaiGuibing(merge ? 1 : 0);
    TableLineList rows;
    const bool converted = platform::runWithProgress(
        QStringLiteral("正在转换钢筋……"), true,
        [&](const std::atomic<bool>& cancel, const platform::WorkProgress&) {
            rows = list.transformProcess(merge ? 1 : 0, 1);
            return !cancel;
        });
    if (!converted) {
        qDeleteAll(rows);
        return;
    }
    if (!table->confirmImport(rows)) {
        qDeleteAll(rows);
        return;
    }
    const CVes_ProcessTable::TagMoves moves = table->import(rows);
    importTail();
    tellImported(moves, QStringLiteral("已导入钢筋配料单"));
}

void CVes_ProcessTableEditView::importSteelFromProcess()
{
    CVes_ProcessTable* table = processTable();
    CVes_ProcessTable other;
    if (!table
        || !openImport(other, QStringLiteral("钢筋加工明细单(*.jgd)"), QStringLiteral("*.jgd")))
        return;
    const CVes_ProcessTable::TagNumbers tags = table->tagNumbers();
    table->clearNullLineOfEnd();
    table->append(&other);
    importTail();
    tellImported(table->tagMovesSince(tags), QStringLiteral("已导入加工单"));
}

void CVes_ProcessTableEditView::importTail()
{
    afterTableEdit();
}

void CVes_ProcessTableEditView::afterTableEdit()
{
    repaintView();
    notifyFrame();
    setModify(true);
}

// Rows and numbers

void CVes_ProcessTableEditView::OnInsertRow(int flag)
{
    CVes_ProcessTable* table = processTable();
    if (!table)
        return;
    endEdit();
    const CVes_ProcessTable::TagNumbers before = table->tagNumbers();
    const TableLineList rows = table->lines();
    table->InsertRow(flag);
    if (table->lines() == rows)
        return;
    afterTableEdit();
    tellMovedTags(before, QStringLiteral("已插入钢筋行"));
}

void CVes_ProcessTableEditView::insertClipBoard()
{
    CVes_ProcessTable* table = processTable();
    if (!table || !table->canPaste())
        return;
    const CVes_ProcessTable::TagNumbers tags = table->tagNumbers();
    table->InsertClip();
    table->regenData();
    table->AddUndo();
    afterTableEdit();
    tellMovedTags(tags, QStringLiteral("已插入剪切板中的钢筋行"));
}

void CVes_ProcessTableEditView::numberSteel(int share, int all, int continuous)
{
    CVes_ProcessTable* table = processTable();
    if (!table || !numbering::confirmRenumber())
        return;
    table->NumberSteel(share, all, continuous);
    afterTableEdit();
    hideNotice();
}

void CVes_ProcessTableEditView::clearNumbers()
{
    CVes_ProcessTable* table = processTable();
    if (!table || !numbering::confirmClear())
        return;
    table->clearNumber();
    afterTableEdit();
    hideNotice();
}

int CVes_ProcessTableEditView::tellMovedTags(const CVes_ProcessTable::TagNumbers& before,
                                             const QString& edit)
{
    CVes_ProcessTable* table = processTable();
    // No tag was numbered before the edit: none moved (and a long sheet's
    // tags are not looked up).
    if (!table || before.isEmpty())
        return 0;
    return tellMoves(table->tagMovesSince(before), edit);
}

int CVes_ProcessTableEditView::tellMoves(const CVes_ProcessTable::TagMoves& moves,
                                         const QString& edit)
{
    // The tags follow the sheet's order: a bar put before others moves
    // their tag numbers on, which the user should not find out only from
    // the printed tags.
    if (moves.moved == 0)
        return 0;
    const QString change = moves.by > 0 ? QStringLiteral("依次加 %1").arg(moves.by)
                                        : QStringLiteral("依次减 %1").arg(-moves.by);
    showNotice(QStringLiteral("%1：其后 %2 根钢筋的料牌编号%3。已打印的料牌与本表不再相符："
                              "撤销（Ctrl+Z）可复原，或执行“钢筋编号”后重新打印料牌。")
                   .arg(edit)
                   .arg(moves.moved)
                   .arg(change));
    return moves.moved;
}

void CVes_ProcessTableEditView::tellImported(const CVes_ProcessTable::TagMoves& moves,
                                             const QString& edit)
{
    if (tellMoves(moves, edit) == 0 && noticeShown())
        showNotice(QStringLiteral("%1：已有钢筋的料牌编号未变。此前的改动已使料牌编号与已打印的料牌"
                                  "不符：撤销（Ctrl+Z）可复原，或执行“钢筋编号”后重新打印料牌。")
                       .arg(edit));
}

void CVes_ProcessTableEditView::showNotice(const QString& text)
{
    m_notice = text;
    // Where the user looks: a strip over the top of the page, which stays
    // until the tags are put back or numbered anew.
    if (!m_noticeStrip) {
        m_noticeStrip = new QLabel(viewport());
        m_noticeStrip->setObjectName(QStringLiteral("tagNotice"));
        m_noticeStrip->setWordWrap(true);
        m_noticeStrip->setMargin(4);
        m_noticeStrip->setAutoFillBackground(true);
        QPalette colours = m_noticeStrip->palette();
        colours.setColor(QPalette::Window, QColor(0xFF, 0xF1, 0xB8));
        colours.setColor(QPalette::WindowText, QColor(0x80, 0x20, 0x00));
        m_noticeStrip->setPalette(colours);
        m_noticeStrip->setFrameShape(QFrame::Box);
    }
    m_noticeStrip->setText(text);
    m_noticeStrip->setGeometry(0, 0, viewport()->width(),
                               m_noticeStrip->heightForWidth(viewport()->width()));
    m_noticeStrip->show();
    m_noticeStrip->raise();
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
        frame->statusBar()->showMessage(text, 15000);
}

void CVes_ProcessTableEditView::hideNotice()
{
    if (!m_noticeStrip || m_noticeStrip->isHidden())
        return;
    m_noticeStrip->hide();
    // Nor does the status bar say it any longer.
    if (auto* frame = qobject_cast<QMainWindow*>(window());
        frame && frame->statusBar()->currentMessage() == m_notice)
        frame->statusBar()->clearMessage();
}

void CVes_ProcessTableEditView::resizeEvent(QResizeEvent* event)
{
    CVes_TableViewBase::resizeEvent(event);
    if (m_noticeStrip)
        m_noticeStrip->setGeometry(0, 0, viewport()->width(),
                                   m_noticeStrip->heightForWidth(viewport()->width()));
}

bool CVes_ProcessTableEditView::noticeShown() const
{
    return m_noticeStrip && !m_noticeStrip->isHidden();
}
