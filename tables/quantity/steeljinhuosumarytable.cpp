#include "tables/quantity/steeljinhuosumarytable.h"

#include "tables/framework/cell.h"
#include "platform/xlsx/workbook.h"

namespace {

using sheetsetup::Column;
using sheetsetup::TitleText;

using sheetsetup::kNone;

// Text 1 is the note's number, set at the top right above the title; texts
// 2 to 4, the customer, the project and the delivery time, one a line
// below the title.
constexpr TitleText kPurchaseTitleTexts[] = {
    {1, "单号", " ", 40, 2},   {2, "客户名称", " ", 40, 24}, {3, "工程情况", " ", 40, 24},
    {4, "提货时间", " ", 40, 24}, {5, "录入", " ", 30, 0},     {6, "校对", " ", 30, 0},
    {7, "日期", "  ", 30, 2},
};

// Where the workbook sets the delivery time beside the number: over the
// table's right half.
constexpr int kDeliveryTimeColumn = 5;

constexpr Column kPurchaseColumns[] = {
    {"序号", "No.", 10, kNone},
    {"钢筋规格", "Diam", 15, kNone},
    {"总长度", "Total Length", 0, CVes_Template::kMetre},
    {"原材定尺", "Material Length", 15, CVes_Template::kMetre},
    {"原材数量", "Material num", 15, kNone},
    {"总重量", "Total Weight", 22, CVes_Template::kKilogram},
    {"备注", "Remarks", 22, kNone},
};

} // namespace

CVes_SteelJinHuoSumaryTable::CVes_SteelJinHuoSumaryTable()
    : SummaryTextTable(QStringLiteral("钢筋进（提）货单"), kPurchaseTitleTexts, kPurchaseColumns)
{
}

CVes_SteelJinHuoSumaryTable::~CVes_SteelJinHuoSumaryTable() = default;

std::unique_ptr<CVes_TableBase> CVes_SteelJinHuoSumaryTable::createEmpty() const
{
    return std::make_unique<CVes_SteelJinHuoSumaryTable>();
}

unsigned int CVes_SteelJinHuoSumaryTable::firstColumnAlign() const
{
    return CVes_Cell::kAlignCentre;
}

void CVes_SteelJinHuoSumaryTable::fillExcelHeading(platform::xlsx::Worksheet& sheet)
{
    sheet.setText(1, 1, m_texts[0].m_formula);
    const auto named = [&](int i) -> QString {
        const CVes_Variable& text = m_texts[std::size_t(i)];
        return text.m_text + QStringLiteral("：") + text.m_formula.trimmed();
    };
    // Three rows lie above the captions: the number, the customer and the
    // project one a row, the delivery time beside the number.
    int row = 2;
    for (int i = 1; i <= 3; ++i) {
        if (!m_texts[std::size_t(i)].m_text.isEmpty())
            sheet.setText(row++, 1, named(i));
    }
    if (!m_texts[4].m_text.isEmpty())
        sheet.setText(row > 4 ? 2 : row, row > 4 ? kDeliveryTimeColumn : 1, named(4));
}

bool CVes_SteelJinHuoSumaryTable::holdsNumbers(int column) const
{
    return column == kColStockCount || SummaryTextTable::holdsNumbers(column);
}
