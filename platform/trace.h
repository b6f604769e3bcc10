#pragma once

#include <QLoggingCategory>

// The trace: diagnostics on stderr, off unless switched on. Each area of the program traces
// through a Qt logging category of its own, named "tarnevik.<area>" (tarnevik.engine for
// the statement trace, tarnevik.x11 for X errors, tarnevik.launcher), at debug level:
//
// - QT_LOGGING_RULES switches categories on one by one: "tarnevik.engine.debug=true";
// - TARNEVIK_TRACE set to anything but "" and "0" switches every tarnevik category on, as
//   the rule "tarnevik.*.debug=true" would (QT_LOGGING_RULES, read later, can still switch
//   single categories off).
//
// Every message of a tarnevik category is printed as "tarnevik: <text>" and a line break,
// whatever QT_MESSAGE_PATTERN says; messages of other categories go to the handler that was
// in place before.
//
// Defines the accessor `name()` of the tarnevik category `categoryName` (declare it with
// Q_DECLARE_LOGGING_CATEGORY where other files use it). The trace is set up before the
// category is first made, so every program that traces has it without a step in main.
#define TARNEVIK_TRACE_CATEGORY(name, categoryName)                                      \
    const QLoggingCategory& name() {                                                     \
        static const QLoggingCategory category((::platform::SetUpTrace(), categoryName), \
                                               QtInfoMsg);                               \
        return category;                                                                 \
    }

namespace platform {

// Reads TARNEVIK_TRACE and installs the message handler; does this once, whoever calls.
void SetUpTrace();

}  // namespace platform
