#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

// A fetched body as text: UTF-8 (a leading byte-order mark dropped) when IsUtf8 accepts
// it, else "GB2312", read as GB18030 so that every GBK character decodes too.
// `recycled` is a text no longer needed whose memory may hold the result.
QString BytesToText(const QByteArray& bytes, QString recycled = {});

}  // namespace engine
