#pragma once
// The host of the day's program: its message boxes, the question where to
// save and the progress window of long work come up as the program shows
// them, to be read, clicked and waited for; what would leave the program (a
// file opened with the desktop's program) and the program's own dialogs go
// through the test recorder, which keeps what was opened.

#include "platform/ui/qthostservices.h"
#include "tests/support/recordinghost.h"

namespace e2e {

class DesktopHost final : public platform::HostServices {
public:
    explicit DesktopHost(test::RecordingHost& recorder) : m_recorder(recorder) {}

    platform::Answer message(const QString& text, platform::MessageIcon icon, platform::Buttons buttons,
                             const QString& title) override
    {
        return m_screen.message(text, icon, buttons, title);
    }
    QString askSaveFileName(const QString& title, const QString& proposedPath, const QString& filter) override
    {
        return m_screen.askSaveFileName(title, proposedPath, filter);
    }
    void beginWait() override { recorder().beginWait(); }
    void endWait() override { recorder().endWait(); }
    bool openWithDesktop(const QString& pathOrUrl) override { return recorder().openWithDesktop(pathOrUrl); }
    bool showHtml(const QString& title, const QString& html) override { return recorder().showHtml(title, html); }
    bool askDialog(platform::DialogRequest& request) override { return recorder().askDialog(request); }
    bool runWithProgress(const QString& text, bool cancellable, const platform::BackgroundWork& work) override
    {
        return m_screen.runWithProgress(text, cancellable, work);
    }
    bool runWithProgress(const QString& text, bool cancellable, const platform::ProgressJob& job) override
    {
        return m_screen.runWithProgress(text, cancellable, job);
    }
    QDateTime now() const override { return recorder().now(); }

private:
    test::RecordingHost& recorder() const { return m_recorder; }

    test::RecordingHost& m_recorder;
    platform::QtHostServices m_screen;
};

} // namespace e2e
