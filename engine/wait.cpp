#include "engine/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>

#include "engine/numbers.h"
#include "engine/script_error.h"
#include "platform/waitable_timer.h"

namespace engine {
namespace {

// The start of the reason of every failed wait, as the statement trace shows it.
const QString kWaitFailurePrefix = QStringLiteral("[clsWaitableTimer.Wait]");

// When events last ran on this thread through a wait of this file; KeepResponsive lets them
// run again once kEventIntervalMs has passed.
constexpr qint64 kEventIntervalMs = 50;

QElapsedTimer& SinceEvents() {
    thread_local QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// Fallback when no kernel timer can be made: a precise toolkit timer, re-armed until the
// deadline has passed, so the wait still neither spins nor ends early.
void WaitOnToolkitTimer(qint64 nanoseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < nanoseconds) {
        const qint64 left = nanoseconds - clock.nsecsElapsed();
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::min<qint64>((left + 999999) / 1000000, 1 << 30)));
        loop.exec(QEventLoop::AllEvents);
    }
}

}  // namespace

void HandlePendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SinceEvents().restart();
}

void EventWait::Wait() {
    // Events are handled a batch at a time, sleeping until some come, until a handler has
    // called End(); the loop then needs no waking (a local event loop's quit wakes the
    // dispatcher through a descriptor written and read back: two more system calls in every
    // short request). Objects that a handler deletes later are deleted here as in a local
    // event loop, since they were posted from deeper than this level.
    while (!ended_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    ended_ = false;
    SinceEvents().restart();
}

void EventWait::End() {
    ended_ = true;
}

void WaitMs(const QString& milliSeconds) {
    double length;
    try {
        length = ToNumber(milliSeconds);
    } catch (const ScriptError& e) {
        throw ScriptError(kWaitFailurePrefix + e.reason(), e.kind());
    }
    WaitMs(length);
}

void WaitMs(double milliSeconds) {
    // The due time is counted in 100 ns units, rounded to the nearest unit.
    const double units = std::nearbyint(milliSeconds * 10000.0);
    if (!std::isfinite(units) || units > 9.2e16) {
        throw ScriptError(kWaitFailurePrefix + QStringLiteral("Overflow"));
    }
    const qint64 nanoseconds = static_cast<qint64>(units) * 100;
    if (nanoseconds > 0) {
        platform::WaitableTimer timer;
        if (timer.valid() && timer.arm(nanoseconds)) {
            QSocketNotifier notifier(timer.fd(), QSocketNotifier::Read);
            // An event loop can be ended from outside (an application quit ends them all);
            // the wait then simply sleeps again until its own timer has fired.
            while (!timer.expired()) {
                QEventLoop loop;
                // The notifier is switched off as soon as it fires: while a nested wait
                // runs inside this one, a still-readable timer must not wake it over and
                // over.
                QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
                    notifier.setEnabled(false);
                    loop.quit();
                });
                notifier.setEnabled(true);
                loop.exec(QEventLoop::AllEvents);
            }
        } else {
            WaitOnToolkitTimer(nanoseconds);
        }
    }
    // One pass of the event loop after the final wake-up (the only pass for lengths <= 0).
    HandlePendingEvents();
}

void KeepResponsive(int work) {
    thread_local int steps = 0;
    steps += work;
    if (steps < 256)
        return;
    steps = 0;
    if (SinceEvents().elapsed() >= kEventIntervalMs)
        HandlePendingEvents();
}

}  // namespace engine
