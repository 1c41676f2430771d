/*
 * Edits a raw-stock library in place: each finished cell edit writes straight into the library's
 * records, and cancelling copies back a snapshot taken when the grid was first built. The grid is
 * created on first show, taking the place of the stretch the constructor leaves at the top of the
 * layout. After each edit fillGrid rewrites every cell from the records, so a refused or
 * unreadable entry shows the stored value again. Grade and type cells become drop-down lists while
 * selected and turn back into text cells once the selection moves. With the batch box ticked, an
 * edit applies to its row and to every row below it.
 */
#include "tables/quantity/ui/rawstockdlg.h"

#include "envora/rules.h"
#include "envora/steelyuancaidata.h"
#include "grid/gridcell.h"
#include "grid/gridcellcombo.h"
#include "grid/gridctrl.h"
#include "platform/hostservices.h"
#include "tables/quantity/yuancaitext.h"
#include "tables/shared/gradenames.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

using namespace platform::gdi;

namespace {

constexpr int kHeaderHeight = 32;
constexpr COLORREF kGridBack = RGB(226, 239, 253);
constexpr COLORREF kFixedBack = RGB(230, 230, 240);
constexpr DWORD kDropDownList = 3;  // CBS_DROPDOWNLIST

// A column caption and its width in pixels.
struct Heading {
    const char* text;
    int width;  // 0: the grid's default
};

// Indexed by grid column, so the order must match kColGrade, kColDiameter and the other column
// indexes.
constexpr Heading kHeadings[CVes_RawStockDlg::kColumnCount] = {
    {"序号", 40},          {"钢筋级别", 120},      {"钢筋直径\n(mm)", 0},
    {"钢筋类型", 120},     {"定尺长度\n(m)", 0},   {"价格\n(元/吨)", 0},
};

// The leading number of a text as the C library reads it; 0 for none, and
// for what a record cannot hold (infinities, not-a-number, huge values).
double leadingNumber(const QString& text)
{
    // Trailing text is ignored, so "12.5 m" reads as 12.5 and "abc" as 0.
    const QByteArray bytes = text.trimmed().toLatin1();
    const double value = std::strtod(bytes.constData(), nullptr);
    return std::isfinite(value) && std::fabs(value) < 1e9 ? value : 0.0;
}

// The stock length as shown: metres, and for coiled stock the kind of
// coil, which is bought by the metre.
QString lengthText(const CVes_SteelYuanCaiData& record)
{
    QString text = YuanCai_ValueToString(record.lengthMetres(), "%.1f");
    // A negative stored length marks coiled stock, so the coil kind is appended in parentheses.
    if (record.length < 0)
        text += QStringLiteral(" (") + gradenames::coilText(record.grade) + QLatin1Char(')');
    return text;
}

} // namespace

CVes_RawStockDlg::CVes_RawStockDlg(QWidget* parent) : QDialog(parent)
{
    // The constructor only lays out the widgets; the grid waits for the first show, once a library
    // has been set.
    setWindowTitle(QStringLiteral("表格内原材设置"));
    m_batchDownBox = new QCheckBox(QStringLiteral("向下批量修改数据"), this);
    connect(m_batchDownBox, &QCheckBox::toggled, this,
            [this](bool on) { m_bBatchDown = on ? 1 : 0; });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_batchDownBox);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->hide();
    auto* layout = new QVBoxLayout(this);
    // Index 0 of the layout is kept free here; OnInitDialog replaces it with the grid.
    layout->addStretch(1);
    layout->addWidget(m_note);
    layout->addLayout(bottom);
    resize(640, 400);
}

CVes_RawStockDlg::~CVes_RawStockDlg() = default;

bool CVes_RawStockDlg::editDefaultStock(CVes_SteelYuanCaiDataLib& library, QWidget* parent)
{
    CVes_RawStockDlg dialog(parent);
    dialog.m_pYuanCaiLib = &library;
    // The library must be set before exec, because the first show snapshots it and builds the grid
    // from it.
    dialog.showAsDefaultStock();
    return dialog.exec() == QDialog::Accepted;
}

void CVes_RawStockDlg::showAsDefaultStock()
{
    setWindowTitle(QStringLiteral("默认钢筋原材库管理"));
    m_note->setText(QStringLiteral("这里设置的定尺长度与价格用于新建的表格，以及表格中尚未设置原材的钢筋规格；"
                                   "已有表格中的原材请在该表格的“钢筋原材设置”中修改。"));
    m_note->show();
}

void CVes_RawStockDlg::reject()
{
    // m_original exists only once the grid was built, so a dialog closed before its first show
    // leaves the library untouched.
    if (m_pYuanCaiLib && m_original)
        *m_pYuanCaiLib = *m_original;
    QDialog::reject();
}

void CVes_RawStockDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        // Runs once per dialog, on the first show; later shows keep the grid and the snapshot.
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

bool CVes_RawStockDlg::OnInitDialog()
{
    // Answers false without a library, or when the grid already exists, so a second call cannot
    // overwrite the snapshot.
    if (!m_pYuanCaiLib || m_grid)
        return false;
    // The snapshot that reject restores; it is taken before any edit can reach the library.
    m_original = std::make_unique<CVes_SteelYuanCaiDataLib>(*m_pYuanCaiLib);
    m_grid = new CGridCtrl(0, 0, 0, 0, this);
    m_grid->SetDlgCtrlID(kGridId);
    m_grid->SetOwner(this);
    m_grid->SetGridBkColor(kGridBack);
    // Of the three combinations that include a fixed row or column, each gets the fixed colour;
    // plain cells keep the default.
    for (bool fixedRow : {true, false}) {
        for (bool fixedCol : {true, false}) {
            if (fixedRow || fixedCol)
                m_grid->GetDefaultCell(fixedRow, fixedCol)->SetBackClr(kFixedBack);
        }
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Removes the stretch added by the constructor, so the grid takes index 0 and all the spare
    // height.
    delete layout->takeAt(0);  // the place kept for the grid
    layout->insertWidget(0, m_grid, 1);
    fillGrid();
    return true;
}

void CVes_RawStockDlg::fillGrid()
{
    if (!m_grid || !m_pYuanCaiLib)
        return;
    const int count = m_pYuanCaiLib->count();
    m_grid->SetColumnCount(kColumnCount);
    // Row 0 holds the captions, so record i sits in grid row i + 1.
    m_grid->SetRowCount(count + 1);
    m_grid->SetFixedRowCount(1);
    // Only the numbers are fixed, so that every value can be edited.
    m_grid->SetFixedColumnCount(1);
    m_grid->SetRowHeight(0, kHeaderHeight);
    for (int c = 0; c < kColumnCount; ++c) {
        if (kHeadings[c].width > 0)
            m_grid->SetColumnWidth(c, kHeadings[c].width);
        m_grid->SetItemText(0, c, QString::fromUtf8(kHeadings[c].text));
        if (CGridCellBase* cell = m_grid->GetCell(0, c))
            cell->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The grid holds texts only; the records stay the sole source, which is why every edit ends by
    // refilling the grid.
    for (int i = 0; i < count; ++i) {
        const CVes_SteelYuanCaiData& record = *m_pYuanCaiLib->at(i);
        const int r = i + 1;
        m_grid->SetItemText(r, 0, QString::asprintf("%d", r));
        m_grid->SetItemText(r, kColGrade, YuanCai_GradeToString(record.grade));
        m_grid->SetItemText(r, kColDiameter, YuanCai_DNToString(record.DN));
        m_grid->SetItemText(r, kColType, YuanCai_TypeToString(record.steelType));
        m_grid->SetItemText(r, kColLength, lengthText(record));
        m_grid->SetItemText(r, kColPrice, YuanCai_ValueToString(record.price, "%.1f"));
    }
    m_grid->InvalidateGrid();
}

LRESULT CVes_RawStockDlg::OnGridNotify(const GridNotify& notify)
{
    switch (notify.hdr.code) {
    case NM_CLICK:
        OnGridClick(notify.iRow, notify.iColumn);
        break;
    case GridSelChanged:
        OnGridSelChanged(notify.iRow, notify.iColumn);
        break;
    case GridEndEdit:
        OnGridEndEdit(notify.iRow, notify.iColumn);
        break;
    default:
        break;
    }
    return 0;
}

void CVes_RawStockDlg::OnGridClick(int row, int column)
{
    m_nClickRow = row;
    m_nClickCol = column;
}

void CVes_RawStockDlg::resetCell(int row, int column)
{
    if (!m_grid || !m_grid->IsValid(row, column))
        return;
    // Turns any drop-down list back into a plain text cell and clears the read-only bit, so the
    // cell can be typed into again.
    m_grid->SetCellType(row, column, GridCellClass::Of<CGridCell>());
    m_grid->SetItemState(row, column,
                         m_grid->GetItemState(row, column) & ~UINT(GridStateReadOnly));
    m_grid->InvalidateGrid();
}

void CVes_RawStockDlg::makeListCell(int row, int column, const QStringList& options)
{
    resetCell(row, column);
    // When the cell type cannot be changed, the cell stays a plain text cell.
    if (!m_grid->SetCellType(row, column, GridCellClass::Of<CGridCellCombo>()))
        return;
    if (auto* cell = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, column))) {
        cell->SetOptions(options);
        cell->SetStyle(kDropDownList);
    }
    m_grid->InvalidateGrid();
}

void CVes_RawStockDlg::OnGridSelChanged(int row, int column)
{
    // The grid reports the click before the selection: the cell to turn
    // back into text is the one made a list at the last selection.
    if (m_listRow > 0 && m_listCol > 0)
        resetCell(m_listRow, m_listCol);
    // Cleared before the checks below, so a header row or an unlisted column leaves no cell marked
    // as a list.
    m_listRow = m_listCol = -1;
    if (row <= 0 || !m_grid)
        return;
    if (column == kColGrade)
        makeListCell(row, column, yuancai::gradeOptions());
    else if (column == kColType)
        makeListCell(row, column, yuancai::typeOptions());
    else
        return;
    m_listRow = row;
    m_listCol = column;
}

void CVes_RawStockDlg::OnGridEndEdit(int row, int column)
{
    // Row r edits record r - 1; the header row, the number column and rows beyond the records are
    // ignored.
    if (!m_grid || !m_pYuanCaiLib || column < 1 || row < 1 || row > m_pYuanCaiLib->count())
        return;
    const QString text = m_grid->GetItemText(row, column);
    // A diameter no bar can have would make a list that cannot be opened
    // again once saved: it is refused and the records keep theirs.
    if (column == kColDiameter && !envora::isStoredDiameter(leadingNumber(text))) {
        platform::showMessage(QStringLiteral("%1 ——钢筋直径值输入不正确！\n").arg(text.trimmed()),
                              platform::MessageIcon::Stop);
        fillGrid();
        return;
    }
    // Example: an edit in row 3 of 5 records with the batch box ticked gives indexes 2 to 4, so
    // records 3 to 5 change; unticked, only index 2 changes.
    const int last = m_bBatchDown ? m_pYuanCaiLib->count() : row;
    for (int i = row - 1; i < last; ++i) {
        CVes_SteelYuanCaiData& record = *m_pYuanCaiLib->at(i);
        switch (column) {
        case kColGrade:
            // An option gradeOfOption answers 0 for leaves the grade as it is.
            if (const int grade = yuancai::gradeOfOption(text))
                record.grade = grade;
            break;
        case kColDiameter:
            // Already checked above with the same reading, so only a diameter that can be stored
            // reaches here.
            record.DN = float(leadingNumber(text));
            break;
        case kColType:
            // A text that is no choice leaves the type as it is.
            if (const int type = yuancai::typeOfOption(text); type >= 0)
                record.steelType = type;
            break;
        case kColLength:
            // Shown and typed in metres; kept in millimetres.
            record.setLengthMetres(leadingNumber(text));
            break;
        case kColPrice:
            record.price = float(leadingNumber(text));
            break;
        default:
            break;
        }
    }
    // Also shows a length or price that could not be read as the 0 now stored.
    fillGrid();
}
