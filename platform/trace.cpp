/*
 * Writes messages of "tarnevik." categories to stderr, one line each, and passes every other
 * message on to the handler that was in place before.
 */
#include "platform/trace.h"

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

QtMessageHandler g_otherHandler = nullptr;

bool IsTarnevikCategory(const char* name) {
    // 9 is the length of the prefix "tarnevik.", so only names that begin with it match.
    return name && std::strncmp(name, "tarnevik.", 9) == 0;
}

void PrintMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!IsTarnevikCategory(context.category)) {
        if (g_otherHandler)
            g_otherHandler(type, context, text);
        return;
    }
    // One write per line, flushed, so lines of a trace stay whole next to other output.
    const QByteArray line = "tarnevik: " + text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

void SetUpTrace() {
    // A function-local static is set up once, even when several threads call at the same time.
    static const bool done = [] {
        const QByteArray value = qgetenv("TARNEVIK_TRACE");
        if (!value.isEmpty() && value != "0")
            QLoggingCategory::setFilterRules(QStringLiteral("tarnevik.*.debug=true"));
        // The handler that was in place is kept so that other categories still reach it.
        g_otherHandler = qInstallMessageHandler(PrintMessage);
        return true;
    }();
    (void)done;
}

}  // namespace platform
