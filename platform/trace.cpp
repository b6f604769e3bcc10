#include "platform/trace.h"

#include <cstdio>

namespace platform {

bool TraceOn() {
    static const bool on = [] {
        const QByteArray value = qgetenv("TARNEVIK_TRACE");
        return !value.isEmpty() && value != "0";
    }();
    return on;
}

void TraceLine(const QString& text) {
    if (!TraceOn())
        return;
    // One write per line, flushed, so lines of a trace stay whole next to other output.
    const QByteArray line = "tarnevik: " + text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

}  // namespace platform
