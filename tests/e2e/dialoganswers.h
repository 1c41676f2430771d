#pragma once
// The dialogs a step of the day expects, answered as the user answers them:
// each step says which dialogs come up and what is clicked and typed in them,
// in order; a dialog nobody expected fails the test with what it showed and is
// closed, so that the day never hangs on it. A progress window is waited
// for, as a person waits for it, unless a step means to cancel it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace e2e {

class DialogAnswers final {
public:
    // How long a step may take to bring up the dialogs it expects.
    static constexpr int kComeUpMs = 30000;

    // Watches for dialogs from now on, until it is gone; allCame() waits
    // `comeUpMs` for dialogs still expected.
    explicit DialogAnswers(int comeUpMs = kComeUpMs);
    ~DialogAnswers();
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The next dialog is a `T`; `answer` works it like a user. A dialog it
    // leaves open is closed as a failure.
    template <typename T>
    void expect(const QString& what, std::function<void(T*)> answer)
    {
        expectWindow(what, [](QWidget* window) { return qobject_cast<T*>(window) != nullptr; },
                     [answer = std::move(answer)](QWidget* window) { answer(qobject_cast<T*>(window)); });
    }
    // The next dialog is a message box whose text holds `text`; `button`
    // ("确定", "是", …) is clicked.
    void expectMessage(const QString& text, const QString& button);
    // The next dialog asks where to save: the file it proposes (its folder
    // and name) is kept in `proposed`, then `path` is pasted as the file's
    // name and 保存 clicked.
    void expectSave(const QString& path, QString* proposed = nullptr);
    // The next dialog asks for a file to open: `path` is pasted as its name
    // and 打开 clicked.
    void expectOpen(const QString& path);

    // The next progress window whose text holds `text` is cancelled with its
    // 取消 button as soon as it shows.
    void cancelProgress(const QString& text);
    // The texts of the progress windows that showed so far, in order.
    QStringList progressShown() const;

    // Waits until every dialog expected came and was answered; each that did
    // not come fails the test. True when all came.
    bool allCame();
    // What the dialogs that came unexpected showed.
    QStringList unexpected() const { return m_unexpected; }

    // One line on a dialog for a failure message: its kind, title and text.
    static QString describe(QWidget* window);

private:
    struct Expected {
        QString what;
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> answer;
    };
    void expectWindow(const QString& what, std::function<bool(QWidget*)> matches,
                      std::function<void(QWidget*)> answer);
    // Answers the modal dialog in front, if any, that is not being answered.
    void look();

    class ProgressWatch;

    std::deque<Expected> m_expected;
    std::unique_ptr<ProgressWatch> m_progress;
    // The dialogs being answered, the one in front last.
    std::vector<QPointer<QWidget>> m_answering;
    QStringList m_unexpected;
    int m_comeUpMs;
    QTimer m_watch;
};

} // namespace e2e
