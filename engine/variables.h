#pragma once

#include <QHash>
#include <QString>
#include <utility>

namespace engine {

// The script variables: text values under case-sensitive names; any text, the empty text
// included, is a valid name. A run's context holds them; the end of a run empties them,
// and a run dropped at a prompt leaves them to the next run.
class Variables {
public:
    bool contains(const QString& name) const { return items_.contains(name); }
    // The value, or the empty text when there is no such variable.
    QString value(const QString& name) const { return items_.value(name); }
    // Adds the name when missing, else replaces its value.
    void set(const QString& name, const QString& value) { items_.insert(name, value); }
    // Empties an existing variable and hands over its old value, whose memory a command may
    // reuse for the value it is about to store there; "" when the variable does not exist.
    QString takeValue(const QString& name) {
        const auto found = items_.find(name);
        return found == items_.end() ? QString() : std::exchange(*found, QString());
    }
    void clear() { items_.clear(); }
    qsizetype size() const { return items_.size(); }

private:
    QHash<QString, QString> items_;
};

}  // namespace engine
