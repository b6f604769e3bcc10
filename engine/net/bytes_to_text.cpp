/*
 * Feeds the whole body to one PageText at once, with its byte count given up front.
 */
#include "engine/net/bytes_to_text.h"

#include "engine/net/page_text.h"

namespace engine {

QString BytesToText(const QByteArray& bytes, QString recycled) {
    PageText text(std::move(recycled));
    text.begin(bytes.size());
    text.append(bytes);
    return text.take();
}

}  // namespace engine
