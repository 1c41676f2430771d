#include "tests/e2e/dialoganswers.h"

#include "tests/e2e/day.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {

namespace {

// How often the front window is looked at: a dialog comes up inside the
// step that opened it, so it is answered within a turn or two of its loop.
constexpr int kLookMs = 5;

} // namespace

// Sees each progress window as it shows and, when a step means to cancel
// it, clicks its 取消 button there and then, before the work behind it can
// end: a person's click while the window shows.
class DialogAnswers::ProgressWatch final : public QObject {
public:
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override
    {
        for (const QString& text : m_cancels)
            ADD_FAILURE() << "the progress window to cancel never came: " << text.toStdString();
    }

    void cancel(const QString& text) { m_cancels.push_back(text); }
    QStringList shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = qobject_cast<QProgressDialog*>(watched);
        if (!progress || event->type() != QEvent::Show)
            return false;
        m_shown << progress->labelText();
        if (m_cancels.empty() || !progress->labelText().contains(m_cancels.front()))
            return false;
        m_cancels.pop_front();
        QPushButton* button = nullptr;
        for (QPushButton* candidate : progress->findChildren<QPushButton*>())
            if (candidate->text() == QStringLiteral("取消"))
                button = candidate;
        EXPECT_TRUE(button && button->isVisible()) << "the progress window has no 取消 button";
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return false;
    }

private:
    std::deque<QString> m_cancels;
    QStringList m_shown;
};

DialogAnswers::DialogAnswers(int comeUpMs)
    : m_progress(std::make_unique<ProgressWatch>()), m_comeUpMs(comeUpMs)
{
    // A dialog runs a loop of its own: the timer fires there too.
    m_watch.setInterval(kLookMs);
    QObject::connect(&m_watch, &QTimer::timeout, &m_watch, [this] { look(); });
    m_watch.start();
}

DialogAnswers::~DialogAnswers()
{
    m_watch.stop();
    for (const Expected& expected : m_expected)
        ADD_FAILURE() << "the expected dialog never came: " << expected.what.toStdString();
}

QString DialogAnswers::describe(QWidget* window)
{
    QString text = QString::fromLatin1(window->metaObject()->className());
    if (!window->objectName().isEmpty())
        text += u' ' + window->objectName();
    text += QStringLiteral(" \"%1\"").arg(window->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(window))
        text += QStringLiteral(" saying \"%1\"").arg(box->text());
    if (const QStringList buttons = buttonTexts(window); !buttons.isEmpty())
        text += QStringLiteral(" [%1]").arg(buttons.join(u'|'));
    return text;
}

void DialogAnswers::expectWindow(const QString& what, std::function<bool(QWidget*)> matches,
                                 std::function<void(QWidget*)> answer)
{
    m_expected.push_back({what, std::move(matches), std::move(answer)});
}

void DialogAnswers::expectMessage(const QString& text, const QString& button)
{
    expect<QMessageBox>(QStringLiteral("a message box saying \"%1\"").arg(text), [text, button](QMessageBox* box) {
        EXPECT_TRUE(box->text().contains(text)) << describe(box).toStdString();
        EXPECT_TRUE(clickButton(box, button)) << "no button " << button.toStdString() << " on "
                                              << describe(box).toStdString();
    });
}

void DialogAnswers::expectSave(const QString& path, QString* proposed)
{
    const QString what = QStringLiteral("the save dialog for %1").arg(path);
    expectWindow(what,
                 [](QWidget* window) {
                     auto* dialog = qobject_cast<QFileDialog*>(window);
                     return dialog && dialog->acceptMode() == QFileDialog::AcceptSave;
                 },
                 [path, proposed](QWidget* window) {
                     auto* dialog = qobject_cast<QFileDialog*>(window);
                     // What the name field shows, in the folder the dialog shows.
                     if (proposed) {
                         auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                         *proposed = name ? dialog->directory().filePath(name->text()) : QString();
                     }
                     chooseFile(dialog, path);
                 });
}

void DialogAnswers::expectOpen(const QString& path)
{
    expectWindow(QStringLiteral("the open dialog for %1").arg(path),
                 [](QWidget* window) {
                     auto* dialog = qobject_cast<QFileDialog*>(window);
                     return dialog && dialog->acceptMode() == QFileDialog::AcceptOpen;
                 },
                 [path](QWidget* window) { chooseFile(qobject_cast<QFileDialog*>(window), path); });
}

void DialogAnswers::cancelProgress(const QString& text) { m_progress->cancel(text); }

QStringList DialogAnswers::progressShown() const { return m_progress->shown(); }

bool DialogAnswers::allCame()
{
    const bool came = QTest::qWaitFor([this] { return m_expected.empty(); }, m_comeUpMs);
    for (const Expected& expected : m_expected)
        ADD_FAILURE() << "the expected dialog never came: " << expected.what.toStdString();
    m_expected.clear();
    return came;
}

void DialogAnswers::look()
{
    // A dialog closed before its answer ran is answered no more.
    m_answering.erase(std::remove_if(m_answering.begin(), m_answering.end(),
                                     [](const QPointer<QWidget>& dialog) { return dialog.isNull(); }),
                      m_answering.end());
    QWidget* front = QApplication::activeModalWidget();
    if (!front || !front->isVisible())
        return;
    // The program's work behind a progress window ends by itself.
    if (qobject_cast<QProgressDialog*>(front))
        return;
    const bool answering = std::any_of(m_answering.begin(), m_answering.end(),
                                       [front](const QPointer<QWidget>& window) { return window == front; });
    if (answering)
        return;
    if (m_expected.empty() || !m_expected.front().matches(front)) {
        const QString seen = describe(front);
        m_unexpected << seen;
        ADD_FAILURE() << "an unexpected dialog came up: " << seen.toStdString()
                      << (m_expected.empty() ? std::string()
                                             : ", expected " + m_expected.front().what.toStdString());
        // Closed as its close button closes it, so that the day goes on.
        if (auto* dialog = qobject_cast<QDialog*>(front))
            dialog->reject();
        else
            front->close();
        return;
    }
    Expected expected = std::move(m_expected.front());
    m_expected.pop_front();
    // Answered from a timer of its own inside the dialog's loop: the watch's
    // timer, done with this look, then looks at a dialog the answer brings
    // up in turn (a timer never fires again inside its own call).
    m_answering.emplace_back(front);
    QTimer::singleShot(0, &m_watch, [this, dialog = QPointer<QWidget>(front), answer = std::move(expected.answer)] {
        if (dialog)
            test::actAndClose<QWidget>(dialog, answer);
        m_answering.erase(std::remove_if(m_answering.begin(), m_answering.end(),
                                         [&dialog](const QPointer<QWidget>& window) {
                                             return window.isNull() || window == dialog;
                                         }),
                          m_answering.end());
    });
}

} // namespace e2e
