/*
 * Builds the store window lazily. Window() makes it on first call from the links factory, the
 * installer and the owner widget, and Loaded() never makes it.
 */
#include "shell/store_link.h"

#include "store/store_links.h"
#include "store/store_window.h"

namespace shell {

StoreLink::StoreLink(QWidget& owner, library::PackageInstaller& installer,
                     std::function<std::unique_ptr<store::StoreLinks>()> links)
    : owner_(owner), installer_(installer), links_(std::move(links)) {}

store::StoreWindow& StoreLink::Window() {
    // QPointer clears itself when the window is destroyed, so a later call builds a fresh one.
    if (!window_)
        window_ = new store::StoreWindow(links_(), installer_, &owner_);
    return *window_;
}

store::StoreWindow* StoreLink::Loaded() const {
    return window_;
}

}  // namespace shell
