#pragma once

#include <QString>

#include "engine/net/http_request.h"

namespace engine {

// A synchronous GET of `url` with no header of ours. The body decoded by BytesToText when
// the final status (after redirects) is exactly 200 and the body is not empty; the empty
// text for any other status. Throws ScriptError when no response arrives (bad address, no
// connection, name not found, a time limit of HttpRequest passed) or the body is longer than
// `maxBytes` (counted after content decoding).
// `recycled` is a text no longer needed whose memory may hold the page (see PageText).
QString HttpGet(const QString& url, QString recycled = {}, qsizetype maxBytes = kMaxResponseBytes);

}  // namespace engine
