/*
 * Builds a status bar from panes, each one a label kept as a permanent widget of the QStatusBar.
 * The bar owns its panes in order and finds them by command id. Changing the list through
 * SetIndicators, AddIndicator or RemoveIndicator ends in placePanes, which adds every label again
 * in order. Each pane setter stores its value and then calls refresh, which applies style, color,
 * icon and width to the label. Icons are stored on the bar by index, and a pane refers to one by
 * that number. Status messages are routed into the ID_SEPARATOR pane.
 */
#include "widgara/statusbar.h"

#include "widgara/resources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

namespace {

constexpr int kPaneMargin = 4;
constexpr int kIconSize = 16;

// A pane's text with an optional icon before it.
class PaneLabel final : public QLabel {
public:
    using QLabel::QLabel;

    void setIcon(const QIcon& icon)
    {
        // Comparing cache keys lets the frequent refresh calls with the same icon skip resetting
        // the margins and repainting.
        if (icon.cacheKey() == m_icon.cacheKey())
            return;
        m_icon = icon;
        // With an icon the text starts after it plus a 2-pixel gap: 4 + 16 + 2 = 22 pixels;
        // without one, 4.
        const int left = kPaneMargin + (icon.isNull() ? 0 : kIconSize + 2);
        setContentsMargins(left, 0, kPaneMargin, 0);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (m_icon.isNull())
            return;
        QPainter painter(this);
        // The icon sits in the left margin, centered vertically: a label 22 pixels high puts it at
        // y = 3.
        const QRect box(kPaneMargin, (height() - kIconSize) / 2, kIconSize, kIconSize);
        m_icon.paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }

private:
    QIcon m_icon;
};

QColor qtColor(platform::gdi::COLORREF color)
{
    return QColor(platform::gdi::GetRValue(color), platform::gdi::GetGValue(color),
                  platform::gdi::GetBValue(color));
}

} // namespace

CXTPStatusBarPane::CXTPStatusBarPane(CXTPStatusBar* bar, int nID)
    : m_bar(bar), m_nID(nID), m_label(new PaneLabel(bar))
{
    m_label->setObjectName(QStringLiteral("StatusPane%1").arg(nID));
    m_label->setContentsMargins(kPaneMargin, 0, kPaneMargin, 0);
    // The separator pane stretches and has no border. Every other pane starts with its command's
    // prompt.
    if (nID == ID_SEPARATOR)
        m_style |= SBPS_STRETCH | SBPS_NOBORDERS;
    else
        m_label->setText(widgara::resources().prompt(nID));
    refresh();
}

QString CXTPStatusBarPane::GetText() const
{
    return m_label->text();
}

void CXTPStatusBarPane::SetText(const QString& text)
{
    m_label->setText(text);
    refresh();
}

void CXTPStatusBarPane::SetStyle(int style)
{
    m_style = style;
    refresh();
}

void CXTPStatusBarPane::SetTextColor(platform::gdi::COLORREF color)
{
    m_textColor = color;
    refresh();
}

void CXTPStatusBarPane::SetFont(const QFont& font)
{
    m_label->setFont(font);
    refresh();
}

void CXTPStatusBarPane::SetIconIndex(int index)
{
    m_iconIndex = index;
    refresh();
}

void CXTPStatusBarPane::SetWidth(int width)
{
    m_width = width;
    refresh();
}

void CXTPStatusBarPane::SetEnabled(bool bEnabled)
{
    // Only the SBPS_DISABLED bit changes; going through SetStyle makes refresh run.
    SetStyle(bEnabled ? m_style & ~SBPS_DISABLED : m_style | SBPS_DISABLED);
}

void CXTPStatusBarPane::refresh()
{
    // Only what changed is set, and each setter repaints what it changed:
    // the main window refreshes its panes four times a second, and a pane
    // painted again for nothing lays its text out again, waiting meanwhile
    // for Qt's font database while another thread loads a font (an
    // export's picture threads, up to a few hundred milliseconds).
    m_label->setEnabled(IsEnabled());
    // The palette starts from the bar's each time, so setting CLR_DEFAULT brings back the bar's
    // text color.
    QPalette palette = m_bar->palette();
    if (m_textColor != platform::gdi::CLR_DEFAULT)
        palette.setColor(QPalette::WindowText, qtColor(m_textColor));
    m_label->setPalette(palette);
    const QFrame::Shape shape = (m_style & SBPS_NOBORDERS) ? QFrame::NoFrame : QFrame::StyledPanel;
    if (m_label->frameShape() != shape)
        m_label->setFrameShape(shape);
    const QFrame::Shadow shadow = (m_style & SBPS_POPOUT) ? QFrame::Raised : QFrame::Sunken;
    if (m_label->frameShadow() != shadow)
        m_label->setFrameShadow(shadow);
    static_cast<PaneLabel*>(m_label)->setIcon(m_bar->icon(m_iconIndex));
    // SetWidth(80) fixes the width, and a later SetWidth(0) lifts both limits so the label sizes
    // itself from its text again.
    if (m_width > 0)
        m_label->setFixedWidth(m_width);
    else {
        m_label->setMinimumWidth(0);
        m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

CXTPStatusBar::CXTPStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    // Prompts of commands go to the separator pane, so the other panes stay.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& text) {
        // The text reaches the panes only when an ID_SEPARATOR pane exists.
        if (CXTPStatusBarPane* pane = FindPane(ID_SEPARATOR))
            pane->SetText(text);
    });
}

CXTPStatusBar::~CXTPStatusBar() = default;

// The style argument is not used. Only a null window fails.
bool CXTPStatusBar::Create(QMainWindow* pParentWnd, int, int nID)
{
    if (!pParentWnd)
        return false;
    setObjectName(QStringLiteral("StatusBar%1").arg(nID));
    pParentWnd->setStatusBar(this);
    return true;
}

bool CXTPStatusBar::SetIndicators(const std::vector<int>& ids)
{
    // Duplicates are checked before anything is touched, so {1, 2, 1} answers false and leaves the
    // current panes as they were.
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            if (ids[i] == ids[j])
                return false;
    for (auto& pane : m_panes)
        delete pane->label();
    m_panes.clear();
    for (int id : ids)
        m_panes.push_back(std::make_unique<CXTPStatusBarPane>(this, id));
    placePanes();
    return true;
}

CXTPStatusBarPane* CXTPStatusBar::AddIndicator(int nID, int nIndex)
{
    // A second pane with the same id is refused with null.
    if (FindPane(nID))
        return nullptr;
    // An index out of range appends: with 3 panes, -1 or 7 both give 3.
    const int at = nIndex < 0 || nIndex > GetPaneCount() ? GetPaneCount() : nIndex;
    auto pane = std::make_unique<CXTPStatusBarPane>(this, nID);
    CXTPStatusBarPane* added = pane.get();
    m_panes.insert(m_panes.begin() + at, std::move(pane));
    placePanes();
    return added;
}

bool CXTPStatusBar::RemoveIndicator(int nID)
{
    const int index = CommandToIndex(nID);
    if (index < 0)
        return false;
    delete m_panes[index]->label();
    m_panes.erase(m_panes.begin() + index);
    placePanes();
    return true;
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int nIndex) const
{
    // Every index lookup goes through this bounds check, so FindPane of an unknown id (index -1)
    // answers null.
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[nIndex].get() : nullptr;
}

CXTPStatusBarPane* CXTPStatusBar::FindPane(int nID) const
{
    return GetPane(CommandToIndex(nID));
}

int CXTPStatusBar::CommandToIndex(int nID) const
{
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_panes[i]->GetID() == nID)
            return i;
    return -1;
}

bool CXTPStatusBar::SetPaneText(int nIndex, const QString& text, bool bUpdate)
{
    CXTPStatusBarPane* pane = GetPane(nIndex);
    if (!pane)
        return false;
    pane->SetText(text);
    // With bUpdate the pane is painted at once rather than on the next pass of the event loop.
    if (bUpdate)
        pane->label()->repaint();
    return true;
}

QString CXTPStatusBar::GetPaneText(int nIndex) const
{
    CXTPStatusBarPane* pane = GetPane(nIndex);
    return pane ? pane->GetText() : QString();
}

void CXTPStatusBar::SetIcon(int nIndex, const QIcon& icon)
{
    if (nIndex < 0)
        return;
    // The list grows to reach the index, and the gaps hold null icons: SetIcon(3, …) on an empty
    // list leaves four entries.
    if (nIndex >= int(m_icons.size()))
        m_icons.resize(size_t(nIndex) + 1);
    m_icons[size_t(nIndex)] = icon;
}

QIcon CXTPStatusBar::icon(int nIndex) const
{
    // Out of range gives a null icon, which a pane shows as no icon and no extra margin.
    return nIndex >= 0 && nIndex < int(m_icons.size()) ? m_icons[nIndex] : QIcon();
}

void CXTPStatusBar::placePanes()
{
    // Every pane is a permanent widget, so that the bar's own message area
    // (which would hide panes while a prompt shows) takes no room.
    for (const auto& pane : m_panes)
        removeWidget(pane->label());
    // All the labels are removed first, so adding them back puts them in list order.
    for (const auto& pane : m_panes) {
        const bool stretch = pane->GetStyle() & SBPS_STRETCH;
        // Stretching panes share the spare width, and the others keep their own size.
        addPermanentWidget(pane->label(), stretch ? 1 : 0);
        // removeWidget hides a widget, so each label is shown again once it is added back.
        pane->label()->show();
    }
}
