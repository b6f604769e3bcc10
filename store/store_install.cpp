// The store package install of the store window: the page's request for a package, XzSet,
// the download states and the install that follows a complete download.

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "download/win_http_down.h"
#include "engine/filefunc.h"
#include "platform/maker_hosts.h"
#include "platform/program_folder.h"
#include "store/package_unpack.h"
#include "store/store_links.h"
#include "store/store_window.h"
#include "store/web_view.h"
#include "ui/message_box.h"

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

bool webbox::AcceptsPackageName(const QString& name) const {
    return links_->IsLibraryName(name) && !name.contains(u':') && !name.contains(u'\\');
}

// A page of the maker's store asks for a package by opening its address on the download
// host ("/one/download/<name>.wfp"); that address is never loaded in the view, the
// package is installed instead. Other pages cannot ask for installs.
bool webbox::llq_BeforeNavigate(const QUrl& target) {
    if (!OnHost(target, platform::MakerDownloadHost()))
        return true;
    const QString path = target.path(QUrl::FullyDecoded);
    if (!path.startsWith(kDownloadPath) || !path.endsWith(QStringLiteral(".wfp")))
        return true;
    if (OnHost(llq_->Address(), platform::MakerWebHost()))
        RequestPackage(path.mid(kDownloadPath.size()).chopped(4));
    return false;
}

void webbox::RequestPackage(const QString& name) {
    if (WinHttpDown1->Busy() || !AcceptsPackageName(name))
        return;
    PackageName_ = name;
    if (!QFileInfo::exists(engine::WorkflowFolder(name))) {
        XzSet(1, name);
    } else {
        links_->AskPackageExists();
    }
}

void webbox::XzSet(int16_t mode, const QString& name) {
    // A running download keeps its target and address: a second request would otherwise
    // redirect it and install one package under another's name.
    if (WinHttpDown1->Busy() || !AcceptsPackageName(PackageName_))
        return;
    const QString address =
        QStringLiteral("http://") + platform::MakerDownloadHost() + kDownloadPath +
        QString::fromLatin1(QUrl::toPercentEncoding(PackageName_)) + QStringLiteral(".wfp");
    const QString folder = platform::ProgramFolder() + u'/';
    if (mode == 0) {
        // The installed workflow is replaced only once its new package is unpacked: a
        // download or an archive that fails leaves it as it was.
        replaceInstalled_ = true;
        WinHttpDown1->FileName = folder + PackageName_ + QStringLiteral(".wfp");
    } else if (mode == 1) {
        if (!AcceptsPackageName(name))
            return;
        PackageName_ = name;
        replaceInstalled_ = false;
        WinHttpDown1->FileName = folder + name + QStringLiteral(".wfp");
    }
    WinHttpDown1->url = address;
    WinHttpDown1->GetStart();
}

void webbox::WinHttpDown1_StateChanged(int16_t State) {
    static const char* const kTexts[] = {
        "",         "发送请求...", "获取远程文件信息...", "开始接收数据...", "下载被终止...",
        "停止下载", "暂停下载",    "连接服务器失败",      "发送请求失败",    "Download completed",
    };
    const QString text = State >= 1 && State <= 9 ? QString::fromUtf8(kTexts[State]) : QString();
    if (State == 9)
        Install();
    setWindowTitle(text);
}

// The package is read from where the download control stored it (a numbered name when an
// older package lay in the way), unpacked whole, and deleted with its partial files. Only
// a package that unpacked completely is reported installed, listed and saved.
void webbox::Install() {
    const QString stored = WinHttpDown1->SavedFileName();
    const QString fileName = WinHttpDown1->FileName;
    const bool installed =
        !stored.isEmpty() &&
        store::UnpackPackageWhole(stored, engine::WorkflowFolder(PackageName_), replaceInstalled_);
    for (const QString& file :
         {stored, fileName + QStringLiteral(".dl"), fileName + QStringLiteral(".dl.cfg")}) {
        if (!file.isEmpty() && QFileInfo::exists(file))
            QFile::remove(file);
    }
    if (!installed) {
        ui::ShowSystemModalMessage(QStringLiteral("Error"));
        return;
    }
    ui::ShowSystemModalMessage(QStringLiteral("installed successfully"));
    links_->ListInstalled(PackageName_);
}

QString webbox::repurl(const QVariant& url, QString& kw) {
    kw.replace(u'\\', u'/');
    const QString text = url.toString();
    const qsizetype pos = text.indexOf(kw) + 1;
    const qsizetype count = text.size() - pos - kw.size() + 1;
    if (count <= 0)
        return {};
    return text.right(count);
}

QStringList webbox::ShellUrl(const QVariant& url) {
    const QString text = url.toString();
    const int p = FindSecondOccurrence(text, QStringLiteral("#"));
    if (p == 0)
        return {};
    return {text.left(p), text.mid(p)};
}

int FindSecondOccurrence(const QString& text, const QString& find) {
    const qsizetype first = text.indexOf(find);
    if (first < 0)
        return 0;
    const qsizetype second = text.indexOf(find, first + find.size());
    return second < 0 ? 0 : static_cast<int>(second + 1);
}
