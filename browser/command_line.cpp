#include "browser/command_line.h"

#include <QStringList>

#include "platform/browser_command_line.h"

namespace browser {
namespace {

const QString kSeparator = QStringLiteral("_air_,_");
using browsercmd::kField;
using browsercmd::kHtmlMarker;
using browsercmd::kUrlMarker;

// A number field of the size field: a decimal integer in [low, high].
std::optional<int> ReadNumber(const QString& field, int low, int high) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// The page and the size field of tarnevik_one's command lines; false for any other text.
// The page may hold "|||" itself: the size field is what follows the last one.
bool ReadMainProgramForm(QString text, Request* request, QString* size) {
    if (text.startsWith(kUrlMarker)) {
        request->address = true;
        text.remove(0, kUrlMarker.size());
    } else if (text.startsWith(kHtmlMarker)) {
        text.remove(0, kHtmlMarker.size());
    } else if (!text.contains(kField)) {
        return false;
    }
    const int last = text.lastIndexOf(kField);
    request->content = last < 0 ? text : text.left(last);
    *size = last < 0 ? QString() : text.mid(last + kField.size());
    return true;
}

}  // namespace

Request ReadCommandLine(const QString& commandLine) {
    Request request;
    QString size;
    const int separator = commandLine.indexOf(kSeparator);
    if (separator >= 0) {
        request.content = commandLine.left(separator);
        const QString rest = commandLine.mid(separator + kSeparator.size());
        size = rest.left(rest.indexOf(kSeparator));  // the whole rest without a second one
    } else if (!ReadMainProgramForm(commandLine, &request, &size)) {
        return {};
    }

    request.action = Request::Action::Show;
    if (size.isEmpty())
        return request;
    const QStringList fields = size.split(u':');
    if (fields.size() != 2 && fields.size() != 4) {
        request.action = Request::Action::ShowEmpty;
        request.content.clear();
        request.address = false;
        return request;
    }
    const auto w = ReadNumber(fields[0], 0, kMaxViewWidth);
    const auto h = ReadNumber(fields[1], 0, kMaxViewHeight);
    if (!w || !h)
        return {};
    request.viewSize = QSize(*w, *h);
    if (fields.size() == 4) {
        const auto x = ReadNumber(fields[2], -32768, 32767);
        const auto y = ReadNumber(fields[3], -32768, 32767);
        if (!x || !y)
            return {};
        request.topLeft = QPoint(*x, *y);
    }
    return request;
}

}  // namespace browser
