// Controls of one's own: created by class name, copied, exchanged through
// properties, sized and drawn through the drawing context.

#include "widgara/commandbars.h"
#include "widgara/controlcombobox.h"
#include "widgara/controlpopup.h"
#include "widgara/propexchange.h"

#include "platform/recordingdc.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A button with one property of its own, as the shape editor's width buttons.
class WidthButton : public CXTPControlButton {
    // Together with IMPLEMENT_XTP_CONTROL below, lets createControl build this class from its
    // name, as the first test checks.
    DECLARE_XTP_CONTROL(WidthButton)

public:
    explicit WidthButton(double width = 0.0) : m_width(width) {}

    // Copies the base state first, then the width; the source must be a WidthButton, since the
    // cast is not checked. Clone relies on this to keep the width.
    void Copy(const CXTPControl* pControl, bool bRecursive) override
    {
        CXTPControlButton::Copy(pControl, bRecursive);
        m_width = static_cast<const WidthButton*>(pControl)->m_width;
    }
    // Base properties are exchanged first; when loading, a missing "Width" falls back to 0.0.
    void DoPropExchange(CXTPPropExchange* pPX) override
    {
        CXTPControlButton::DoPropExchange(pPX);
        PX_Double(pPX, QStringLiteral("Width"), m_width, 0.0);
    }
    // A fixed size that the bar uses as the widget's size hint.
    QSize GetSize(platform::Dc*) override { return {160, 16}; }
    // Draws the control's background through the paint manager, then the width with two decimals:
    // 1.0 gives "1.00".
    void Draw(platform::Dc* pDC) override
    {
        GetPaintManager()->DrawControlEntry(pDC, this);
        pDC->TextOut(2, 2, QString::asprintf("%2.2f", m_width));
    }

    double m_width;
};

IMPLEMENT_XTP_CONTROL(WidthButton)

TEST(Controls, CreatedByClassNameAndClonedWithTheirOwnProperty)
{
    std::unique_ptr<CXTPControl> made = widgara::createControl(QStringLiteral("WidthButton"));
    ASSERT_NE(dynamic_cast<WidthButton*>(made.get()), nullptr);
    // An unknown class name gives a null control rather than a default one.
    EXPECT_EQ(widgara::createControl(QStringLiteral("NoSuchControl")), nullptr);

    WidthButton original(2.5);
    original.SetID(1002);
    original.SetCaption(QStringLiteral("线宽"));
    std::unique_ptr<CXTPControl> copy = original.Clone();
    auto* button = dynamic_cast<WidthButton*>(copy.get());
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->m_width, 2.5);
    EXPECT_EQ(button->GetID(), 1002);
    EXPECT_EQ(button->GetCaption(), QStringLiteral("线宽"));
}

TEST(Controls, StandardControlsAreCreatedByName)
{
    for (const char* name : {"CXTPControlButton", "CXTPControlComboBox", "CXTPControlPopup"}) {
        std::unique_ptr<CXTPControl> made = widgara::createControl(QString::fromLatin1(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetRuntimeClassName(), QString::fromLatin1(name));
    }
}

TEST(Controls, PropertyExchangeRoundTrip)
{
    WidthButton original(7.25);
    original.SetID(1007);
    original.SetFlags(xtpFlagManualUpdate);
    original.SetBeginGroup(true);
    CXTPPropExchange storing;
    // Storing fills the exchange's map; loading reads a new exchange built from that same map back
    // into an empty button.
    original.DoPropExchange(&storing);
    EXPECT_DOUBLE_EQ(storing.data().value(QStringLiteral("Width")).toDouble(), 7.25);

    WidthButton loaded;
    CXTPPropExchange loading(storing.data());
    loaded.DoPropExchange(&loading);
    EXPECT_DOUBLE_EQ(loaded.m_width, 7.25);
    EXPECT_EQ(loaded.GetID(), 1007);
    EXPECT_EQ(loaded.GetFlags(), xtpFlagManualUpdate);
    EXPECT_TRUE(loaded.GetBeginGroup());
}

TEST(Controls, LoadingMissingOrDamagedValuesGivesDefaults)
{
    // "dash" under Style is not a number, Width is missing, and only Count holds a usable value.
    CXTPPropExchange loading(QVariantMap{{QStringLiteral("Style"), QStringLiteral("dash")},
                                         {QStringLiteral("Count"), 3}});
    int style = 9;
    // A value that does not convert returns false and sets the default, so the 9 becomes 0.
    EXPECT_FALSE(PX_Int(&loading, QStringLiteral("Style"), style, 0));
    EXPECT_EQ(style, 0);
    int count = 0;
    EXPECT_TRUE(PX_Int(&loading, QStringLiteral("Count"), count, 0));
    EXPECT_EQ(count, 3);
    double width = 5.0;
    // A missing key also returns false and sets the default, 1.5 here.
    EXPECT_FALSE(PX_Double(&loading, QStringLiteral("Width"), width, 1.5));
    EXPECT_DOUBLE_EQ(width, 1.5);
}

TEST(Controls, CustomSizeAndDrawingAreUsedByTheBar)
{
    CXTPCommandBars bars;
    QWidget site;
    bars.SetSite(&site);
    CXTPToolBar* bar = bars.Add(QStringLiteral("t"));
    auto* button = bar->GetControls()->Add(std::make_unique<WidthButton>(1.0), 1001);
    EXPECT_EQ(button->widget()->sizeHint(), QSize(160, 16));

    platform::RecordingDc dc;
    button->Draw(&dc);
    EXPECT_TRUE(dc.texts().contains(QStringLiteral("1.00")));
}

// A button's widget keeps its measured size only while what it shows stays
// the same: a longer caption, an icon given for its command later, or an
// icon taken away again, and the bar is asked for another size.
TEST(Controls, AButtonIsMeasuredAgainWhenWhatItShowsChanges)
{
    CXTPCommandBars bars;
    QWidget site;
    bars.SetSite(&site);
    CXTPToolBar* bar = bars.Add(QStringLiteral("t"));
    // Small button size, so the caption and the icon decide the measured width.
    bar->SetButtonSize(QSize(8, 8));
    auto* button = bar->GetControls()->Add(std::make_unique<CXTPControlButton>(), 1001);
    button->SetCaption(QStringLiteral("短"));
    const QSize shortCaption = button->widget()->sizeHint();
    // Asking twice with nothing changed gives the same size.
    EXPECT_EQ(button->widget()->sizeHint(), shortCaption);

    button->SetCaption(QStringLiteral("一个长得多的标题"));
    const QSize longCaption = button->widget()->sizeHint();
    EXPECT_GT(longCaption.width(), shortCaption.width());

    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    bars.GetImageManager()->SetIcon(QIcon(picture), 1001);
    const QSize withIcon = button->widget()->sizeHint();
    // With an icon, the icon shows in place of the long caption, so the button gets narrower.
    EXPECT_LT(withIcon.width(), longCaption.width()) << "an icon shows in place of the caption";

    // Removing the icon brings the caption back, and the size returns to the one the long caption
    // had.
    bars.GetImageManager()->SetIcon(QIcon(), 1001);
    EXPECT_EQ(button->widget()->sizeHint(), longCaption);
    button->SetCaption(QStringLiteral("短"));
    EXPECT_EQ(button->widget()->sizeHint(), shortCaption);
}

TEST(Controls, OwnerDrawnComboListDrawsEntriesThroughTheControl)
{
    struct LineCombo : CXTPControlComboBox {
        // Records the item data of each entry the list asks the control to draw.
        void DrawItem(XTPDrawItemStruct* item) override { drawn.push_back(item->itemData); }
        std::vector<quintptr> drawn;
    };
    CXTPCommandBars bars;
    QWidget site;
    site.resize(300, 200);
    bars.SetSite(&site);
    CXTPToolBar* bar = bars.Add(QStringLiteral("t"));
    auto* combo = bar->GetControls()->Add(std::make_unique<LineCombo>(), 500);
    // Owner-draw lets the list draw its entries through DrawItem; the strings are kept as well.
    combo->ModifyListBoxStyle(0, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    for (int i = 1; i <= 3; ++i)
        combo->SetItemData(combo->AddString(QStringLiteral("%1号").arg(i)), i);
    site.show();
    auto* shown = qobject_cast<QComboBox*>(combo->widget());
    // The popup is opened and its view grabbed so that the list actually paints its entries.
    shown->showPopup();
    QTest::qWait(1);
    shown->view()->grab();
    shown->hidePopup();
    ASSERT_FALSE(combo->drawn.empty());
    EXPECT_NE(std::find(combo->drawn.begin(), combo->drawn.end(), 3u), combo->drawn.end());
}

TEST(Controls, ComboEntriesAndSelectionFollowInsertAndDelete)
{
    CXTPControlComboBox combo;
    combo.AddString(QStringLiteral("a"));
    combo.AddString(QStringLiteral("b"));
    combo.SetCurSel(1);
    // Inserting at 0 shifts "b" and the selection from 1 to 2.
    combo.InsertString(0, QStringLiteral("z"));
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetLBText(2), QStringLiteral("b"));
    // Deleting the selected entry leaves no selection; an index past the end returns CB_ERR.
    combo.DeleteItem(2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.DeleteItem(7), CB_ERR);
    EXPECT_EQ(combo.GetLBText(-1), QString());
    // The list is now "z", "a"; the search ignores case, so "A" finds "a" at index 1.
    EXPECT_EQ(combo.FindStringExact(-1, QStringLiteral("A")), 1);
}

} // namespace
