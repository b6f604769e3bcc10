#pragma once

#include <QString>
#include <chrono>

namespace engine {

// The longest JavaScript text evaluated, in characters. The script engine needs about ten
// bytes of memory for each character of source, so a longer text (a fetched bomb, a huge
// file) fails before it reaches the engine.
inline constexpr qsizetype kMaxJavaScriptSource = qsizetype(16) << 20;

// Evaluates `source`, then a call of `func` with the argument text `args` ("\" in it read
// as "/"), as one text with every CR LF pair removed, and returns the value of that final
// call as text, as the script host's values read:
//   a string as it is; an integral number below 1e21 as plain digits; another number with
//   at most 15 significant digits ("0.3", "0.333333333333333", "1.5E-07"); a boolean
//   "True" or "False"; undefined "".
// Each call runs on a fresh bare engine (the language's own globals only: no host
// objects, no extensions), so nothing reaches files, programs or the network, and nothing
// defined in one call is seen by the next. The engine runs in a helper process
// (javascript_helper.h); the call waits for it without handling events.
//
// Throws ScriptError when the text does not compile, a value is thrown, the function does
// not exist, the value is no plain value (an object, an array, null), the text is longer
// than kMaxJavaScriptSource, the helper cannot be started, or the evaluation runs longer
// than the time limit (30 seconds): the helper is then ended outright, also inside a long
// call of the language's own library ("x".repeat(1 << 29)).
QString EvalJavaScript(const QString& source, const QString& func, const QString& args);

// Tests shorten the time limit.
void SetJavaScriptTimeLimit(std::chrono::milliseconds limit);

}  // namespace engine
