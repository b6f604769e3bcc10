/*
 * Implements the launcher fixture and the free helpers its tests use. Each test points the program
 * folder at a temporary folder and clears it afterwards. The launcher is built with its engine and
 * host in a fixed order. Helpers write the library order and recording workflows, and drive input
 * through Qt test events inside the process or through xdotool and xprop on the X server.
 */
#include "tests/shell/launcher_fixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include "platform/program_folder.h"
#include "platform/text_file.h"
#include "platform/x11_desktop.h"

void LauncherTest::SetUp() {
    platform::SetProgramFolderForTesting(folder.path());
}

void LauncherTest::TearDown() {
    // The launcher is destroyed while the program folder still points at the temporary folder.
    launcher.reset();
    platform::SetProgramFolderForTesting(QString());
}

void LauncherTest::MakeLauncher() {
    // As the program does: the X server's desktop installed in the engine, the launcher,
    // its host, and the host installed in the engine.
    static platform::X11Desktop desktop;
    engine.InstallDesktop(desktop);
    // The host wraps the launcher, so it is made after it, and only then is it installed in the
    // engine.
    launcher = std::make_unique<shell::LauncherWindow>(engine, library, installer);
    host = std::make_unique<shell::ShellHost>(*launcher);
    engine.InstallHost(*host);
}

void LauncherTest::StartLauncher() {
    MakeLauncher();
    launcher->Start(std::nullopt);
    ASSERT_TRUE(QTest::qWaitForWindowActive(launcher.get()));
}

void LauncherTest::AddRecordingWorkflow(const QString& name) {
    folder.writeWorkflow(name, {QStringLiteral("set.n \"%1\"").arg(name),
                                QStringLiteral("file.save \"%1\",\"n\",\"append\"")
                                    .arg(folder.file(QStringLiteral("ran.txt")))});
}

QStringList LauncherTest::Ran() const {
    // A missing ran.txt yields an empty list, meaning nothing has run yet.
    return platform::ReadLines(folder.file(QStringLiteral("ran.txt"))).value_or(QStringList());
}

void LauncherTest::WriteLibraryOrder(const QStringList& rows) {
    QByteArray bytes;
    for (const QString& row : rows)
        bytes += row.toUtf8() + "\r\n";
    folder.writeFile(QStringLiteral("config/load/config.txt"), bytes);
}

void LauncherTest::ShowLibrary(const QStringList& rows) {
    WriteLibraryOrder(rows);
    library.Load();
}

void LauncherTest::TypeKeyword(const QString& text) {
    TypeInto(KeywordBox(), text);
}

void TypeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // QTest maps only ASCII characters to keys; others go as text of an unknown key.
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void LauncherTest::Key(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
}

void PressKey(const QString& key) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    xdotool.waitForFinished(5000);
    // The short wait gives the X events time to reach the application before the caller checks
    // their effect.
    QTest::qWait(50);
}

void ClickOn(QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    xdotool.waitForFinished(5000);
    QTest::qWait(50);
}

void ActivateThroughWindowManager(QWidget* window) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("windowactivate"), QString::number(window->winId())});
    xdotool.waitForFinished(5000);
}

bool WaitFocused(QWidget* window) {
    return QTest::qWaitFor(
        [&] {
            // Both Qt's active widget and its focus window must be `window`. windowHandle() is
            // checked first because it is null until the window has a native handle.
            return QApplication::activeWindow() == window && window->windowHandle() &&
                   QGuiApplication::focusWindow() == window->windowHandle();
        },
        5000);
}

std::unique_ptr<QMimeData> FileDrop(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> TextDrop(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

void DropOn(QWidget* widget, const QMimeData* data) {
    const QPointF centre = QRectF(widget->rect()).center();
    // The drag enter goes first so that the widget can accept the drag before the drop. Both are
    // sent synchronously.
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
}

QString WindowStates(QWidget* window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    // Returned untrimmed; callers only search it for atom names.
    return QString::fromUtf8(xprop.readAllStandardOutput());
}
