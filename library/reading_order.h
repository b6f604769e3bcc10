#pragma once

#include <QStringList>

namespace library {

// Sorts names as a person reads them: by the collation of the user's language (an accented
// letter beside its base letter, letter case second), a run of digits by its value ("9"
// before "10"). Without a language (the C locale), by the common order of Unicode's
// collation, which English uses.
void SortAsRead(QStringList& names);

}  // namespace library
