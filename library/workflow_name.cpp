/*
 * Checks names against three rules: what may name a library folder, which characters the name
 * boxes refuse, and which store package names pass, the last built on the first.
 */
#include "library/workflow_name.h"

namespace library {

bool IsLibraryName(const QString& name) {
    // A leading "." also covers "." and "..".
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        // Path separators, codes below 0x20 and DEL fail; every other character passes, blanks and
        // ':' included.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

bool HoldsRefusedCharacter(const QString& name) {
    static const QString refused = QStringLiteral("\\/:*?\"<|>");
    for (const QChar c : name.trimmed()) {
        if (refused.contains(c))
            return true;
    }
    return false;
}

bool IsStorePackageName(const QString& name) {
    return IsLibraryName(name) && !name.contains(u':') && !name.contains(u'\\');
}

}  // namespace library
