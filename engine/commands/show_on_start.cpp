#include "engine/commands/show_on_start.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <list>
#include <mutex>

#include "engine/commands/window.h"
#include "platform/opener.h"
#include "platform/process_exit.h"

namespace engine {
namespace {

enum class Show { Hide, Minimise, Maximise };

struct Watch {
    platform::Desktop* desktop;
    qint64 pid;
    Show show;
    QElapsedTimer age;
};

std::list<Watch>& Watches() {
    static std::list<Watch> watches;
    return watches;
}

constexpr int kPollMs = 20;

// True once the watch is over: the window was found and changed, the process ended, or the
// time ran out.
bool Poll(const Watch& watch) {
    platform::Desktop& desktop = *watch.desktop;
    const WindowHandle window = FirstWindowOfProcess(desktop, watch.pid);
    if (window != 0) {
        switch (watch.show) {
            case Show::Hide:
                HideWindow(desktop, window);
                break;
            case Show::Minimise:
                MinimizeWindow(desktop, window);
                break;
            case Show::Maximise:
                MaximizeWindow(desktop, window);
                break;
        }
        return true;
    }
    return watch.age.elapsed() >= kShowOnStartWaitMs || !platform::ProcessRunning(watch.pid);
}

void PollAll() {
    Watches().remove_if(Poll);
}

QTimer& PollTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(kPollMs);
        QObject::connect(t, &QTimer::timeout, [] {
            try {
                PollAll();
            } catch (...) {
                // Nothing may cross the event loop; a failed watch is dropped below.
                Watches().clear();
            }
            if (Watches().empty())
                PollTimer().stop();
        });
        return t;
    }();
    return *timer;
}

// The end of the process waits for the watches still running, so that the last line of a
// script mode run gets its window's show too.
void FinishWatches() {
    while (!Watches().empty()) {
        PollAll();
        if (!Watches().empty())
            QThread::msleep(kPollMs);
    }
}

}  // namespace

void ApplyShowOnStart(platform::Desktop& desktop, qint64 pid, int show) {
    Show wanted;
    switch (show) {
        case 0:
            wanted = Show::Hide;
            break;
        case 2:
        case 6:
        case 7:
        case 11:
            wanted = Show::Minimise;
            break;
        case 3:
            wanted = Show::Maximise;
            break;
        default:
            return;
    }
    if (pid <= 0)
        return;
    static std::once_flag once;
    std::call_once(once, [] { platform::AddExitHook(FinishWatches); });
    Watches().push_back({&desktop, pid, wanted, {}});
    Watches().back().age.start();
    PollTimer().start();
}

}  // namespace engine
