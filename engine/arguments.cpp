#include "engine/arguments.h"

#include <QStringList>

#include "engine/commands/mouse.h"
#include "engine/filefunc.h"
#include "engine/host.h"
#include "engine/numbers.h"
#include "engine/run_state.h"
#include "engine/script_error.h"
#include "engine/trace.h"
#include "engine/variables.h"
#include "platform/clipboard.h"
#include "platform/desktop_folder.h"
#include "platform/trace.h"

namespace engine {
namespace {

// A field that the text does not have; fields are counted from 1 in the message, as a
// script writer counts them.
[[noreturn]] void MissingField(const char* origin, const QString& text, int index) {
    throw ScriptError(
        kSubscriptOutOfRange, QString::fromLatin1(origin),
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
    throw ScriptError(kInvalidCall, QStringLiteral("EvaluateArgument"),
                      QStringLiteral("Invalid procedure call: %1").arg(token));
}

// Splits at every occurrence of a separator. The empty separator is "held" by every
// non-empty text and leaves it as one field.
bool HoldsSeparator(const QString& text, const QString& separator) {
    if (separator.isEmpty())
        return !text.isEmpty();
    return text.contains(separator);
}

QString FieldAt(const QString& text, const QString& separator, int index, const char* origin) {
    const QStringList fields =
        separator.isEmpty() ? QStringList{text} : text.split(separator, Qt::KeepEmptyParts);
    if (index < 0 || index >= fields.size())
        MissingField(origin, text, index);
    return fields.at(index);
}

QString ExpandOs(const QString& rest) {
    if (rest == u"get_clipboard") {
        try {
            return platform::ClipboardText();
        } catch (const std::exception&) {
            return {};
        }
    }
    if (rest == u"path_pfold")
        return GetParentPath(Run().runinfo[0], 1);
    if (rest == u"path_ppfold") {
        QString folder = GetParentPath(Run().runinfo[0], 1);
        return GetParentPath(folder, 1);
    }
    if (rest == u"path_package")
        return WorkflowFolder(Run().curapp);
    if (rest == u"path_package_name")
        return Run().curapp;
    if (rest == u"path_desktop")
        return platform::DesktopFolder();
    return {};
}

QString ExpandMe(const QString& rest) {
    if (rest == u"text_input")
        return Host().promptInputText();
    if (rest == u"drag")
        return Run().dragfile;
    if (rest == u"drag_text")
        return ReadTextFile(Run().dragfile, 0);
    if (rest.startsWith(u"enter_input")) {
        const QString typed = TextAfterFirstSpace(Host().keywordText());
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

}  // namespace

QString GetField(const QString& text, const QString& separator, int index) {
    if (!HoldsSeparator(text, separator))
        return text;
    return FieldAt(text, separator, index, "GetField");
}

QString TypedField(const QString& text, const QString& separator, int n) {
    QStringList fields;
    if (!text.isEmpty())
        fields = separator.isEmpty() ? QStringList{text} : text.split(separator);
    if (n < 1 || n > fields.size()) {
        throw ScriptError(kSubscriptOutOfRange, QStringLiteral("RunInputCommand"),
                          QStringLiteral("Subscript out of range"));
    }
    return fields.at(n - 1);
}

QString GetArgument(const QString& args, const QString& separator, int index, int mode) {
    QString token;
    if (args.size() >= 2 && args.startsWith(u'"') && args.endsWith(u'"') && args.count(u'"') == 2) {
        token = args;  // one quoted literal may hold the separator
    } else if (HoldsSeparator(args, separator)) {
        token = FieldAt(args, separator, index, "GetArgument");
    } else {
        token = args;
    }
    return EvaluateArgument(token, mode);
}

QString OptionalArgument(const QString& args, int index) {
    try {
        return GetArgument(args, QStringLiteral(","), index, 1);
    } catch (const ScriptError&) {
        return {};
    }
}

QString EvaluateArgument(const QString& token, int mode) {
    QString value;
    if (token.isEmpty()) {
        return {};
    } else if (token.startsWith(u'"') && token.endsWith(u'"')) {
        if (token.size() < 2)
            BadToken(token);  // a lone double quote
        value = token.mid(1, token.size() - 2);
        if (platform::TraceOn())
            NoteOnToken(token, true);
    } else if (token.endsWith(u')')) {
        QString t = token;
        const qsizetype p = t.indexOf(u"+(");
        if (p < 0)
            BadToken(token);
        const qsizetype close = t.indexOf(u')', p);
        const QString list = t.mid(p + 2, close - (p + 2));
        const QString placeholder = QStringLiteral("+?+");
        if (!list.contains(u'+')) {
            t.replace(placeholder, ExpandVariable(list, mode));
        } else {
            for (const QString& item : list.split(u'+')) {
                const qsizetype at = t.indexOf(placeholder);
                if (at < 0)
                    continue;
                t.replace(at, placeholder.size(), ExpandVariable(item, mode));
            }
        }
        const qsizetype cut = t.indexOf(u"+(");
        if (cut < 0)
            BadToken(token);
        value = t.left(cut);
    } else {
        if (platform::TraceOn())
            NoteOnToken(token, false);
        value = ExpandVariable(token, mode);
    }
    value.replace(kCommaMarker, QStringLiteral(","));
    return value;
}

QString ExpandVariable(const QString& name, int mode) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {};
    const QStringView prefix = QStringView(name).left(dot + 1);
    const QString rest = name.mid(dot + 1);
    if (prefix == u"os.")
        return ExpandOs(rest);
    if (prefix == u"set.") {
        if (vardict().Exists(rest))
            return vardict().Item(rest);
        return mode == 1 ? rest : QString();
    }
    if (prefix == u"str.")
        return rest == u"r" ? QStringLiteral("\r\n") : QString();
    if (prefix == u"me.")
        return ExpandMe(rest);
    if (prefix == u"mouse.") {
        if (rest != u"xy")
            return {};
        try {
            return GetCursorXY();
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
