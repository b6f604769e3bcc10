/*
 * Header-value helpers that split and trim without copying, returning views into the caller's
 * bytes.
 */
#include "engine/net/header_value.h"

namespace engine {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

QByteArrayView TrimmedBlanks(QByteArrayView text) {
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

QList<QByteArrayView> HeaderElements(QByteArrayView value) {
    QList<QByteArrayView> elements;
    // `at` may equal the size, so the slice after a final comma is looked at. For example, "a,
    // ,b," gives "a", then " " (empty once trimmed, dropped), "b" and an empty tail, so it yields
    // only "a" and "b".
    for (qsizetype at = 0; at <= value.size();) {
        qsizetype end = value.indexOf(',', at);
        if (end < 0)
            end = value.size();
        const QByteArrayView element = TrimmedBlanks(value.sliced(at, end - at));
        if (!element.isEmpty())
            elements.append(element);
        at = end + 1;
    }
    return elements;
}

}  // namespace engine
