/*
 * Builds a filter from either per-index flags or a name pattern, and for each entry answers
 * whether it is selected, by whichever kind the filter was made as.
 */
#include "codec/entry_filter.h"

#include <utility>

#include "codec/name_pattern.h"

namespace codec {

EntryFilter::EntryFilter(Kind kind, QList<bool> selected, QString pattern)
    : kind_(kind), selected_(std::move(selected)), pattern_(std::move(pattern)) {}

EntryFilter EntryFilter::ByIndex(QList<bool> selected) {
    return EntryFilter(Kind::Index, std::move(selected), QString());
}

EntryFilter EntryFilter::ByNamePattern(const QString& pattern) {
    return EntryFilter(Kind::NamePattern, {}, pattern == u"*.*" ? QStringLiteral("*") : pattern);
}

bool EntryFilter::Selects(int32_t index, const QString& name) const {
    // A negative index, or one past the list, selects nothing.
    if (kind_ == Kind::Index)
        return index >= 0 && index < selected_.size() && selected_[index];
    return MatchesNamePattern(name, pattern_);
}

}  // namespace codec
