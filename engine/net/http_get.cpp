#include "engine/net/http_get.h"

#include "engine/net/http_request.h"
#include "engine/net/page_text.h"

namespace engine {

QString HttpGet(const QString& url, QString recycled, qsizetype maxBytes) {
    HttpRequest request(url);
    request.setBodyLimit(maxBytes);
    // The page is decoded while it arrives (BytesToText's reading, in one pass).
    PageText text(std::move(recycled));
    const HttpResponse response = request.send(text);
    if (response.status != 200 || text.byteCount() == 0)
        return {};
    return text.take();
}

}  // namespace engine
