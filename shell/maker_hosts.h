#pragma once

#include <QString>

// The maker's hosts: the web host with the product pages and the store page, and the
// download host with the workflow packages. One place for the launcher's menus, the store
// and the companion programs.
namespace shell {

inline const QString kMakerWebHost = QStringLiteral("www.tarnevik.example");
inline const QString kMakerDownloadHost = QStringLiteral("download.tarnevik.example");

// "http://", the web host and `pathAndQuery` ("/one/index.html?v=0.01").
inline QString MakerWebAddress(const QString& pathAndQuery) {
    return QStringLiteral("http://") + kMakerWebHost + pathAndQuery;
}

}  // namespace shell
