/*
 * Holds one static variable dictionary for the process, made on first use; CreateVarDictionary
 * empties it, and the setter and getter pass through to it.
 */
#include "engine/variables.h"

namespace engine {

VarDict& vardict() {
    static VarDict dict;
    return dict;
}

void CreateVarDictionary() {
    vardict().removeAll();
}

void SetVariable(const QString& name, const QString& value) {
    vardict().Set(name, value);
}

QString GetVariable(const QString& name) {
    return vardict().Item(name);
}

}  // namespace engine
