/*
 * Maps key names to virtual-key codes through one table that is built on the first call and shared
 * by every later call.
 */
#include "engine/commands/key_names.h"

#include <QHash>

namespace engine {

int KeyNameToCode(const QString& name) {
    // The static local is filled once by the lambda; C++ guarantees thread-safe initialization.
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t = {
            {QStringLiteral("shift"), 16},    {QStringLiteral("ctrl"), 17},
            {QStringLiteral("alt"), 18},      {QStringLiteral("win"), 91},
            {QStringLiteral("enter"), 13},    {QStringLiteral("esc"), 27},
            {QStringLiteral("tab"), 9},       {QStringLiteral("capslock"), 20},
            {QStringLiteral("backspace"), 8}, {QStringLiteral("left"), 37},
            {QStringLiteral("up"), 38},       {QStringLiteral("right"), 39},
            {QStringLiteral("down"), 40},     {QStringLiteral("print"), 44},
        };
        // Letters map to their uppercase character codes: "c" gives 'C', which is 67.
        for (char c = 'a'; c <= 'z'; ++c)
            t.insert(QString(QChar(c)), c - 'a' + 'A');
        // Function keys count up from 111: "f5" gives 116.
        for (int f = 1; f <= 12; ++f)
            t.insert(QStringLiteral("f%1").arg(f), 111 + f);
        return t;
    }();
    // The table holds only lowercase keys, so lowercasing here is what makes the match ignore
    // case.
    return table.value(name.toLower(), 0);
}

}  // namespace engine
