#include "engine/trace.h"

#include <QStringList>
#include <QVector>

#include "engine/arguments.h"
#include "platform/trace.h"

namespace engine {
namespace {

TARNEVIK_TRACE_CATEGORY(EngineTrace, "tarnevik.engine")

// A trace line longer than this (a page fetched into a variable, a long literal) shows its
// start and its end only, so that the statements around it stay readable.
constexpr qsizetype kLongText = 400;
constexpr qsizetype kShownHead = 300;
constexpr qsizetype kShownTail = 80;

// `text` cut in the middle when it is long, never inside a surrogate pair.
QString Shortened(const QString& text) {
    if (text.size() <= kLongText)
        return text;
    qsizetype head = kShownHead;
    if (text.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = kShownTail;
    if (text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) +
           QStringLiteral("...[%1 characters left out]...").arg(text.size() - head - tail) +
           text.right(tail);
}

// A reason or note names arguments after the interpreter has replaced each "_,_": it shows
// them as the script wrote them.
QString AsWritten(QString text) {
    return Shortened(text.replace(kCommaMarker, QStringLiteral("_,_")));
}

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

// Each reason and note as the script wrote its arguments.
QString JoinedAsWritten(const QStringList& texts) {
    QStringList shown;
    for (const QString& text : texts)
        shown << AsWritten(text);
    return shown.join(QStringLiteral("; "));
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
    PrintFor(index + 1, Shortened(line));
}

void TraceStatementEnd(const QString& failure) {
    if (!TraceOn() || Statements().isEmpty())
        return;
    const TracedStatement done = Statements().takeLast();
    const QString whys = JoinedAsWritten(done.whys);
    if (!failure.isEmpty()) {
        PrintFor(done.lineNumber, QStringLiteral("failed: ") + AsWritten(failure) +
                                      (whys.isEmpty() ? QString() : "; " + whys));
    } else if (!whys.isEmpty()) {
        PrintFor(done.lineNumber, QStringLiteral("did nothing: ") + whys);
    }
    if (!done.notes.isEmpty()) {
        QString note = QStringLiteral("note: ") + JoinedAsWritten(done.notes);
        if (!done.hints.isEmpty())
            note += QStringLiteral(" (") + done.hints.join(QStringLiteral("; ")) + u')';
        PrintFor(done.lineNumber, note);
    }
}

}  // namespace engine
