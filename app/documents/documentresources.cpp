/*
 * Builds the document windows' toolbars, their button icons and the texts of their commands, and
 * registers them with the widgara resources. Each toolbar in the fixed table is turned into an
 * ordered list of shown buttons by shownButtons. Grade commands come ahead of the grade bars' own
 * buttons, and the connection bar takes the connection commands instead of its table.
 * registerDocumentResources then records each bar's ids in order, separators included, gives every
 * other button a two-part text and a drawn icon in the bar's colour, and finally fills the texts
 * of commands that sit on no toolbar.
 */
#include "app/documents/documentresources.h"

#include "app/documents/connectcommands.h"
#include "app/documents/documentids.h"
#include "app/documents/gradecommands.h"
#include "widgara/resources.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <span>
#include <vector>

namespace {

// One row of a toolbar table; a separator is written as id 0 with both texts null.
struct Button {
    int id;
    const char* text;  // status prompt and tooltip
    const char* label; // what its icon shows
};

// The colour is used for the label of every icon on the bar.
struct ToolBar {
    int id;
    QColor colour;
    std::vector<Button> buttons; // id 0: a separator
};

// A button as it is registered: its command, its text and its label.
struct ShownButton {
    int id;
    QString text;
    QString label;
};

// The grade commands a toolbar starts with.
std::span<const GradeCommand> gradeButtonsOf(int barId)
{
    // Only these two bars start with grade commands; any other bar gets an empty span, so the loop
    // in shownButtons adds nothing for it.
    if (barId == IDR_TB_GRADE_SIZE)
        return gradeCommands();
    if (barId == IDR_TB_MORE_GRADES)
        return moreGradeCommands();
    return {};
}

// Order of the result: the bar's grade commands first, then its table buttons, so the grade bar
// shows its five grades before the "…" button. Separators pass through with id 0 for the caller to
// skip.
std::vector<ShownButton> shownButtons(const ToolBar& bar)
{
    std::vector<ShownButton> shown;
    for (const GradeCommand& command : gradeButtonsOf(bar.id))
        shown.push_back({command.id, gradeCommandName(command), gradeCommandLabel(command)});
    if (bar.id == IDR_TB_CONNECT) {
        for (const ConnectCommand& command : connectCommands())
            shown.push_back({command.id, connectCommandName(command), connectCommandShortName(command)});
        // Returning here means the connection bar's table is never read, which is why its entry in
        // toolBars is empty.
        return shown;
    }
    for (const Button& button : bar.buttons)
        shown.push_back({button.id, QString::fromUtf8(button.text), QString::fromUtf8(button.label)});
    return shown;
}

const std::vector<ToolBar>& toolBars()
{
    // A function-local static, built once on the first call and shared by every later call.
    static const std::vector<ToolBar> bars{
        {IDR_TB_GRADE_SIZE,
         QColor(0, 70, 160),
         // After the buttons of its grade commands.
         {{ID_SHOW_MORE_GRADES, "更多钢筋级别", "…"},
          {0, nullptr, nullptr},
          {ID_SIZE_6, "直径6", "6"},
          {ID_SIZE_8, "直径8", "8"},
          {ID_SIZE_10, "直径10", "10"},
          {32833, "直径12", "12"},
          {32834, "直径14", "14"},
          {32835, "直径16", "16"},
          {32836, "直径18", "18"},
          {32837, "直径20", "20"},
          {32838, "直径22", "22"},
          {32839, "直径25", "25"},
          {32840, "直径28", "28"},
          {32841, "直径30", "30"},
          {32842, "直径32", "32"},
          {32843, "直径36", "36"},
          {32844, "直径38", "38"},
          {32845, "直径40", "40"},
          {32846, "直径50", "50"},
          {0, nullptr, nullptr},
          {ID_BAR_PLAIN, "普通钢筋", "普"},
          {ID_BAR_EPOXY, "环氧树脂涂层钢筋", "涂"},
          {ID_BAR_SCALED, "缩尺钢筋设置", "缩"}}},
        {IDR_TB_INSERT,
         QColor(0, 110, 60),
         {{ID_INSERT_STEEL, "插入钢筋行", "筋"},
          {ID_INSERT_ELEMENT, "插入构件编号行", "构"},
          {ID_INSERT_IMAGE, "插入图形行", "图"},
          {ID_INSERT_TEXT, "插入文字行", "文"}}},
        {IDR_TB_HOOKS,
         QColor(140, 60, 0),
         {{ID_HOOK_NONE, "无弯钩", "无"},
          {ID_HOOK_180, "180°弯钩", "180"},
          {ID_HOOK_135, "135°弯钩", "135"},
          {ID_HOOK_90, "90°弯钩", "90"},
          {ID_HOOK_FLIP, "弯钩方向翻转", "翻"}}},
        // Its buttons come from the connection commands' own table.
        {IDR_TB_CONNECT, QColor(110, 0, 110), {}},
        {IDR_TB_SHAPE,
         QColor(0, 100, 120),
         {{ID_MIRROR_HOR, "钢筋形状左右翻转", "⇆"},
          {ID_MIRROR_VER, "钢筋形状上下翻转", "⇅"},
          {ID_CUTLENGTH_MODE, "断料长度系统计算与人工计算切换", "算"}}},
        {IDR_TB_SUMMARY,
         QColor(150, 20, 20),
         {{ID_SUMMARY_SETTINGS, "钢筋汇总参数设置", "汇"},
          {ID_RAW_STOCK, "钢筋原材设置", "材"},
          {ID_DELIVERY_NOTE, "钢筋进货单设置", "货"}}},
        {IDR_TB_TOOLS,
         QColor(60, 60, 60),
         {{ID_DESIGN_VALUES, "设计参数设置", "设"},
          {ID_CALC_BEAM_HOOPS, "计算梁箍筋根数", "梁"},
          {ID_CALC_COLUMN_HOOPS, "柱箍筋根数计算", "柱"},
          {ID_CALC_WALL_HOOPS, "暗柱箍筋根数计算", "暗"},
          {ID_CALC_SPREAD_BARS, "均布钢筋根数计算", "均"},
          {ID_CALC_JOINTS, "计算钢筋接头搭接长度", "接"},
          {ID_COPY_TOOL, "复制", "复"}}},
        {IDR_TB_MORE_GRADES,
         QColor(0, 70, 160),
         // After the buttons of its grade commands.
         {{ID_HIDE_MORE_GRADES, "关闭钢筋规格工具栏菜单", "×"}}},
    };
    return bars;
}

// The texts of commands that are on no toolbar.
const std::map<int, const char*>& otherTexts()
{
    // Each text holds the status prompt and the tooltip separated by '\n', the same form that
    // registerDocumentResources builds for toolbar buttons.
    static const std::map<int, const char*> texts{
        {ID_PANE_PROPERTY, "显示或关闭钢筋属性窗口\n钢筋属性窗口"},
        {ID_TEMPLATE_SAVE, "把表格的格式存为模板\n存为模板"},
        {ID_TEMPLATE_LOAD, "按模板设置表格的格式\n加载模板"},
        {ID_EXPORT_EXCEL, "导出到Excel\n导出到Excel"},
        {ID_SORT_MERGE, "钢筋规格排序归并\n钢筋规格排序归并"},
        {ID_SORT_GRADE_1, "一级钢筋(HPB300)规格排序\n一级钢筋规格排序"},
        {ID_SORT_GRADE_2, "二级钢筋(HRB335)规格排序\n二级钢筋规格排序"},
        {ID_SORT_GRADE_3, "三级钢筋(HRB400)规格排序\n三级钢筋规格排序"},
        {ID_SORT_GRADE_4, "四级钢筋(HRB500)规格排序\n四级钢筋规格排序"},
        {ID_SORT_GRADE_L, "冷轧带肋钢筋规格排序\n冷轧带肋钢筋规格排序"},
        {ID_SORT_GRADE_N, "冷轧扭钢筋规格排序\n冷轧扭钢筋规格排序"},
        {ID_SORT_STIRRUPS, "箍筋单独排序\n箍筋单独排序"},
        {ID_SORT_BENT, "带弯(拐)钢筋单独排序\n带弯(拐)钢筋单独排序"},
        {ID_SORT_STRAIGHT, "直条钢筋单独排序\n直条钢筋单独排序"},
        {ID_SORT_SETTINGS, "全部钢筋规格排序\n全部钢筋规格排序"},
    };
    return texts;
}

} // namespace

// Draws the label centred on a transparent 16×16 pixmap in the given colour and wraps it as an
// icon.
QIcon labelIcon(const QString& label, const QColor& colour)
{
    constexpr int kSize = 16;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // The starting size falls with the label's length: "6" starts at 13 px, "10" at 10 px, "180"
    // at 8 px.
    font.setPixelSize(label.size() > 2 ? 8 : label.size() > 1 ? 10 : 13);
    font.setBold(true);
    // Long labels are narrowed until they fit the square.
    while (QFontMetrics(font).horizontalAdvance(label) > kSize && font.pixelSize() > 6)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, label);
    return QIcon(picture);
}

// For each bar, ids keeps every button in order, separators included, while icons holds only real
// commands; both containers are declared inside the loop, so each bar starts empty.
void registerDocumentResources()
{
    widgara::Resources& r = widgara::resources();
    for (const ToolBar& bar : toolBars()) {
        std::vector<int> ids;
        std::map<int, QIcon> icons;
        for (const ShownButton& button : shownButtons(bar)) {
            ids.push_back(button.id);
            // A separator keeps its place in the toolbar's id list but gets neither a text nor an
            // icon.
            if (button.id == 0)
                continue;
            // A number the main window uses as well keeps the main window's
            // text (its menus show it).
            if (r.string(button.id).isEmpty())
                r.setString(button.id, button.text + u'\n' + button.text);
            // The map is keyed by id, so a command listed twice on one bar keeps the icon from its
            // last entry.
            icons[button.id] = labelIcon(button.label, bar.colour);
        }
        r.setIconSet(bar.id, std::move(icons));
        r.setToolBar(bar.id, std::move(ids));
    }
    // These are also set only when empty, so a text already registered by the main window or by a
    // toolbar button comes first.
    for (const auto& [id, text] : otherTexts())
        if (r.string(id).isEmpty())
            r.setString(id, QString::fromUtf8(text));
    // Unlike the texts above, these two pane titles are set unconditionally and replace any
    // earlier text.
    r.setString(IDP_BAR_PROPERTY, QStringLiteral("属性"));
    r.setString(IDP_ELEMENT_TREE, QStringLiteral("构件"));
}
