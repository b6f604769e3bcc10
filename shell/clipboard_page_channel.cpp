// The clipboard page channel: another program hands an HTML page to the store window by
// putting a marker text on the clipboard. "##tarnevik:sending##" and the page: a page that
// more texts may follow; "##tarnevik:send##" and the page: the final page, which ends the
// polling. Markers count only at the very start of the text, exact case.

#include <QTimer>

#include "platform/clipboard.h"
#include "shell/launcher_window.h"
#include "shell/store_link.h"
#include "store/store_window.h"
#include "store/web_view.h"

namespace {

const QString kSending = QStringLiteral("##tarnevik:sending##");
const QString kSend = QStringLiteral("##tarnevik:send##");

}  // namespace

void LauncherWindow::BuildPageChannel() {
    checkresout = new QTimer(this);
    checkresout->setInterval(500);
    connect(checkresout, &QTimer::timeout, this, &LauncherWindow::checkresout_Timer);
}

// Texts shorter than the shorter marker are not looked at; any other text hides the
// loading panel. Only a marker text is taken off the clipboard: texts that scripts put
// there stay.
void LauncherWindow::checkresout_Timer() {
    QString text;
    try {
        text = platform::ClipboardText();
    } catch (const std::exception&) {
        return;  // no clipboard: read as an empty text
    }
    if (text.size() < kSend.size())
        return;
    webbox& store = StoreWindow(*this);
    store.loadimgbox->hide();
    const bool progress = text.startsWith(kSending);
    if (!progress && !text.startsWith(kSend))
        return;
    if (progress) {
        store.llq().Clear();
    } else {
        store.Navigate(QStringLiteral("about:blank"));
    }
    store.llq().Write(text.mid(progress ? kSending.size() : kSend.size()));
    store.Command1_Click();
    if (!progress)
        checkresout->stop();
    try {
        platform::ClearClipboard();
    } catch (const std::exception&) {
    }
}
