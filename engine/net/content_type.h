#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace engine {

// The value of the parameter `name` (letter case ignored) of a Content-Type header value:
// type "/" subtype, then any number of ";" name "=" value, where a value is a token or a
// quoted string with backslash escapes. A parameter may stand anywhere in the list, the
// last place included, and blanks around ";" and "=" are allowed. Nothing when the header
// has no such parameter.
std::optional<QByteArray> ContentTypeParameter(QByteArrayView contentType, QByteArrayView name);

}  // namespace engine
