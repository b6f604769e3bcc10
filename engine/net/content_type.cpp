#include "engine/net/content_type.h"

#include "engine/net/header_value.h"

namespace engine {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<QByteArray> ContentTypeParameter(QByteArrayView contentType, QByteArrayView name) {
    // The media type holds no quotes: the parameters begin at its first ";".
    qsizetype at = contentType.indexOf(';');
    if (at < 0)
        return std::nullopt;
    const qsizetype size = contentType.size();
    while (at < size) {
        ++at;  // past the ";"
        qsizetype end = at;
        while (end < size && contentType[end] != '=' && contentType[end] != ';')
            ++end;
        const QByteArrayView key = TrimmedBlanks(contentType.sliced(at, end - at));
        at = end;
        if (at >= size || contentType[at] == ';')
            continue;  // a parameter without a value
        ++at;          // past the "="
        while (at < size && IsBlank(contentType[at]))
            ++at;
        QByteArray value;
        if (at < size && contentType[at] == '"') {
            // A quoted string: "\" takes the next character as it is.
            for (++at; at < size && contentType[at] != '"'; ++at) {
                if (contentType[at] == '\\' && at + 1 < size)
                    ++at;
                value.append(contentType[at]);
            }
            while (at < size && contentType[at] != ';')
                ++at;  // past the closing quote and anything up to the next ";"
        } else {
            end = at;
            while (end < size && contentType[end] != ';')
                ++end;
            value = TrimmedBlanks(contentType.sliced(at, end - at)).toByteArray();
            at = end;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

}  // namespace engine
