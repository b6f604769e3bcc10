#include <QStringList>

#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/variables.h"

namespace engine {
namespace {

const QString kComma = QStringLiteral(",");

// Field n - 1 (n counts from 1) of `text` cut at `separator`. An empty text has no fields
// at all; an empty separator leaves the text whole.
QString TypedField(const QString& text, const QString& separator, std::int32_t n) {
    QStringList fields;
    if (!text.isEmpty()) {
        fields = separator.isEmpty() ? QStringList{text} : text.split(separator);
    }
    if (n < 1 || n > fields.size()) {
        throw ScriptError(kSubscriptOutOfRange, QStringLiteral("RunInputCommand"),
                          QStringLiteral("Subscript out of range"));
    }
    return fields.at(n - 1);
}

}  // namespace

// The text typed after the keyword (`input.enter...`, `me.enter...`) and `me.hide`. The
// interpreter decides which sub-commands of "input" and "me" reach this handler.
void RunInputCommand(const QString& sub, const QString& args) {
    if (sub.startsWith(u"enter_")) {
        const std::int32_t n = ToInt32(sub.mid(sub.lastIndexOf(u'_') + 1));
        const QString typed = TextAfterFirstSpace(Host().keywordText());
        const QString separator = GetArgument(args, kComma, 0, 1);
        const QString name = GetArgument(args, kComma, 1, 1);
        SetVariable(name, TypedField(typed, separator, n));
    } else if (sub.startsWith(u"enter")) {
        const QString name = GetArgument(args, kComma, 0, 1);
        SetVariable(name, TextAfterFirstSpace(Host().keywordText()));
    } else if (sub == u"hide") {
        Host().hideLauncher();
    }
}

}  // namespace engine
