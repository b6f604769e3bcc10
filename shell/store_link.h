#pragma once

#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace library {
class PackageInstaller;
}

namespace store {
class StoreLinks;
class StoreWindow;
}  // namespace store

namespace shell {

// The program's one store window, made on first use (the store image, file.call, the
// clipboard page channel, a store package prompt), owned by the launcher window, and never
// at start-up, so that nothing of the web engine loads before a page is shown.
class StoreLink {
public:
    // `links` makes what the store window needs of the launcher, when the window is made.
    StoreLink(QWidget& owner, library::PackageInstaller& installer,
              std::function<std::unique_ptr<store::StoreLinks>()> links);

    // The store window, made when it does not exist yet.
    store::StoreWindow& Window();
    // The store window when it has been made; null before.
    store::StoreWindow* Loaded() const;

private:
    QWidget& owner_;
    library::PackageInstaller& installer_;
    std::function<std::unique_ptr<store::StoreLinks>()> links_;
    QPointer<store::StoreWindow> window_;
};

}  // namespace shell
