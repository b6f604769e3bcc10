/*
 * Finds where a list row is drawn on the screen and clicks there through xdotool, so the real X
 * server delivers the input.
 */
#include "tests/shell/shell_parts_fixture.h"

#include <QProcess>
#include <QTest>

#include "shell/list_box.h"

QPoint RowOnScreen(shell::ListBox* list, int row) {
    int first = -1;
    int last = -1;
    // Scans the viewport's pixel rows at x 5 for the first and last y that fall in `row`; a row
    // covering y 18 to 35 gives y 26. If the row is not shown, both stay -1.
    for (int y = 0; y < list->viewport()->height(); ++y) {
        if (list->RowAt(QPoint(5, y)) == row) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    return list->viewport()->mapToGlobal(QPoint(20, (first + last) / 2));
}

void ClickAtScreen(QPoint at, int button, int count) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                   QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                   QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
    xdotool.waitForFinished(5000);
}
