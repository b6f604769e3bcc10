#pragma once

#include <QString>

namespace engine {

// A synchronous GET of `url` with no header of ours. The body decoded by BytesToText when
// the final status (after redirects) is exactly 200 and the body is not empty; the empty
// text for any other status. Throws ScriptError when no response arrives (bad address, no
// connection, name not found, the connect or stall time limit of HttpRequest passed).
// `recycled` is a text no longer needed whose memory may hold the page (see StrictUtf8Text).
QString HttpGet(const QString& url, QString recycled = {});

}  // namespace engine
