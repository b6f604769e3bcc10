#pragma once

#include <QByteArrayView>
#include <QList>

namespace engine {

// `text` without the blanks (space and tab) at either end, as header values are read.
QByteArrayView TrimmedBlanks(QByteArrayView text);

// The elements of a comma-separated header value, each trimmed, empty ones left out.
QList<QByteArrayView> HeaderElements(QByteArrayView value);

}  // namespace engine
