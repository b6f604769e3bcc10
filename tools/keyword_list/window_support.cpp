/*
 * Turns drop data into the text an editor box takes: the first local file's path, else plain text,
 * else the first address decoded. CanDrop accepts exactly the drops that have text or addresses.
 */
#include "tools/keyword_list/window_support.h"

#include <QMimeData>
#include <QUrl>

namespace keywordlist {

QString DroppedText(const QMimeData* data) {
    if (!data)
        return {};
    const QList<QUrl> urls = data->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        return urls.first().toLocalFile();
    // hasText() holds for addresses as well; their text form keeps "{" "}" encoded.
    if (data->hasFormat(QStringLiteral("text/plain")))
        return data->text();
    return urls.isEmpty() ? QString()
                          : urls.first().toString(QUrl::PrettyDecoded | QUrl::DecodeReserved);
}

bool CanDrop(const QMimeData* data) {
    return data && (data->hasText() || data->hasUrls());
}

}  // namespace keywordlist
