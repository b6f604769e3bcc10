// The clipboard page channel: another program hands an HTML page to the store window by
// putting a marker text on the clipboard. "##tarnevik:sending##" and the page: a page that
// more texts may follow; "##tarnevik:send##" and the page: the final page, which ends the
// polling. Markers count only at the very start of the text, exact case.

#include "shell/clipboard_page_channel.h"

#include <QTimer>

#include "platform/clipboard.h"
#include "store/store_window.h"

namespace shell {

namespace {

const QString kSending = QStringLiteral("##tarnevik:sending##");
const QString kSend = QStringLiteral("##tarnevik:send##");

}  // namespace

PageChannel::PageChannel(std::function<store::StoreWindow&()> storeWindow, QObject* parent)
    : QObject(parent), storeWindow_(std::move(storeWindow)), timer_(new QTimer(this)) {
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, &PageChannel::Poll);
}

void PageChannel::Start() {
    timer_->start();
}

void PageChannel::Stop() {
    timer_->stop();
}

bool PageChannel::IsListening() const {
    return timer_->isActive();
}

int PageChannel::IntervalMs() const {
    return timer_->interval();
}

// Texts shorter than the shorter marker are not looked at; any other text hides the
// loading panel. Only a marker text is taken off the clipboard: texts that scripts put
// there stay.
void PageChannel::Poll() {
    QString text;
    try {
        text = platform::ClipboardText();
    } catch (const std::exception&) {
        return;  // no clipboard: read as an empty text
    }
    if (text.size() < kSend.size())
        return;
    store::StoreWindow& store = storeWindow_();
    store.SetLoadingShown(false);
    const bool progress = text.startsWith(kSending);
    if (!progress && !text.startsWith(kSend))
        return;
    if (progress) {
        store.ClearPage();
    } else {
        store.Navigate(QStringLiteral("about:blank"));
    }
    store.WritePage(text.mid(progress ? kSending.size() : kSend.size()));
    store.FitAndShow();
    if (!progress)
        Stop();
    try {
        platform::ClearClipboard();
    } catch (const std::exception&) {
    }
}

}  // namespace shell
