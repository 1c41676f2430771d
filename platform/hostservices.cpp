/*
 * Keeps the services in force in an atomic pointer and falls back to a quiet host that logs each
 * message and answers with its safe choice. Dialog servers sit in one mutex-guarded map keyed by
 * the request's type; showServedDialog copies the server out under the lock and calls it unlocked.
 * The base progress calls run everything inline with no window: take's slices, then the work, then
 * give's slices, stopping early when the work fails.
 */
#include "platform/hostservices.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <unordered_map>

namespace platform {

namespace {

class QuietHost final : public HostServices {
public:
    // Nobody can answer here, so the text goes to the log and the box gives what safeAnswer picks
    // for its buttons.
    Answer message(const QString& text, MessageIcon, Buttons buttons, const QString&) override
    {
        qWarning().noquote() << text;
        return safeAnswer(buttons);
    }
    void beginWait() override {}
    void endWait() override {}
    bool openWithDesktop(const QString&) override { return false; }
    QString askSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

QuietHost g_quiet;
// Paired with the release store in setHost: a thread that loads a newly installed host also sees
// that host's construction.
std::atomic<HostServices*> g_host{nullptr};

struct DialogServers {
    QMutex mutex;
    std::unordered_map<std::type_index, DialogServer> byKind;
};

DialogServers& dialogServers()
{
    // A function-local static is built on first use, so serveDialog works even when it is called
    // from another static's initialiser.
    static DialogServers servers;
    return servers;
}

} // namespace

bool HostServices::askDialog(DialogRequest& request)
{
    return showServedDialog(request);
}

bool HostServices::runWithProgress(const QString&, bool, const BackgroundWork& work)
{
    // The flag is never set and progress reports go nowhere: without a window the work always runs
    // to its end.
    const std::atomic<bool> cancel{false};
    return work(cancel, [](int, int) {});
}

bool HostServices::runWithProgress(const QString& text, bool cancellable, const ProgressJob& job)
{
    // Calls take again until it answers true; an empty take is skipped.
    while (job.take && !job.take()) {
    }
    // A job of slices alone still shows its window (and a recorder sees
    // it), with nothing to run meanwhile.
    const BackgroundWork nothing = [](const std::atomic<bool>&, const WorkProgress&) {
        return true;
    };
    // When the work fails, give never runs.
    if (!runWithProgress(text, cancellable, job.work ? job.work : nothing))
        return false;
    while (job.give && !job.give()) {
    }
    return true;
}

void serveDialog(std::type_index kind, DialogServer server)
{
    DialogServers& servers = dialogServers();
    QMutexLocker lock(&servers.mutex);
    // An empty server removes the kind rather than storing a callable that cannot be called.
    if (server)
        servers.byKind[kind] = std::move(server);
    else
        servers.byKind.erase(kind);
}

bool showServedDialog(DialogRequest& request)
{
    DialogServer server;
    {
        DialogServers& servers = dialogServers();
        QMutexLocker lock(&servers.mutex);
        // DialogRequest has a virtual destructor, so typeid gives the request's most-derived type;
        // a subclass of a served kind finds nothing.
        const auto found = servers.byKind.find(typeid(request));
        if (found == servers.byKind.end())
            return false;
        server = found->second;
    }
    // The call runs outside the lock, so a server may itself serve a kind or show another served
    // dialog without deadlocking on the non-recursive mutex.
    return server(request);
}

HostServices& host()
{
    HostServices* h = g_host.load(std::memory_order_acquire);
    return h ? *h : g_quiet;
}

void setHost(HostServices* services)
{
    g_host.store(services, std::memory_order_release);
}

void showMessage(const QString& text, MessageIcon icon, const QString& title)
{
    host().message(text, icon, Buttons::Ok, title);
}

Answer ask(const QString& text, Buttons buttons, const QString& title)
{
    return host().message(text, MessageIcon::Question, buttons, title);
}

Answer safeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    // Reached only for a value outside the enumerators.
    return Answer::Cancel;
}

} // namespace platform
