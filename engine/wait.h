#pragma once

#include <QString>

namespace engine {

// Waits a number of milliseconds while the program's events are handled: windows repaint
// and answer the user, menus and the hotkey work. Each wait sleeps on a timer of its own
// in a local event loop; waits nest (a handler run during a wait may wait itself) and each
// ends after its own length, never earlier. Fractions of a millisecond count; a length of
// 0 or less returns after one pass of the event loop.
//
// Throws ScriptError with a reason beginning "[clsWaitableTimer.Wait]" when the length is
// no number or too long to count.
void WaitMs(double milliSeconds);
void WaitMs(const QString& milliSeconds);

// A wait for something that an event brings (a transfer's end, data to work on): handles the
// program's events, as WaitMs does, until an event handler calls End(). Waits nest: a handler
// run during this wait may wait itself; End() of this wait then takes effect once the inner
// wait has returned.
class EventWait {
public:
    EventWait() = default;
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // Returns once End() has been called since the last return (at once when it already
    // was).
    void Wait();
    // Called from a handler that runs during the wait (or before it).
    void End();

private:
    bool ended_ = false;
};

// Lets the events that are waiting now run, once, without waiting for more.
void HandlePendingEvents();

// Lets pending events run when none have run for 50 ms: a stretch of a run that reaches no
// wait (the passes of a loop whose body holds no statement) stays responsive, and an Exit
// chosen meanwhile is honoured. `work` is a rough count of the steps done since the last
// call; the clock is read only after a few hundred steps, so a tight loop stays tight.
void KeepResponsive(int work = 1);

}  // namespace engine
