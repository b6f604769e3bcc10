#pragma once

#include <QString>

// The trace: a debugging aid on stderr, switched on by the environment variable
// TARNEVIK_TRACE (any value but "" and "0"). Every trace line of every part of the
// program goes through TraceLine, so the whole trace can be routed elsewhere (a logging
// category) in one place.
namespace platform {

// True when TARNEVIK_TRACE is set to a value other than "" and "0"; read once.
bool TraceOn();

// Writes "tarnevik: <text>" and a line break to stderr when the trace is on.
void TraceLine(const QString& text);

}  // namespace platform
