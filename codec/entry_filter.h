#pragma once

#include <QList>
#include <QString>
#include <cstdint>

namespace codec {

// Which entries of an archive an extraction writes: those whose truth value, by entry
// index, is true (entries past the end of the list are not written), or those whose name
// matches a pattern (see MatchesNamePattern; "*.*" stands for "*", so that it also selects
// names without a dot). Extracting without a filter writes every entry.
class EntryFilter {
public:
    static EntryFilter ByIndex(QList<bool> selected);
    static EntryFilter ByNamePattern(const QString& pattern);

    bool Selects(int32_t index, const QString& name) const;

private:
    enum class Kind { Index, NamePattern };

    EntryFilter(Kind kind, QList<bool> selected, QString pattern);

    Kind kind_;
    QList<bool> selected_;
    QString pattern_;
};

}  // namespace codec
