#include "engine/net/upload_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include "engine/net/content_type.h"
#include "engine/net/http_request.h"
#include "engine/script_error.h"

namespace engine {
namespace {

QByteArray StringToAnsiBytes(const QString& text) {
    return text.toUtf8();
}

// A line break in a header value would end its line, and a blank line would end the part's
// header and move the file's first bytes into it: CR and LF are written as %0D and %0A.
QString WithoutLineBreaks(QString value) {
    value.replace(u'\r', QStringLiteral("%0D"));
    value.replace(u'\n', QStringLiteral("%0A"));
    return value;
}

// A quoted name of the Content-Disposition line: a double quote would end it early, so it
// is written as %22, as browsers write it, and so are line breaks.
QString QuotedValue(const QString& value) {
    return WithoutLineBreaks(value).replace(u'"', QStringLiteral("%22"));
}

QByteArray ReadFileBytes(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        throw ScriptError(in.errorString());
    }
    QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError) {
        throw ScriptError(in.errorString());
    }
    return bytes;
}

// The response as text: a byte-order mark decides, then the charset of the Content-Type
// header, then UTF-8.
QString ResponseText(const HttpResponse& response) {
    if (auto bom = QStringConverter::encodingForData(response.body)) {
        return QStringDecoder(*bom).decode(response.body);
    }
    if (auto name = ContentTypeParameter(response.contentType, "charset")) {
        if (name->compare("gb2312", Qt::CaseInsensitive) == 0)
            *name = "GB18030";
        QStringDecoder named(name->constData());
        if (named.isValid())
            return named.decode(response.body);
    }
    return QStringDecoder(QStringDecoder::Utf8).decode(response.body);
}

QString SendMultipart(const QString& url, const QByteArray& body, const QString& boundary) {
    try {
        HttpRequest request(url);
        request.setPostBody(body, "multipart/form-data; boundary=" + boundary.toLatin1());
        return ResponseText(request.send());
    } catch (const ScriptError&) {
        return {};  // a bad address or a failed send: no response text
    }
}

}  // namespace

QString RandomAlnum(int n) {
    QString out;
    out.reserve(n);
    auto* random = QRandomGenerator::global();
    while (out.size() < n) {
        const char16_t c = char16_t(random->bounded(127));
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            out.append(QChar(c));
        }
    }
    return out;
}

QString NewBoundary() {
    return QString(27, u'-') + RandomAlnum(13);
}

// The template is "Content-Disposition: form-data; name="{field}"; filename="{file}"" CR LF
// "Content-Type: {ct}" CR LF CR LF, with every "{field}", then every "{file}", then every
// "{ct}" replaced, each replacement working on the text the one before produced. A
// placeholder never spans two of the template's slots (the template's own text between them
// holds no brace), so each slot is worked out on its own, and escaped once it is whole.
QString PartHeader(const QString& field, const QString& file, const QString& contentType) {
    const QString name = QString(field)
                             .replace(QStringLiteral("{file}"), file)
                             .replace(QStringLiteral("{ct}"), contentType);
    const QString fileName = QString(file).replace(QStringLiteral("{ct}"), contentType);
    return QStringLiteral("Content-Disposition: form-data; name=\"") + QuotedValue(name) +
           QStringLiteral("\"; filename=\"") + QuotedValue(fileName) +
           QStringLiteral("\"\r\nContent-Type: ") + WithoutLineBreaks(contentType) +
           QStringLiteral("\r\n\r\n");
}

QByteArray BuildMultipartBody(const QByteArray& bytes, const QString& boundary, const QString& file,
                              const QString& field, const QString& contentType) {
    const QByteArray opening =
        StringToAnsiBytes(QStringLiteral("--") + boundary + QStringLiteral("\r\n") +
                          PartHeader(field, file, contentType));
    const QByteArray closing =
        StringToAnsiBytes(QStringLiteral("\r\n--") + boundary + QStringLiteral("--\r\n"));
    QByteArray body;
    body.reserve(opening.size() + bytes.size() + closing.size());
    body.append(opening).append(bytes).append(closing);
    return body;
}

QString UploadFile(const QString& url, const QString& file, const QString& contentType,
                   const QString& field) {
    const QString boundary = NewBoundary();
    const QString localPath = QString(file).replace(u'\\', u'/');
    if (!QFileInfo(localPath).isFile())
        return {};
    const QByteArray body =
        BuildMultipartBody(ReadFileBytes(localPath), boundary, file, field, contentType);
    return SendMultipart(url, body, boundary);
}

}  // namespace engine
