#include "tables/processing/liaopaiform.h"

#include "core/model/modelreference.h"
#include "platform/dc.h"
#include "tables/framework/cell.h"
#include "tables/framework/tablehelpers.h"

#include <algorithm>
#include <optional>

using namespace platform::gdi;
using platform::Rect;

namespace {

const QString kHeiti = QStringLiteral("黑体");
// The text height (tag units) a tag's shape numbers are read beside: its
// labels'.
constexpr int kShapeNumberHeight = 40;

} // namespace

// One drawing of the form: the direction sign read from the context, the
// mapping of tag units to logical units and the working cell every cell of
// the layout is drawn through.
class CVes_LiaoPaiForm::Drawing {
public:
    Drawing(const CVes_LiaoPaiForm& form, platform::Dc* dc) : m_form(form), m_dc(dc), m_cell(0, 0)
    {
        const long long extents =
            (long long)dc->GetWindowExt().height() * dc->GetViewportExt().height();
        m_sign = extents < 0 ? -1 : 1;
        m_cell.setScale(form.m_scale);
        m_cell.SetDrawBk(form.m_drawBk);
        m_cell.setbkColor(form.m_bkColor);
        m_cell.SetText(QString(), kHeiti);
    }

    QPoint at(int x, int y) const
    {
        return QPoint(int(m_form.m_origin.x() + x * m_form.m_scale),
                      int(m_form.m_origin.y() + m_sign * y * m_form.m_scale));
    }
    Rect box(int x1, int y1, int x2, int y2) const { return Rect(at(x1, y1), at(x2, y2)); }

    void stroke(const Stroke& stroke)
    {
        if (stroke.points.empty())
            return;
        const platform::Pen pen(PS_SOLID, int(stroke.width * m_form.m_scale),
                                platform::RGB(0, 0, 0));
        const platform::Pen old = m_dc->SelectObject(pen);
        m_dc->MoveTo(at(stroke.points.front().x(), stroke.points.front().y()));
        for (std::size_t i = 1; i < stroke.points.size(); ++i)
            m_dc->LineTo(at(stroke.points[i].x(), stroke.points[i].y()));
        m_dc->SelectObject(old);
    }

    void text(const Rect& rect, const QString& text, const QString& font, int height,
              unsigned align, int border)
    {
        m_cell.SetText(text, font);
        m_cell.setTxtHigh(int(height * m_form.m_scale));
        m_cell.setTextAligh(align);
        m_cell.SetDrawBorder(border);
        draw(rect);
    }

    // The width `text` takes on one line at `height` (tag units), with the
    // room a cell keeps on either side of it, in logical units; on a screen
    // at no less than the height a reader reads there.
    int textWidth(const QString& text, const QString& font, int height)
    {
        m_cell.SetText(text, font);
        m_cell.setTxtHigh(int(height * m_form.m_scale));
        return m_cell.textWidth(m_dc);
    }

    // The bar's shape fitted into the cell; an empty bordered cell without one.
    void shape(const Rect& rect, int border)
    {
        if (!m_form.m_shape) {
            text(rect, QString(), kHeiti, 36, CVes_Cell::kAlignCentre, border);
            return;
        }
        m_form.m_shape->setMapRatio(m_form.m_shapeScale);
        m_cell.SetModel(m_form.m_shape);
        m_cell.setModelUnit(m_form.m_shapeUnit);
        m_cell.setTextAligh(CVes_Cell::kAlignCentre);
        // The height the shape's numbers are read beside.
        m_cell.setTxtHigh(int(kShapeNumberHeight * m_form.m_scale));
        m_cell.SetDrawBorder(border);
        draw(rect);
    }

private:
    void draw(const Rect& rect)
    {
        if (m_form.m_drawBk)
            m_cell.DrawBk(m_dc, 0, 0, rect, 0);
        m_cell.Draw(m_dc, 0, 0, rect, 0);
    }

    const CVes_LiaoPaiForm& m_form;
    platform::Dc* m_dc;
    CVes_Cell m_cell;
    int m_sign = 1;
};

CVes_LiaoPaiForm::CVes_LiaoPaiForm() = default;

CVes_LiaoPaiForm::CVes_LiaoPaiForm(platform::Dc* dc, QPoint origin, double scale)
    : m_dc(dc), m_origin(origin), m_scale(scale)
{
}

void CVes_LiaoPaiForm::setData(const QString& project, const QString& storey,
                               const QString& eleType, const QString& tagNumber,
                               const QString& remark, const QString& element,
                               const QString& barNumber, const QString& count,
                               const QString& grade, const QString& cutLength,
                               CVes_ModelReference* shape)
{
    m_project = project;
    m_storey = storey;
    m_eleType = eleType;
    m_tagNumber = tagNumber;
    m_remark = remark;
    m_element = element;
    m_barNumber = barNumber;
    m_count = count;
    m_grade = grade;
    m_cutLength = cutLength;
    m_shape = shape;
}

int CVes_LiaoPaiForm::HitTest(QPoint point) const
{
    Rect rect = m_hitRect;
    rect.NormalizeRect();
    return rect.PtInRect(point) ? 1 : 0;
}

QString CVes_LiaoPaiForm::elementText() const
{
    QString text = m_storey;
    if (!m_storey.isEmpty() && !m_eleType.isEmpty())
        text += QStringLiteral("__");
    text += m_eleType;
    if (!text.isEmpty())
        text += u'\n';
    return text + m_element;
}

QString CVes_LiaoPaiForm::cutLengthLabel() const
{
    switch (m_lengthUnit) {
    case 0: return QStringLiteral("断料长度(mm)");
    case 1: return QStringLiteral("断料长度(cm)");
    default: return QStringLiteral("断料长度(m)");
    }
}

QString CVes_LiaoPaiForm::countLabel() const
{
    return isGraded() ? QStringLiteral("支/组数") : QStringLiteral("根数");
}

bool CVes_LiaoPaiForm::isGraded() const
{
    return m_shape && m_shape->isMultiVal();
}

int CVes_LiaoPaiForm::cutLengthHeight() const
{
    return m_cutLength.indexOf(u'\n') > 0 ? 40 : 64;
}

QString CVes_LiaoPaiForm::contentText(Content content) const
{
    switch (content) {
    case Content::Project: return m_project;
    case Content::Storey: return m_storey;
    case Content::EleType: return m_eleType;
    case Content::TagNumber: return m_tagNumber;
    // A remark breaks its lines as on the sheets it comes from.
    case Content::Remark: return remarkText(m_remark);
    case Content::Element: return m_element;
    case Content::BarNumber: return m_barNumber;
    case Content::Count: return m_count;
    case Content::Grade: return m_grade;
    case Content::Weight: return m_weight;
    case Content::CutLength: return m_cutLength;
    case Content::ElementText: return elementText();
    case Content::CutLengthLabel: return cutLengthLabel();
    case Content::CountLabel: return countLabel();
    case Content::ProjectStorey:
        return m_storey.isEmpty() ? m_project
                                  : QString::asprintf("%s-%s", qUtf8Printable(m_project),
                                                      qUtf8Printable(m_storey));
    case Content::Label:
    case Content::Shape: break;
    }
    return QString();
}

QString CVes_LiaoPaiForm::cellText(const CellSpec& cell) const
{
    const QString label = cell.text ? QString::fromUtf8(cell.text) : QString();
    if (cell.content == Content::Label)
        return label;
    // A run (a text after its prefix) of a graded bar's count says itself
    // what it counts, bars a group and groups, on the run's one line
    // ("根数：" would read "5支/组" as the bars of the tag).
    if (cell.content == Content::Count && cell.text && isGraded())
        return QString(m_count).replace(u'\n', u' ');
    return label + contentText(cell.content);
}

void CVes_LiaoPaiForm::drawLayout(platform::Dc* dc, const LayoutSpec& layout)
{
    if (!dc)
        return;
    Drawing drawing(*this, dc);
    for (const Rect& r : layout.backgrounds)
        drawing.text(drawing.box(r.left, r.top, r.right, r.bottom), QString(), kHeiti, 36,
                     CVes_Cell::kAlignCentre, 1);
    for (const Stroke& stroke : layout.strokes)
        drawing.stroke(stroke);
    if (layout.hit)
        m_hitRect = drawing.box(layout.hit->left, layout.hit->top, layout.hit->right,
                                layout.hit->bottom);
    // Where the run beside a left run begins, once the two have shared
    // their row.
    std::optional<int> besideFrom;
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const CellSpec& cell = layout.cells[i];
        Rect rect = drawing.box(cell.x1, cell.y1, cell.x2, cell.y2);
        if (cell.content == Content::Shape) {
            drawing.shape(rect, cell.border);
            continue;
        }
        if (besideFrom) {
            rect.left = *besideFrom;
            besideFrom.reset();
        }
        const CellSpec* beside = i + 1 < layout.cells.size() ? &layout.cells[i + 1] : nullptr;
        if (isLeftRun(cell) && beside && isRightRunBeside(*beside, cell)) {
            const Rect besideRect = drawing.box(beside->x1, beside->y1, beside->x2, beside->y2);
            const int split = splitRow(drawing, cell, *beside, rect.left, besideRect.left, rect.right);
            rect.right = split;
            besideFrom = std::max(split, besideRect.left);
        }
        drawing.text(rect, cellText(cell), fontOf(cell), textHeight(cell), cell.align, cell.border);
    }
}

// A run set from the left takes its row up to the text the run beside it
// sets from the right end; where the two need more than the row, the left
// one keeps what it needs, down to its own column, and the right one gets
// smaller in the rest.
int CVes_LiaoPaiForm::splitRow(Drawing& drawing, const CellSpec& left, const CellSpec& right,
                               int rowLeft, int rightColumn, int rowRight) const
{
    const int leftNeeds = drawing.textWidth(cellText(left), fontOf(left), textHeight(left));
    const int rightNeeds = drawing.textWidth(cellText(right), fontOf(right), textHeight(right));
    if (rowRight - rightNeeds >= rowLeft + leftNeeds)
        return rowRight - rightNeeds;
    return std::clamp(rowLeft + leftNeeds, std::min(rightColumn, rowRight), rowRight);
}

QString CVes_LiaoPaiForm::fontOf(const CellSpec& cell)
{
    return QString::fromUtf8(cell.font ? cell.font : "黑体");
}

int CVes_LiaoPaiForm::textHeight(const CellSpec& cell) const
{
    return cell.height < 0 ? cutLengthHeight() : cell.height;
}

bool CVes_LiaoPaiForm::isLeftRun(const CellSpec& cell)
{
    return cell.text && cell.content != Content::Label && cell.border == 0
        && cell.align == CVes_Cell::kAlignLeft;
}

bool CVes_LiaoPaiForm::isRightRunBeside(const CellSpec& cell, const CellSpec& left)
{
    return cell.text && cell.content != Content::Label && cell.border == 0
        && cell.align == CVes_Cell::kAlignRight && cell.y1 == left.y1 && cell.y2 == left.y2
        && cell.x2 <= left.x2 && cell.x1 >= left.x1;
}
