// The store package install of the store window: the page's request for a package, the
// download, its states and the install that follows a complete download.

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "download/download.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "library/workflow_name.h"
#include "platform/maker_hosts.h"
#include "platform/program_folder.h"
#include "store/store_window.h"
#include "store/web_view.h"
#include "ui/message_box.h"

namespace store {
namespace {

const QString kDownloadPath = QStringLiteral("/one/download/");

// True when `url` is on `host` (a host setting, perhaps with a port) over HTTP.
bool OnHost(const QUrl& url, const QString& host) {
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    const QUrl expected(QStringLiteral("http://") + host);
    return expected.isValid() && url.host().compare(expected.host(), Qt::CaseInsensitive) == 0 &&
           url.port(80) == expected.port(80);
}

}  // namespace

// A page of the maker's store asks for a package by opening its address on the download
// host ("/one/download/<name>.wfp"); that address is never loaded in the view, the
// package is installed instead. Other pages cannot ask for installs.
bool StoreWindow::AllowNavigation(const QUrl& target) {
    if (!OnHost(target, platform::MakerDownloadHost()))
        return true;
    const QString path = target.path(QUrl::FullyDecoded);
    if (!path.startsWith(kDownloadPath) || !path.endsWith(QStringLiteral(".wfp")))
        return true;
    if (OnHost(view_->Address(), platform::MakerWebHost()))
        RequestPackage(path.mid(kDownloadPath.size()).chopped(4));
    return false;
}

void StoreWindow::RequestPackage(const QString& name) {
    if (download_->Busy() || !library::IsStorePackageName(name))
        return;
    packageName_ = name;
    // The installer asks about an existing workflow; the answer downloads the package.
    installer_.Offer({name, QString(),
                      [this](const QString& localName, library::PackageInstaller::Answer answer) {
                          if (answer == library::PackageInstaller::Answer::Overwrite)
                              ReinstallPackage();
                          else
                              InstallPackageAs(localName);
                      }},
                     QFileInfo::exists(library::WorkflowFolder(name)));
}

void StoreWindow::ReinstallPackage() {
    // A running download keeps its target and address: a second request would otherwise
    // redirect it and install one package under another's name.
    if (download_->Busy() || !library::IsStorePackageName(packageName_))
        return;
    // The installed workflow is replaced only once its new package is unpacked: a
    // download or an archive that fails leaves it as it was.
    replaceInstalled_ = true;
    StartDownload(packageName_, packageName_);
}

void StoreWindow::InstallPackageAs(const QString& name) {
    if (download_->Busy() || !library::IsStorePackageName(packageName_) ||
        !library::IsStorePackageName(name))
        return;
    const QString package = packageName_;
    packageName_ = name;
    replaceInstalled_ = false;
    StartDownload(package, name);
}

// Fetches the package `package` from the download host into "<local name>.wfp" of the
// program folder.
void StoreWindow::StartDownload(const QString& package, const QString& localName) {
    download_->SetTargetPath(platform::ProgramFolder() + u'/' + localName + QStringLiteral(".wfp"));
    download_->SetAddress(QStringLiteral("http://") + platform::MakerDownloadHost() +
                          kDownloadPath + QString::fromLatin1(QUrl::toPercentEncoding(package)) +
                          QStringLiteral(".wfp"));
    download_->Start();
}

void StoreWindow::ShowDownloadState(download::Download::State state) {
    static const char* const kTexts[] = {
        "",         "发送请求...", "获取远程文件信息...", "开始接收数据...", "下载被终止...",
        "停止下载", "暂停下载",    "连接服务器失败",      "发送请求失败",    "Download completed",
    };
    const int number = download::StateNumber(state);
    const QString text = number >= 1 && number <= 9 ? QString::fromUtf8(kTexts[number]) : QString();
    if (state == download::Download::State::Completed)
        InstallDownloadedPackage();
    setWindowTitle(text);
}

// The package is read from where the download control stored it (a numbered name when an
// older package lay in the way), unpacked whole, and deleted with its partial files. Only
// a package that unpacked completely is reported installed, listed and saved.
void StoreWindow::InstallDownloadedPackage() {
    const QString stored = download_->SavedPath();
    const QString fileName = download_->TargetPath();
    const auto report = [stored, fileName](bool installed) {
        for (const QString& file :
             {stored, fileName + QStringLiteral(".dl"), fileName + QStringLiteral(".dl.cfg")}) {
            if (!file.isEmpty() && QFileInfo::exists(file))
                QFile::remove(file);
        }
        ui::ShowSystemModalMessage(installed ? QStringLiteral("installed successfully")
                                             : QStringLiteral("Error"));
    };
    if (stored.isEmpty()) {
        report(false);
        return;
    }
    installer_.Install(
        stored, packageName_,
        replaceInstalled_ ? library::ExistingFolder::Replace : library::ExistingFolder::Keep,
        report);
}

}  // namespace store
