#pragma once

#include <QStringList>
#include <QTimer>

#include "shell/clipboard_page_channel.h"
#include "store/store_window.h"
#include "tests/download/download_server.h"
#include "tests/shell/launcher_fixture.h"
#include "tests/support/named_child.h"

namespace shell {
class PromptWindow;
}  // namespace shell

// Closes every message box of the test process as soon as it shows, and keeps its text.
class MessageCloser : public QObject {
public:
    MessageCloser();
    QStringList texts;
    // Waits until `count` messages have been closed.
    bool waitFor(int count);

private:
    QTimer timer_;
};

// A launcher in this process with the web view plugin in its program folder and both
// maker hosts pointed at a download server on loopback. The web engine runs without its
// sandbox (the tests may run as root) and without the GPU (Xvfb).
class StoreTest : public LauncherTest {
protected:
    void SetUp() override;
    void TearDown() override;

    store::StoreWindow& Store();
    // The launcher's clipboard page channel.
    shell::PageChannel& Channel();
    // The text of the page the store window shows.
    QString PageText();
    QString PageHtml();
    // Waits until the page's text is `expected`.
    bool WaitPageText(const QString& expected);
    // Serves the store page with `body` as its HTML body.
    void ServeStorePage(const QString& body);
    // Opens the store page through the store image and waits for `text` on it.
    void OpenStorePage(const QString& text);

    downloadtest::DownloadServer server;
    MessageCloser messages;
};

// The panel of the prompt window that is in front (the one the user sees).
QWidget* FrontPanel(shell::PromptWindow& prompt);

// Waits until `predicate` holds, handling events, for up to 20 s.
bool WaitUntil(const std::function<bool()>& predicate);
