#pragma once

#include <QHash>
#include <QString>
#include <utility>

namespace engine {

// The script variables: text values under case-sensitive names; any text, the empty text
// included, is a valid name. One program-wide instance, emptied when a run ends.
class VarDict {
public:
    bool Exists(const QString& name) const { return items_.contains(name); }
    QString Item(const QString& name) const { return items_.value(name); }
    void Set(const QString& name, const QString& value) { items_.insert(name, value); }
    // Empties an existing variable and hands over its old value, whose memory a command may
    // reuse for the value it is about to store there; "" when the variable does not exist.
    QString TakeValue(const QString& name) {
        const auto found = items_.find(name);
        return found == items_.end() ? QString() : std::exchange(*found, QString());
    }
    void removeAll() { items_.clear(); }
    qsizetype count() const { return items_.size(); }

private:
    QHash<QString, QString> items_;
};

VarDict& vardict();

// Creates the (empty) program-wide variables; called once at start-up in both run modes.
void CreateVarDictionary();
// Adds the name when missing, else replaces its value.
void SetVariable(const QString& name, const QString& value);
// The value, or the empty text when there is no such variable.
QString GetVariable(const QString& name);

}  // namespace engine
