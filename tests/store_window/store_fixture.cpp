/*
 * Shared helpers for the store window tests. A message-box closer polls the top-level widgets
 * every 30 ms, and WaitUntil pumps events for up to 20 s. The fixture checks the loopback download
 * server, points both maker hosts at it and copies the web view plugin in, and each test then
 * starts the launcher itself. Page text and HTML are asked of the view asynchronously, and the
 * reply is waited on for up to 5 s.
 */
#include "tests/store_window/store_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "store/web_view.h"

MessageCloser::MessageCloser() {
    timer_.setInterval(30);
    // Each box is marked with a property when it is handled, so a box still visible on a later
    // tick is neither counted nor accepted twice.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box->property("closedByTest").toBool())
                continue;
            box->setProperty("closedByTest", true);
            texts << box->text();
            box->accept();
        }
    });
    timer_.start();
}

bool MessageCloser::waitFor(int count) {
    return WaitUntil([&] { return texts.size() >= count; });
}

bool WaitUntil(const std::function<bool()>& predicate) {
    return QTest::qWaitFor(predicate, 20000);
}

void StoreTest::SetUp() {
    LauncherTest::SetUp();
    ASSERT_TRUE(server.started());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("TARNEVIK_WEB_HOST", server.host().toUtf8());
    qputenv("TARNEVIK_DOWNLOAD_HOST", server.host().toUtf8());
    folder.copyProgram("tarnevik_webview.so");
}

void StoreTest::TearDown() {
    qunsetenv("TARNEVIK_WEB_HOST");
    qunsetenv("TARNEVIK_DOWNLOAD_HOST");
    LauncherTest::TearDown();
}

store::StoreWindow& StoreTest::Store() {
    return launcher->Store().Window();
}

shell::PageChannel& StoreTest::Channel() {
    return launcher->ClipboardPageChannel();
}

QString StoreTest::PageText() {
    // The result lives in a shared pointer, so a callback that arrives after the 5 s wait has
    // given up still writes into live memory. On a timeout the returned text is empty.
    auto result = std::make_shared<std::pair<bool, QString>>();
    Store().View().PageText([result](const QString& text) { *result = {true, text}; });
    (void)QTest::qWaitFor([&] { return result->first; }, 5000);
    return result->second;
}

QString StoreTest::PageHtml() {
    auto result = std::make_shared<std::pair<bool, QString>>();
    Store().View().PageHtml([result](const QString& html) { *result = {true, html}; });
    (void)QTest::qWaitFor([&] { return result->first; }, 5000);
    return result->second;
}

bool StoreTest::WaitPageText(const QString& expected) {
    return WaitUntil(
        [&] { return Store().View().ReadyState() == 4 && PageText().trimmed() == expected; });
}

void StoreTest::ServeStorePage(const QString& body) {
    // Wraps the body in a UTF-8 page at the path the store opens, so that non-ASCII page text
    // survives.
    server.addFile(
        "one/workflow_in/index.html",
        ("<html><head><meta charset=\"utf-8\"></head><body>" + body + "</body></html>").toUtf8());
}

void StoreTest::OpenStorePage(const QString& text) {
    launcher->OpenStore();
    ASSERT_TRUE(WaitPageText(text));
}

QWidget* FrontPanel(shell::PromptWindow& prompt) {
    // Takes the widget at the centre of the exists panel's area and climbs up to the prompt's
    // direct child there. That child is whichever panel is stacked in front at that point.
    QWidget* widget = prompt.childAt(NamedChild(&prompt, "existsPanel")->geometry().center());
    while (widget && widget->parentWidget() != &prompt)
        widget = widget->parentWidget();
    return widget;
}
