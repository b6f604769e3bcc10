#include "download/download_names.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace download {

QString NumberedFileName(const QString& path, int i) {
    if (path.trimmed().isEmpty())
        return {};
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return folder + base + u'(' + QString::number(i) + u')' + extension;
}

// Format notes: below 1024 the count is shown whole with "bytes". From there on the value
// is divided by 1024 per unit until it is below 1024 and shown with three significant
// digits, the digits past them cut off: 1340 bytes are 1.30859 KB, shown "1.30 KB". A
// value of 1000 to 1023 of a unit keeps its four whole digits ("1023 KB").
QString FormatByteSize(double n) {
    const double rounded = std::nearbyint(n);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
        rounded > std::numeric_limits<int32_t>::max())
        return {};
    const auto value = static_cast<int64_t>(rounded);
    if (value < 1024)
        return QString::number(value) + QStringLiteral(" bytes");
    static const char* const kUnits[] = {"KB", "MB", "GB"};
    int unit = 0;
    int64_t divisor = 1024;
    while (unit < 2 && value / divisor >= 1024) {
        divisor *= 1024;
        ++unit;
    }
    const int64_t whole = value / divisor;
    int decimals = whole >= 100 ? 0 : whole >= 10 ? 1 : 2;
    int64_t scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    // Cut, never round: the digits shown are those of the exact quotient.
    const int64_t scaled = value * scale / divisor;
    QString text = QString::number(scaled / scale);
    if (decimals > 0)
        text += u'.' + QString::number(scaled % scale).rightJustified(decimals, u'0');
    return text + u' ' + QLatin1String(kUnits[unit]);
}

}  // namespace download
