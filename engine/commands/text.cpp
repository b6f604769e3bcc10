#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/trace.h"

namespace engine {
namespace {

// `text.replace var,source,find,with,count,start,case`: the source from character `start`
// (from 1) to its end, with the first `count` occurrences of `find` (all for -1), searched
// from the left without overlap, replaced. Case "" or "true" compares exactly, "no"
// without regard to letter case; any other case text stores "".
void TextReplace(RunContext& run, const QString& args) {
    const QString comma = QStringLiteral(",");
    QString field[7];
    for (int k = 0; k < 7; ++k)
        field[k] = GetArgument(run, args, comma, k, 1);
    const std::int32_t count = field[4].isEmpty() ? -1 : ToInt32(field[4]);
    const std::int32_t start = field[5].isEmpty() ? 1 : ToInt32(field[5]);
    if (start < 1 || count < -1) {
        throw ScriptError(QStringLiteral("Invalid procedure call"));
    }
    const QString& caseText = field[6];
    if (caseText != u"" && caseText != u"true" && caseText != u"no") {
        run.variables.set(field[0], QString());
        return;
    }
    const Qt::CaseSensitivity cs = caseText == u"no" ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString& source = field[1];
    const QString& find = field[2];
    const QString& with = field[3];
    if (start > source.size()) {
        run.variables.set(field[0], QString());
        return;
    }
    const QString text = source.mid(start - 1);
    if (find.isEmpty() || count == 0) {
        run.variables.set(field[0], text);
        return;
    }
    QString result;
    qsizetype from = 0;
    std::int32_t done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = text.indexOf(find, from, cs);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += with;
        from = at + find.size();
        ++done;
    }
    result += QStringView(text).mid(from);
    run.variables.set(field[0], result);
}

}  // namespace

void RunTextCommand(RunContext& run, const QString& sub, const QString& args) {
    if (sub.toLower() == u"replace") {
        TextReplace(run, args);
    } else {
        TraceUnknownSubCommand(u"text", sub);
    }
}

}  // namespace engine
