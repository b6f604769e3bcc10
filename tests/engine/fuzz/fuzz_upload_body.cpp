// Fuzz target of the upload body builder: whatever the file's bytes, field name, file path
// and content type, the body parses back as one multipart part that holds the file's bytes
// unchanged, under a header of exactly two lines that names the field and the file (quotes
// and line breaks in the names escaped).
//
// Input: field name, file path and content type as UTF-8, each ended by a NUL byte; the
// rest is the file.
#include <QByteArray>
#include <QList>
#include <QString>

#include "engine/net/upload_file.h"
#include "tests/engine/fuzz/fuzz_support.h"

namespace {

using enginefuzz::Check;

// The next NUL-ended text of the input.
QString NextText(const uint8_t*& data, const uint8_t* end) {
    const uint8_t* start = data;
    while (data < end && *data != 0)
        ++data;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(start), qsizetype(data - start));
    if (data < end)
        ++data;
    return text;
}

// The value of `parameter`="..." in a Content-Disposition line.
QByteArray QuotedParameter(const QByteArray& line, const QByteArray& parameter) {
    const qsizetype at = line.indexOf(" " + parameter + "=\"");
    Check(at >= 0);
    const qsizetype start = at + parameter.size() + 3;
    const qsizetype end = line.indexOf('"', start);
    Check(end >= 0);
    return line.mid(start, end - start);
}

// A name that the header holds exactly as given.
bool Plain(const QString& text) {
    return !text.contains(u'{') && !text.contains(u'"') && !text.contains(u'\r') &&
           !text.contains(u'\n') && !text.contains(u'%');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::MakeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* end = data + size;
    const QString field = NextText(data, end);
    const QString file = NextText(data, end);
    const QString type = NextText(data, end);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(end - data));
    const QString boundaryText = engine::NewBoundary();
    const QByteArray boundary = boundaryText.toLatin1();
    const QByteArray body = engine::BuildMultipartBody(bytes, boundaryText, file, field, type);

    // One part: the opening delimiter, a header, an empty line, the file, the closing one.
    const QByteArray opening = "--" + boundary + "\r\n";
    const QByteArray closing = "\r\n--" + boundary + "--\r\n";
    Check(body.startsWith(opening) && body.endsWith(closing));
    Check(body.indexOf("--" + boundary, 1) == body.size() - closing.size() + 2);
    const qsizetype headerEnd = body.indexOf("\r\n\r\n", opening.size());
    Check(headerEnd >= 0);
    const QByteArray header = body.mid(opening.size(), headerEnd - opening.size());
    const QList<QByteArray> lines = header.split('\n');
    Check(lines.size() == 2 && lines[0].endsWith('\r') && !lines[1].contains('\r'));
    Check(lines[0].startsWith("Content-Disposition: form-data; name=\""));
    Check(lines[1].startsWith("Content-Type: "));
    const qsizetype payload = headerEnd + 4;
    Check(body.mid(payload, body.size() - closing.size() - payload) == bytes);

    // Both names are quoted whole, whatever they hold; names without placeholders, quotes,
    // line breaks or percent signs read back as given.
    Check(lines[0].count('"') == 4);
    if (Plain(field) && Plain(file) && Plain(type)) {
        Check(QuotedParameter(lines[0], "name") == field.toUtf8());
        Check(QuotedParameter(lines[0], "filename") == file.toUtf8());
    }
    return 0;
}
