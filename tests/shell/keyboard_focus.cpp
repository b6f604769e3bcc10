/*
 * Reads where the X keyboard is by running xprop and xdotool and parsing their printed output, and
 * types through xdotool. Each check polls with QTest::qWaitFor and, on timeout, adds a test
 * failure that shows what it found.
 */
#include "tests/shell/keyboard_focus.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>
#include <QWidget>

namespace {

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace

quint64 ActiveWindowId() {
    const QString line = Output("xprop", {"-root", "-notype", "_NET_ACTIVE_WINDOW"});
    // With -notype xprop prints "_NET_ACTIVE_WINDOW: window id # 0x…"; the text after '#' up to
    // the first comma is read as hex.
    return line.section(u'#', 1).trimmed().section(u',', 0, 0).toULongLong(nullptr, 16);
}

quint64 FocusWindowId() {
    // xdotool prints the focused window's id in decimal.
    return Output("xdotool", {"getwindowfocus"}).toULongLong();
}

bool KeyboardIn(QWidget* window) {
    const quint64 id = window->winId();
    const bool in =
        QTest::qWaitFor([&] { return ActiveWindowId() == id && FocusWindowId() == id; }, 10000);
    if (!in) {
        ADD_FAILURE() << "active " << ActiveWindowId() << ", focus " << FocusWindowId()
                      << ", wanted " << id;
    }
    return in;
}

bool Typed(const QString& keys, const std::function<QString()>& text) {
    Output("xdotool", {"type", "--delay", "30", keys});
    // Succeeds once the box's text ends with the typed keys, so text typed into the box earlier
    // does not matter.
    const bool landed = QTest::qWaitFor([&] { return text().endsWith(keys); }, 5000);
    if (!landed)
        ADD_FAILURE() << "the keys did not land: " << text().toStdString();
    return landed;
}
