#pragma once

#include <QProcess>
#include <QRect>

// A system tray on the test desktop: trayer, started for the test and stopped by its
// process id. It takes no room from other windows.
class TrayHost {
public:
    TrayHost();
    ~TrayHost();

    // True once the tray is there for the program's icons.
    bool ready() const { return ready_; }
    qint64 pid() const { return trayer_.processId(); }

private:
    QProcess trayer_;
    bool ready_ = false;
};
