#pragma once

#include <QString>

// The command lines tarnevik_one gives the browser program, written by the webbox and print
// commands and read by the browser: "<marker><page>|||<size>", where the marker says whether
// the page is an address or HTML (print writes no marker: HTML).
namespace browsercmd {

inline const QString kUrlMarker = QStringLiteral("_tarnevik_url_|||");
inline const QString kHtmlMarker = QStringLiteral("_tarnevik_html_|||");
inline const QString kField = QStringLiteral("|||");

}  // namespace browsercmd
