// The list box: selection by keys and clicks, and the selected row kept in sight.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "shell/list_box.h"

namespace {

// Makes count rows named "row 0" to "row <count-1>".
QStringList Numbered(int count) {
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << QStringLiteral("row %1").arg(i);
    return rows;
}

// SetRows leaves no row selected, so the first Up selects row 0. Up at 0 and Down at 49 stay put,
// while End and Home jump to 49 and 0.
TEST(ListBox, KeysMoveTheSelectionWithinTheList) {
    shell::ListBox list;
    list.resize(200, 100);
    list.SetRows(Numbered(50));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const struct {
        Qt::Key key;
        int expected;
    } steps[] = {
        {Qt::Key_Up, 0},   {Qt::Key_Down, 1},  {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
        {Qt::Key_End, 49}, {Qt::Key_Down, 49}, {Qt::Key_Home, 0}, {Qt::Key_Up, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&list, step.key);
        EXPECT_EQ(list.ListIndex(), step.expected) << step.key;
    }
    // How far a page goes depends on the 100-pixel height, so only the bounds are checked.
    QTest::keyClick(&list, Qt::Key_PageDown);
    EXPECT_GT(list.ListIndex(), 0);
    EXPECT_LT(list.ListIndex(), 49);
}

TEST(ListBox, SelectedRowIsScrolledIntoSightAndClicksSelect) {
    shell::ListBox list;
    list.resize(200, 100);
    list.SetRows(Numbered(1000));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // With 1000 rows, selecting 900 must scroll the list until row 900 is between the top row and
    // the last visible row.
    list.SetListIndex(900);
    const int top = list.verticalScrollBar()->value();
    EXPECT_LE(top, 900);
    EXPECT_GE(list.RowAt(QPoint(5, list.viewport()->height() - 1)), 900);

    // This point lies in the second visible row, so the expected index top + 1 holds only if the
    // scroll bar value counts rows.
    const QPoint second(5, list.fontMetrics().height() + 4);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ListIndex(), top + 1);

    // New rows clear the selection and scroll back to the top.
    list.SetRows({"a", "b"});
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, 90));  // below the rows
    EXPECT_EQ(list.ListIndex(), -1);
    // An index beyond the rows is not clamped to the last row; it leaves nothing selected.
    list.SetListIndex(5);  // outside the list: nothing selected
    EXPECT_EQ(list.ListIndex(), -1);
}

}  // namespace
