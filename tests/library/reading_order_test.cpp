// The order in which the launcher lists workflow folders while no order file gives one: as
// a person reads, in the user's language, numbers by their value.

#include <gtest/gtest.h>

#include <QLocale>

#include "library/reading_order.h"
#include "tests/support/default_locale.h"
#include "tests/support/qt_print.h"

namespace {

TEST(ReadingOrder, ByTheLanguageWithNumbersByValue) {
    const struct {
        const char* name;
        QLocale locale;
        QStringList names;
        QStringList sorted;
    } cases[] = {
        {"no language: the common order",
         QLocale::c(),
         {"Zeta", "ärger", "item10", "item9", "b2", "B1", "10", "9", "_x", "中文"},
         {"_x", "9", "10", "ärger", "B1", "b2", "item9", "item10", "Zeta", "中文"}},
        {"German: ä beside a",
         QLocale(QLocale::German),
         {"Zeta", "ärger", "Apfel"},
         {"Apfel", "ärger", "Zeta"}},
        {"Swedish: ä after z",
         QLocale(QLocale::Swedish),
         {"ärger", "Zeta", "Apfel"},
         {"Apfel", "Zeta", "ärger"}},
        // Names the collation holds equal keep one order, whatever order they came in.
        {"equal by value", QLocale::c(), {"a1", "a01"}, {"a01", "a1"}},
        {"equal by value, the other way", QLocale::c(), {"a01", "a1"}, {"a01", "a1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DefaultLocale locale(c.locale);
        QStringList names = c.names;
        library::SortAsRead(names);
        EXPECT_EQ(names, c.sorted);
    }
}

}  // namespace
