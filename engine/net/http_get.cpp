#include "engine/net/http_get.h"

#include "engine/net/bytes_to_text.h"
#include "engine/net/http_request.h"

namespace engine {

QString HttpGet(const QString& url, QString recycled, qsizetype maxBytes) {
    HttpRequest request(url);
    request.setBodyLimit(maxBytes);
    const HttpResponse response = request.send();
    if (response.status != 200 || response.body.isEmpty())
        return {};
    return BytesToText(response.body, std::move(recycled));
}

}  // namespace engine
