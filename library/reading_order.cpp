#include "library/reading_order.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace library {

void SortAsRead(QStringList& names) {
    QLocale locale;
    // The C locale's collation compares character codes: "Zeta" before "ärger".
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setNumericMode(true);
    // Names the collation holds equal ("a1" and "a01") keep one order on every run.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

}  // namespace library
