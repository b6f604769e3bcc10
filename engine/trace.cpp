#include "engine/trace.h"

#include <QStringList>
#include <QVector>

#include "platform/trace.h"

namespace engine {
namespace {

TARNEVIK_TRACE_CATEGORY(EngineTrace, "tarnevik.engine")

struct TracedStatement {
    int lineNumber;
    QStringList whys;
    QStringList notes;
    QStringList hints;
};

// The statements under way, innermost last.
QVector<TracedStatement>& Statements() {
    static QVector<TracedStatement> statements;
    return statements;
}

void AddOnce(QStringList& list, const QString& text) {
    if (!list.contains(text))
        list.append(text);
}

void PrintFor(int lineNumber, const QString& text) {
    qCDebug(EngineTrace).noquote() << QStringLiteral("line %1: %2").arg(lineNumber).arg(text);
}

}  // namespace

bool TraceOn() {
    return EngineTrace().isDebugEnabled();
}

void TraceWhy(const QString& why) {
    if (TraceOn() && !Statements().isEmpty())
        AddOnce(Statements().last().whys, why);
}

void TraceNote(const QString& note, const QString& hint) {
    if (!TraceOn() || Statements().isEmpty())
        return;
    AddOnce(Statements().last().notes, note);
    if (!hint.isEmpty())
        AddOnce(Statements().last().hints, hint);
}

void TraceUnknownSubCommand(QStringView word, const QString& sub) {
    if (!TraceOn())
        return;
    if (sub.isEmpty()) {
        TraceWhy(QStringLiteral("%1 needs a sub-command (%1.<sub-command>)").arg(word));
    } else {
        TraceWhy(QStringLiteral("unknown sub-command \"%1\" of %2").arg(sub, word));
    }
}

void TraceStatementStart(int index, const QString& line) {
    if (!TraceOn())
        return;
    Statements().append({index + 1, {}, {}, {}});
    PrintFor(index + 1, line);
}

void TraceStatementEnd(const QString& failure) {
    if (!TraceOn() || Statements().isEmpty())
        return;
    const TracedStatement done = Statements().takeLast();
    const QString whys = done.whys.join(QStringLiteral("; "));
    if (!failure.isEmpty()) {
        PrintFor(done.lineNumber,
                 QStringLiteral("failed: ") + failure + (whys.isEmpty() ? QString() : "; " + whys));
    } else if (!whys.isEmpty()) {
        PrintFor(done.lineNumber, QStringLiteral("did nothing: ") + whys);
    }
    if (!done.notes.isEmpty()) {
        QString note = QStringLiteral("note: ") + done.notes.join(QStringLiteral("; "));
        if (!done.hints.isEmpty())
            note += QStringLiteral(" (") + done.hints.join(QStringLiteral("; ")) + u')';
        PrintFor(done.lineNumber, note);
    }
}

}  // namespace engine
