#pragma once

#include <QDir>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "shell/hotkey_dialog.h"
#include "shell/launcher_hotkey.h"
#include "shell/tray_window.h"
#include "tests/shell/launcher_fixture.h"
#include "tests/shell/message_boxes.h"
#include "tests/support/qt_print.h"

namespace shell {
class ListBox;
}  // namespace shell

// A launcher in this process, with its tray window, menus and hotkey loaded afresh for each
// test (the tray window, the hotkey and its dialog go with the launcher); message boxes are
// answered (OK unless told otherwise) and recorded.
class ShellPartsTest : public LauncherTest {
protected:
    // The folder names under config/apps, sorted.
    QStringList Workflows() const {
        return QDir(folder.file("config/apps")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    MessageBoxes boxes;
};

// The middle of row `row` of a list, on the screen.
QPoint RowOnScreen(shell::ListBox* list, int row);
// Clicks `button` (1 left, 3 right) at a point of the screen through the X server; a
// double click with `count` 2.
void ClickAtScreen(QPoint at, int button, int count = 1);
