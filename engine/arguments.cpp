#include "engine/arguments.h"

#include <QStringList>
#include <vector>

#include "engine/commands/mouse.h"
#include "engine/filefunc.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/script_error.h"
#include "engine/trace.h"
#include "platform/clipboard.h"
#include "platform/desktop_folder.h"

namespace engine {
namespace {

// A field that the text does not have; fields are counted from 1 in the message, as a
// script writer counts them.
[[noreturn]] void MissingField(const QString& text, int index) {
    throw ScriptError(
        QStringLiteral("Subscript out of range: no field %1 in %2").arg(index + 1).arg(text));
}

// For the trace: a token that is read as something the script most likely did not mean.
void NoteOnToken(const QString& token, bool quoted) {
    if (quoted) {
        if (token.contains(u"+?+") || (token.contains(u"+(") && token.endsWith(u")\""))) {
            TraceNote(QStringLiteral("the quoted text %1 is taken as written").arg(token),
                      QStringLiteral("a template is written without quotes"));
        }
        return;
    }
    const QString trimmed = token.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"')) {
        TraceNote(QStringLiteral("the argument [%1] has a blank outside its quotes, so it is "
                                 "no text")
                      .arg(token),
                  QStringLiteral("fields are separated by a comma alone"));
    } else if (token.startsWith(u'"') || token.endsWith(u'"')) {
        TraceNote(
            QStringLiteral("the argument %1 has an unclosed quote, so it is no text").arg(token),
            QStringLiteral("a comma inside a text is written _,_"));
    } else if (!token.contains(u'.')) {
        TraceNote(QStringLiteral("the bare word %1 is an empty text").arg(token),
                  QStringLiteral("a text is written in double quotes, a variable as set.<name>"));
    }
}

[[noreturn]] void BadToken(const QString& token) {
    throw ScriptError(QStringLiteral("Invalid procedure call: %1").arg(token));
}

// Splits at every occurrence of a separator. The empty separator is "held" by every
// non-empty text and leaves it as one field.
bool HoldsSeparator(const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return !text.isEmpty();
    return text.contains(separator);
}

QString FieldAt(const QString& text, const QString& separator, int index) {
    const QStringList fields =
        separator.isEmpty() ? QStringList{text} : text.split(separator, Qt::KeepEmptyParts);
    if (index < 0 || index >= fields.size())
        MissingField(text, index);
    return fields.at(index);
}

QString ExpandOs(RunContext& run, const QString& rest) {
    if (rest == u"get_clipboard") {
        try {
            return platform::ClipboardText();
        } catch (const std::exception&) {
            return {};
        }
    }
    if (rest == u"path_pfold")
        return GetParentPath(run.scriptPath, 1);
    if (rest == u"path_ppfold") {
        QString folder = GetParentPath(run.scriptPath, 1);
        return GetParentPath(folder, 1);
    }
    if (rest == u"path_package")
        return WorkflowFolder(run.workflowName);
    if (rest == u"path_package_name")
        return run.workflowName;
    if (rest == u"path_desktop")
        return platform::DesktopFolder();
    return {};
}

QString ExpandMe(RunContext& run, const QString& rest) {
    if (rest == u"text_input")
        return run.host().promptInputText();
    if (rest == u"drag")
        return run.host().droppedFile();
    if (rest == u"drag_text")
        return ReadTextFile(run.host().droppedFile(), 0);
    if (rest.startsWith(u"enter_input")) {
        const QString typed = TextAfterFirstSpace(run.host().keywordText());
        const QString last = rest.mid(rest.lastIndexOf(u'_') + 1);
        if (last == u"input")
            return typed;
        try {
            return TypedField(typed, QStringLiteral(","), ToInt32(last));
        } catch (const ScriptError&) {
            return {};
        }
    }
    return {};
}

// Every occurrence of `what` (non-empty) replaced by `with`, left to right without
// overlap, in one pass over the text.
QString ReplaceAll(const QString& text, const QString& what, const QString& with) {
    qsizetype at = text.indexOf(what);
    if (at < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(what, from)) {
        out.append(QStringView(text).mid(from, at - from)).append(with);
        from = at + what.size();
    }
    out.append(QStringView(text).mid(from));
    return out;
}

const QString kPlaceholder = QStringLiteral("+?+");

// The text of a template while its "+?+" placeholders are filled one by one, each item
// into the first placeholder still in the text. That placeholder may lie in a value put in
// before, or be completed by a value together with the text around it, so the search goes
// on from the start of the last value (less the two characters before it), never from the
// start of the text: each character is looked at once, and a line of a megabyte with as
// many items takes no longer than reading it.
//
// `done_` is the text before the search point. What follows it is a stack of pieces: the
// value put in last on top, under it the rest of the text that followed each earlier
// placeholder.
class TemplateText {
public:
    explicit TemplateText(const QString& text) : token_(text) {}

    // Takes out the first placeholder after the search point, which then stands in its
    // place; false when there is none left.
    bool takeNextPlaceholder() {
        if (!started_) {
            // Up to the first placeholder the text is the token itself, which is copied
            // only once there is something to put in.
            const qsizetype at = token_.indexOf(kPlaceholder);
            if (at < 0)
                return false;
            started_ = true;
            done_.reserve(token_.size());
            done_.append(QStringView(token_).left(at));
            pending_.push_back({token_, at + kPlaceholder.size()});
            return true;
        }
        while (!pending_.empty()) {
            Piece& piece = pending_.back();
            const QChar* chars = piece.text.constData();
            const qsizetype size = piece.text.size();
            // The two characters before the one looked at, which may lie in done_.
            QChar before2 = done_.size() >= 2 ? done_.at(done_.size() - 2) : QChar();
            QChar before1 = done_.isEmpty() ? QChar() : done_.back();
            for (qsizetype i = piece.at; i < size; ++i) {
                const QChar c = chars[i];
                if (c == u'+' && before1 == u'?' && before2 == u'+') {
                    done_.append(chars + piece.at, i + 1 - piece.at);
                    done_.chop(3);
                    piece.at = i + 1;
                    return true;
                }
                before2 = before1;
                before1 = c;
            }
            done_.append(chars + piece.at, size - piece.at);
            pending_.pop_back();
        }
        return false;
    }

    // Puts `value` at the search point; the next search starts at its beginning.
    void insert(const QString& value) { pending_.push_back({value, 0}); }

    QString text() && {
        if (!started_)
            return token_;
        for (auto piece = pending_.rbegin(); piece != pending_.rend(); ++piece)
            done_.append(QStringView(piece->text).mid(piece->at));
        pending_.clear();
        return std::move(done_);
    }

private:
    struct Piece {
        QString text;
        qsizetype at;
    };
    const QString token_;
    bool started_ = false;
    QString done_;
    std::vector<Piece> pending_;
};

// A token that ends with ")": the "+?+" placeholders filled from the list after the first
// "+(" (up to the first ")" after it), and the value cut before the first "+(" left then.
QString EvaluateTemplate(RunContext& run, const QString& token, int mode) {
    const qsizetype p = token.indexOf(u"+(");
    if (p < 0)
        BadToken(token);
    const qsizetype close = token.indexOf(u')', p);
    const QStringView list = QStringView(token).sliced(p + 2, close - (p + 2));
    QString filled;
    if (!list.contains(u'+')) {
        filled = ReplaceAll(token, kPlaceholder, ExpandVariable(run, list.toString(), mode));
    } else {
        // The items are cut from the list one at a time: once no placeholder is left, the
        // items that remain change nothing and are neither cut nor expanded.
        TemplateText text(token);
        for (qsizetype from = 0; text.takeNextPlaceholder();) {
            const qsizetype plus = list.indexOf(u'+', from);
            const qsizetype end = plus < 0 ? list.size() : plus;
            text.insert(ExpandVariable(run, list.sliced(from, end - from).toString(), mode));
            if (plus < 0)
                break;
            from = plus + 1;
        }
        filled = std::move(text).text();
    }
    const qsizetype cut = filled.indexOf(u"+(");
    if (cut < 0)
        BadToken(token);
    filled.truncate(cut);
    return filled;
}

}  // namespace

QString GetField(const QString& text, const QString& separator, int index) {
    if (!HoldsSeparator(text, separator))
        return text;
    return FieldAt(text, separator, index);
}

QString TypedField(const QString& text, const QString& separator, int n) {
    QStringList fields;
    if (!text.isEmpty())
        fields = separator.isEmpty() ? QStringList{text} : text.split(separator);
    if (n < 1 || n > fields.size()) {
        throw ScriptError(QStringLiteral("Subscript out of range"));
    }
    return fields.at(n - 1);
}

QString GetArgument(RunContext& run, const QString& args, const QString& separator, int index,
                    int mode) {
    QString token;
    if (args.size() >= 2 && args.startsWith(u'"') && args.endsWith(u'"') && args.count(u'"') == 2) {
        token = args;  // one quoted literal may hold the separator
    } else if (HoldsSeparator(args, separator)) {
        token = FieldAt(args, separator, index);
    } else {
        token = args;
    }
    return EvaluateArgument(run, token, mode);
}

QString OptionalArgument(RunContext& run, const QString& args, int index) {
    try {
        return GetArgument(run, args, QStringLiteral(","), index, 1);
    } catch (const ScriptError&) {
        return {};
    }
}

QString EvaluateArgument(RunContext& run, const QString& token, int mode) {
    QString value;
    if (token.isEmpty()) {
        return {};
    } else if (token.startsWith(u'"') && token.endsWith(u'"')) {
        if (token.size() < 2)
            BadToken(token);  // a lone double quote
        value = token.mid(1, token.size() - 2);
        if (TraceOn())
            NoteOnToken(token, true);
    } else if (token.endsWith(u')')) {
        value = EvaluateTemplate(run, token, mode);
    } else {
        if (TraceOn())
            NoteOnToken(token, false);
        value = ExpandVariable(run, token, mode);
    }
    return ReplaceAll(value, kCommaMarker, QStringLiteral(","));
}

QString ExpandVariable(RunContext& run, const QString& name, int mode) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {};
    const QStringView prefix = QStringView(name).left(dot + 1);
    const QString rest = name.mid(dot + 1);
    if (prefix == u"os.")
        return ExpandOs(run, rest);
    if (prefix == u"set.") {
        if (run.variables.contains(rest))
            return run.variables.value(rest);
        return mode == 1 ? rest : QString();
    }
    if (prefix == u"str.")
        return rest == u"r" ? QStringLiteral("\r\n") : QString();
    if (prefix == u"me.")
        return ExpandMe(run, rest);
    if (prefix == u"mouse.") {
        if (rest != u"xy")
            return {};
        try {
            return GetCursorXY(run.desktop());
        } catch (const std::exception&) {
            return {};
        }
    }
    return name;
}

QString TextAfterFirstSpace(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.mid(blank + 1);
}

}  // namespace engine
