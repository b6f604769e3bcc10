#pragma once

#include <QString>

#include "engine/run_context.h"

namespace engine {

// The argument grammar of statements.
//
// An argument text is cut into fields at a separator chosen by the handler ("," for most
// commands, ":" for some one-argument commands, the empty separator for `set`). A field is
// evaluated: a double-quoted literal is taken as written; a token ending in ")" is a
// "+?+" template filled from a "+(" list; a prefixed name (os., set., str., me., mouse.) is
// expanded; other text with a "." passes unchanged; text without "." is empty. The
// marker "tarnevik_dou_" (the interpreter's replacement for the escape "_,_") becomes ","
// in every value. Failures throw ScriptError.

// Names are expanded in the run's context: its variables, its script path and workflow,
// and its host's windows (the keyword box, the prompt's input box).
//
// Mode: 1 for every statement except `os.tips` (0). It only matters for `set.` names of
// variables that do not exist: mode 1 yields the name itself, mode 0 the empty text.
QString GetArgument(RunContext& run, const QString& args, const QString& separator, int index,
                    int mode);
QString EvaluateArgument(RunContext& run, const QString& token, int mode);
QString ExpandVariable(RunContext& run, const QString& name, int mode);

// Field `index` of a comma-separated argument text, evaluated in mode 1; a field that the
// text lacks is the empty text. For the handlers that skip failing steps.
QString OptionalArgument(RunContext& run, const QString& args, int index);

// Field `index` of `text` cut at `separator`, not evaluated; the whole text, for any
// index, when it does not hold the separator. An index past the last field fails.
QString GetField(const QString& text, const QString& separator, int index);

// Field n - 1 (n counts from 1) of the text a person typed, cut at `separator`. An empty
// text has no fields at all; an empty separator leaves the text whole. A field the text
// lacks fails.
QString TypedField(const QString& text, const QString& separator, int n);

// The text after the first blank, or the empty text when there is none.
QString TextAfterFirstSpace(const QString& text);

// The marker that stands for an escaped comma between the interpreter and evaluation.
inline const QString kCommaMarker = QStringLiteral("tarnevik_dou_");

}  // namespace engine
