// The day's dialogs are answered only as each step expects them: a dialog
// nobody expected, or one expected that never comes, fails the test, and
// neither leaves the run waiting.

#include "tests/e2e/day.h"
#include "tests/e2e/dialoganswers.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using e2e::DialogAnswers;

// Every dialog here comes up inside the call that asks it: a dialog still
// expected after it will not come.
constexpr int kComeUpMs = 50;

// A message box as the program shows one: its answer, or -1 when it was
// closed without one.
int ask(const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Rodo"), text, buttons);
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("是"));
    if (QAbstractButton* no = box.button(QMessageBox::No))
        no->setText(QStringLiteral("否"));
    return box.exec();
}

TEST(DialogAnswers, AnExpectedMessageIsAnsweredWithTheButtonClicked)
{
    for (const auto& [button, answer] : {std::pair{"是", QMessageBox::Yes}, std::pair{"否", QMessageBox::No}}) {
        DialogAnswers dialogs(kComeUpMs);
        dialogs.expectMessage(QStringLiteral("归并"), QString::fromUtf8(button));
        EXPECT_EQ(ask(QStringLiteral("是否归并？")), answer) << button;
        EXPECT_TRUE(dialogs.allCame());
        EXPECT_TRUE(dialogs.unexpected().isEmpty());
    }
}

TEST(DialogAnswers, AMessageNobodyExpectedFailsWithItsTextAndIsClosed)
{
    DialogAnswers dialogs(kComeUpMs);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = ask(QStringLiteral("要保存吗？")), "要保存吗？");
    EXPECT_NE(answer, QMessageBox::Yes);
    ASSERT_EQ(dialogs.unexpected().size(), 1);
    EXPECT_TRUE(dialogs.unexpected().front().contains(QStringLiteral("要保存吗？")));
}

TEST(DialogAnswers, ADialogOtherThanTheOneExpectedFailsNamingBoth)
{
    DialogAnswers dialogs(kComeUpMs);
    dialogs.expectSave(QStringLiteral("/nowhere/list.xlsx"));
    EXPECT_NONFATAL_FAILURE(ask(QStringLiteral("要保存吗？")), "the save dialog for /nowhere/list.xlsx");
    // The save dialog is still expected, and never comes.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dialogs.allCame()), "never came: the save dialog");
}

TEST(DialogAnswers, AnExpectedDialogThatNeverComesFailsByItsName)
{
    DialogAnswers dialogs(kComeUpMs);
    dialogs.expectMessage(QStringLiteral("检查通过"), QStringLiteral("确定"));
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dialogs.allCame()), "never came: a message box saying \"检查通过\"");
    // Once reported it is no longer expected.
    EXPECT_TRUE(dialogs.allCame());
}

TEST(DialogAnswers, ADialogBroughtUpWhileAnsweringAnotherIsAnsweredInTurn)
{
    DialogAnswers dialogs(kComeUpMs);
    int inner = 0;
    dialogs.expect<QMessageBox>(QStringLiteral("the outer question"), [&](QMessageBox* box) {
        // The click on 是 asks again before the box closes.
        inner = ask(QStringLiteral("真的吗？"));
        EXPECT_TRUE(e2e::clickButton(box, QStringLiteral("是")));
    });
    dialogs.expectMessage(QStringLiteral("真的吗？"), QStringLiteral("否"));
    EXPECT_EQ(ask(QStringLiteral("删除吗？")), QMessageBox::Yes);
    EXPECT_EQ(inner, QMessageBox::No);
    EXPECT_TRUE(dialogs.allCame());
}

} // namespace
