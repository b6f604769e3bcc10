#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/engine.h"
#include "tests/support/message_box_host.h"
#include "tests/support/qt_print.h"

namespace desktoptest {

// A program of the test desktop started by a test: its standard output is collected line
// by line while events are handled; the process is killed (by its own id) when the object
// goes.
class Peer {
public:
    Peer() = default;
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool start(const QString& program, const QStringList& arguments, const QByteArray& input = {},
               bool closeInput = true);
    // Waits (handling events) until a line satisfies `match`, or `timeoutMs` has passed.
    bool waitForLine(const std::function<bool(const QString&)>& match, int timeoutMs = 5000);
    bool waitForLineStartingWith(const QString& prefix, int timeoutMs = 5000);
    // Waits (handling events) for the process to end.
    bool waitForExit(int timeoutMs = 5000);
    bool running() const;
    // Every line reported so far.
    QStringList lines() const;
    QStringList linesStartingWith(const QString& prefix) const;
    void clearLines() { lines_.clear(); }
    qint64 pid() const;

private:
    void collect() const;
    std::unique_ptr<QProcess> process_;
    mutable QByteArray pending_;
    mutable QStringList lines_;
};

// The test window program (see test_window.cpp): shown, painted and reporting.
class TestWindow : public Peer {
public:
    // Starts the window with extra arguments and waits until it is ready.
    bool open(const QStringList& arguments = {});
    unsigned long id() const { return id_; }
    QString idText() const { return QString::number(id_); }
    // Makes the window the active one and waits until it says it has the focus.
    bool focus();

private:
    unsigned long id_ = 0;
};

// Mouse button events reported by the test window.
struct ButtonEvent {
    QString kind;  // press, dblclick, release
    int button = 0;
    int x = 0;
    int y = 0;
    qint64 time = 0;  // X server time, ms
};
QList<ButtonEvent> ButtonEvents(const Peer& window);

// Key events reported by the test window.
struct KeyEvent {
    QString kind;  // keydown, keyup
    unsigned long keysym = 0;
    QString text;
    qint64 time = 0;  // X server time, ms
};
QList<KeyEvent> KeyEvents(const Peer& window);
// The text field's content as last reported by the test window (--text).
QString FieldText(const Peer& window);

// Observations of the X server made by outside programs (xdotool, xwininfo, xprop).
struct Point {
    int x = 0;
    int y = 0;
};
Point PointerPosition();
unsigned long ActiveWindowId();
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;  // the client's, in root pixels
    bool viewable = false;
};
Geometry ClientGeometry(unsigned long id);
// _NET_FRAME_EXTENTS: left, right, top, bottom.
QList<int> FrameExtents(unsigned long id);
// Text of `xprop -id <id> <property>`.
QString Property(unsigned long id, const QString& property);
bool WindowExists(unsigned long id);

// Runs a program to its end while this process keeps handling events (it may be asking
// this process for the clipboard); its standard output.
QByteArray RunAndRead(const QString& program, const QStringList& arguments,
                      const QByteArray& input = {}, int timeoutMs = 5000);
// Puts a text on the clipboard from another program (xclip, kept running by `owner`).
bool OfferClipboard(Peer& owner, const QByteArray& data,
                    const QString& target = QStringLiteral("UTF8_STRING"));
QByteArray ReadClipboard(const QString& target = QStringLiteral("UTF8_STRING"));

// Handles events for `ms` milliseconds.
void Settle(int ms);

// The X server's desktop, which the commands drive unless a run is given another one.
platform::Desktop& ServerDesktop();

// Runs script lines in launcher mode on an engine of its own, with `host` installed (none:
// no windows), on `desktop`, and returns the variables as they stood after the last line.
engine::Variables RunScript(const QStringList& lines, platform::Desktop& desktop,
                            engine::EngineHost* host = nullptr);
// The same on the X server's desktop.
engine::Variables RunScript(const QStringList& lines, engine::EngineHost* host = nullptr);

// An engine host that records what the engine asked of the shell; its message boxes are
// the real ones.
class RecordingHost : public testsupport::MessageBoxHost {
public:
    QString keywordText() override { return keyword; }
    void showTip(const QString& text) override { tips << text; }
    void hideLauncher() override { ++hides; }
    void loadTrayWindow() override {
        ++trayLoads;
        if (onLoadTray)
            onLoadTray();
    }

    QString keyword;
    QStringList tips;
    int hides = 0;
    int trayLoads = 0;
    std::function<void()> onLoadTray;
};

QString TestProgram(const QString& name);

}  // namespace desktoptest
