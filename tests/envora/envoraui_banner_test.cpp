// The picture banner of the settings dialogs.

#include "envora/ui/textonpictrue.h"

#include "platform/recordingdc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

using namespace platform::gdi;

namespace {

// Answers the first recorded call of kind `op`, or null when the drawing made none; the pointer
// points into `dc`'s own records, so it is good only while `dc` lives.
const platform::DcRecord* findOp(const platform::RecordingDc& dc, platform::DcOp op)
{
    for (const platform::DcRecord& r : dc.records())
        if (r.op == op)
            return &r;
    return nullptr;
}

// Where the first call of `op` stands among the calls, or -1.
int positionOf(const platform::RecordingDc& dc, platform::DcOp op)
{
    // Every record before the match is counted, so comparing the positions of two kinds of call
    // tells the order in which the drawing made them.
    int position = 0;
    for (const platform::DcRecord& r : dc.records()) {
        if (r.op == op)
            return position;
        ++position;
    }
    return -1;
}

// Builds the banner as the settings dialogs set it up: caption, face, a height of 200 (which the
// first test expects to become 20 points) and a light grey text colour; with a parent the banner
// belongs to it, otherwise the caller owns it.
CVes_TextOnPictrue* makeBanner(QWidget* parent = nullptr)
{
    auto* banner = new CVes_TextOnPictrue(parent);
    banner->setText(QStringLiteral("钢筋汇总设置"));
    banner->setFontName(QStringLiteral("黑体"));
    banner->setFontHeight(200);
    banner->setTextColor(RGB(227, 227, 227));
    return banner;
}

} // namespace

TEST(TextOnPictrue, WritesItsCaptionInItsFontAndColourOnThePicture)
{
    std::unique_ptr<CVes_TextOnPictrue> banner(makeBanner());
    QImage picture(300, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    banner->setPicture(picture);

    platform::RecordingDc dc;  // 96 dots per inch
    banner->draw(dc, QRect(0, 0, 400, 50));

    const platform::DcRecord* blit = findOp(dc, platform::DcOp::StretchBlt);
    ASSERT_NE(blit, nullptr);
    // The 300 by 40 picture is stretched over the whole 400 by 50 rectangle given to draw, not
    // blitted at its own size.
    EXPECT_EQ(blit->rect, platform::Rect(0, 0, 400, 50));

    const platform::DcRecord* text = findOp(dc, platform::DcOp::DrawText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, QStringLiteral("钢筋汇总设置"));
    EXPECT_EQ(text->state->textColor, RGB(227, 227, 227));
    EXPECT_EQ(text->state->bkMode, TRANSPARENT);
    EXPECT_EQ(text->state->font.logFont().lfFaceName, QStringLiteral("黑体"));
    // 20 points at 96 dots per inch.
    EXPECT_EQ(text->state->font.logFont().lfHeight, -26);
    // The text over the picture.
    EXPECT_LT(positionOf(dc, platform::DcOp::StretchBlt), positionOf(dc, platform::DcOp::DrawText));

    // The context is left as it was found.
    EXPECT_EQ(dc.state().textColor, RGB(0, 0, 0));
    EXPECT_EQ(dc.state().bkMode, OPAQUE);
    EXPECT_EQ(dc.state().font, platform::Font());
}

TEST(TextOnPictrue, WithoutPictureOrCaptionDrawsTheGroundOnly)
{
    // With neither picture nor caption set, the rectangle is still filled, so the ground is
    // painted even then, but no picture and no text are drawn.
    CVes_TextOnPictrue banner;
    platform::RecordingDc dc;
    banner.draw(dc, QRect(0, 0, 120, 30));
    ASSERT_NE(findOp(dc, platform::DcOp::FillSolidRect), nullptr);
    EXPECT_EQ(findOp(dc, platform::DcOp::StretchBlt), nullptr);
    EXPECT_TRUE(dc.texts().isEmpty());
}

TEST(TextOnPictrue, PaintsTheCaptionOnScreen)
{
    QWidget window;
    CVes_TextOnPictrue* banner = makeBanner(&window);
    banner->setGeometry(0, 0, 420, 56);
    window.resize(420, 56);
    window.show();

    // grab() renders the banner as it paints on screen; with $RODO_SCREENSHOTS set, the picture is
    // also saved in that folder for a person to look at.
    const QImage shot = banner->grab().toImage();
    if (const QByteArray folder = qgetenv("RODO_SCREENSHOTS"); !folder.isEmpty())
        shot.save(QString::fromLocal8Bit(folder) + "/textonpictrue.png");

    // Caption-coloured pixels lie in the left part, where the caption is.
    int captionPixels = 0;
    int rightmost = -1;
    // A gray level above 180 counts as caption-coloured, since the caption is drawn at 227 in each
    // channel.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 180) {
                ++captionPixels;
                rightmost = std::max(rightmost, x);
            }
    EXPECT_GT(captionPixels, 100);
    // For the 420 pixels wide banner every caption pixel must lie left of x = 210.
    EXPECT_LT(rightmost, shot.width() / 2);
}
