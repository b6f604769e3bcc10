#pragma once

#include <QString>

// The maker's hosts: the web host (the store page and the maker's pages) and the download
// host (store packages). One place for the launcher's menus, the store and the companion
// programs. Settings with their values below; the environment variables TARNEVIK_WEB_HOST
// and TARNEVIK_DOWNLOAD_HOST replace them (tests point them at servers on loopback). A host
// may carry a port ("127.0.0.1:8080").
namespace platform {

inline QString MakerWebHost() {
    const QString set = qEnvironmentVariable("TARNEVIK_WEB_HOST");
    return set.isEmpty() ? QStringLiteral("www.tarnevik.example") : set;
}

inline QString MakerDownloadHost() {
    const QString set = qEnvironmentVariable("TARNEVIK_DOWNLOAD_HOST");
    return set.isEmpty() ? QStringLiteral("download.tarnevik.example") : set;
}

// "http://", the web host and `pathAndQuery` ("/one/index.html?v=0.01").
inline QString MakerWebAddress(const QString& pathAndQuery) {
    return QStringLiteral("http://") + MakerWebHost() + pathAndQuery;
}

}  // namespace platform
