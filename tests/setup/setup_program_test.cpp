// setup as a whole program: Install with and without the shortcut box, run from a
// program folder whose path holds blanks, quotes and shell characters, with the user's
// home, XDG folders and desktop folder pointed at temporary folders. The files written
// are checked byte for byte, and the desktop's own tools (gio) open a script with them.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>

#include "tests/launcher_e2e/desktop.h"
#include "tests/setup/byte_print.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

namespace {

using desktop::Xdo;

// Where the window's controls are, from its top left corner (twips / 15).
const QPoint kInstall(95 + 60, 32 + 100 + 18);
const QPoint kShortcutBox(62 + 8, 32 + 50 + 11);
const QPoint kHeader(200, 16);
const QPoint kClosePicture(284 + 10, 6 + 10);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file under `folder`, relative to it, sorted.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The program folder's name: blanks, quotes, shell characters, a backslash and letters
// beyond ASCII; and the same with "%", which desktop entries double.
const QString kFolderName = QStringLiteral(R"(prog "q" $x `y` back\slash 中文)");
const QString kFolderNameWithPercent = QStringLiteral(R"(prog "q" $x `y` 100% back\slash 中文)");

class SetupProgram : public ::testing::Test {
protected:
    explicit SetupProgram(const QString& folderName = kFolderName) : folderName(folderName) {}

    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        programFolder = root.path() + u'/' + folderName;
        for (const QString& folder :
             {programFolder, home(), home() + "/Bureau", data(), config()}) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        for (const char* program : {"setup", "tarnevik_one", "tarnevik_one.svg"}) {
            ASSERT_TRUE(QFile::copy(testsupport::DistFolder() + u'/' + program,
                                    programFolder + u'/' + program));
        }
        // The desktop folder as the XDG user directories name it.
        WriteFile(config() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    }

    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString home() const { return root.path() + "/home"; }
    QString data() const { return root.path() + "/data"; }
    QString config() const { return root.path() + "/config"; }
    QString shortcut() const { return home() + "/Bureau/Tarnevik one.desktop"; }

    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The user's folders, all temporary; no session bus, so that no tool starts one.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_DATA_HOME", data());
        env.insert("XDG_CONFIG_HOME", config());
        env.insert("XDG_CACHE_HOME", root.path() + "/cache");
        env.insert("XDG_STATE_HOME", root.path() + "/state");
        env.insert("XDG_DATA_DIRS", "/usr/share");
        env.insert("XDG_CONFIG_DIRS", "/etc/xdg");
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.path() + "/no-bus");
        return env;
    }

    // Starts setup and waits for its window; the window's top left corner.
    QPoint Start() {
        process.setProcessEnvironment(Environment());
        process.start(programFolder + "/setup", {});
        EXPECT_TRUE(process.waitForStarted(10000));
        QString window;
        EXPECT_TRUE(desktop::WaitUntil([&] {
            const QStringList windows = desktop::VisibleWindows(process.processId());
            window = windows.size() == 1 ? windows.first() : QString();
            return !window.isEmpty();
        }));
        this->window = window;
        return desktop::Geometry(window).topLeft();
    }

    // Presses Install; with the box ticked, waits for the closing message and answers it.
    void Install(QPoint at, bool expectMessage) {
        desktop::ClickAt(at + kInstall);
        QString message;
        const bool shown = desktop::WaitUntil(
            [&] {
                for (const QString& w : desktop::VisibleWindows(process.processId())) {
                    if (w != window)
                        message = w;
                }
                return !message.isEmpty();
            },
            expectMessage ? 15000 : 1500);
        ASSERT_EQ(shown, expectMessage);
        if (!shown)
            return;
        EXPECT_EQ(Xdo({"getwindowname", message}), "setup");
        Xdo({"windowactivate", "--sync", message});
        Xdo({"key", "Return"});
        EXPECT_TRUE(desktop::WaitUntil(
            [&] { return desktop::VisibleWindows(process.processId()).size() == 1; }));
    }

    // The files Install writes, as they must be, byte for byte, and as the desktop's own
    // check finds them.
    void ExpectInstalledFiles(const QByteArray& mimeappsBefore) {
        // In Exec, in double quotes: '"', '`', '$' and '\' escaped with a backslash and "%"
        // doubled, then every backslash doubled; in other values, backslashes doubled.
        QByteArray folderInExec = programFolder.toUtf8();
        for (const char* c : {"\\", "\"", "`", "$"})
            folderInExec.replace(c, QByteArray("\\") + c);
        folderInExec.replace("%", "%%").replace("\\", "\\\\");
        const QByteArray folderInValue = programFolder.toUtf8().replace("\\", "\\\\");
        // A program whose path holds "%" is started by env in its folder.
        const QByteArray command =
            programFolder.contains(u'%')
                ? "\"/usr/bin/env\" \"-C\" \"" + folderInExec + "\" \"./tarnevik_one\""
                : "\"" + folderInExec + "/tarnevik_one\"";
        EXPECT_EQ(ReadAll(shortcut()),
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Tarnevik one\n"
                  "Exec=" +
                      command +
                      "\n"
                      "Path=" +
                      folderInValue +
                      "/\n"
                      "Icon=" +
                      folderInValue + "/tarnevik_one.svg\n");
        EXPECT_TRUE(QFileInfo(shortcut()).isExecutable());
        EXPECT_EQ(ReadAll(data() + "/applications/tarnevik_one.desktop"),
                  "[Desktop Entry]\n"
                  "Type=Application\n"
                  "Name=Tarnevik one\n"
                  "Exec=" +
                      command +
                      " %f\n"
                      "Icon=" +
                      folderInValue +
                      "/tarnevik_one.svg\n"
                      "MimeType=application/x-userfile;\n"
                      "NoDisplay=true\n");
        EXPECT_EQ(ReadAll(data() + "/mime/packages/tarnevik_one.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                  "  <mime-type type=\"application/x-userfile\">\n"
                  "    <comment>Tarnevik one script</comment>\n"
                  "    <sub-class-of type=\"text/plain\"/>\n"
                  "    <glob pattern=\"*.wf\"/>\n"
                  "  </mime-type>\n"
                  "</mime-info>\n");
        EXPECT_EQ(ReadAll(config() + "/mimeapps.list"),
                  mimeappsBefore +
                      "[Default Applications]\n"
                      "application/x-userfile=tarnevik_one.desktop\n");
        // The user's MIME database was rebuilt with the type.
        EXPECT_TRUE(ReadAll(data() + "/mime/globs2").contains(":application/x-userfile:*.wf"));
        for (const QString& entry : {shortcut(), data() + "/applications/tarnevik_one.desktop"}) {
            const auto checked = Tool("desktop-file-validate", {entry});
            EXPECT_EQ(checked.exitCode, 0)
                << checked.out.toStdString() << checked.err.toStdString();
            EXPECT_EQ(checked.out + checked.err, "") << entry.toStdString();
        }
    }

    // Runs a tool of the desktop in the temporary user's folders.
    testsupport::ProgramResult Tool(const QString& program, const QStringList& arguments) {
        return testsupport::RunProgram(program, arguments, 20000, Environment());
    }

    QTemporaryDir root;
    const QString folderName;
    QString programFolder;
    QProcess process;
    QString window;
};

// Run from a program folder of each name.
class SetupProgramFolders : public SetupProgram, public ::testing::WithParamInterface<QString> {
protected:
    SetupProgramFolders() : SetupProgram(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Names, SetupProgramFolders,
                         ::testing::Values(kFolderName, kFolderNameWithPercent),
                         [](const auto& info) {
                             return std::string(info.param.contains(u'%') ? "WithPercent"
                                                                          : "Plain");
                         });

TEST_P(SetupProgramFolders, InstallTiesScriptsToTarnevikOneAndMakesTheShortcut) {
    const QByteArray mimeappsBefore = "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n\r\n";
    WriteFile(config() + "/mimeapps.list", mimeappsBefore);
    // A control shipped for Windows: neither copied nor registered anywhere.
    ASSERT_TRUE(QDir().mkpath(programFolder + "/config/setting/fix"));
    WriteFile(programFolder + "/config/setting/fix/COMDLG32.OCX", "control");
    const QStringList programFiles = FilesUnder(programFolder);
    const QPoint at = Start();
    Install(at, true);
    ExpectInstalledFiles(mimeappsBefore);

    // Nothing else was written; the shipped controls' folder is not used.
    const QStringList written = FilesUnder(root.path());
    for (const QString& file : written) {
        const bool expected = file.startsWith("data/mime/") || file.startsWith("prog ") ||
                              QStringList{"home/Bureau/Tarnevik one.desktop",
                                          "data/applications/tarnevik_one.desktop",
                                          "config/mimeapps.list", "config/user-dirs.dirs"}
                                  .contains(file);
        EXPECT_TRUE(expected) << file.toStdString();
    }
    EXPECT_EQ(FilesUnder(programFolder), programFiles);
    EXPECT_EQ(ReadAll(programFolder + "/config/setting/fix/COMDLG32.OCX"), "control");

    // Pressed again: the same files.
    Install(at, true);
    ExpectInstalledFiles(mimeappsBefore);
    EXPECT_EQ(FilesUnder(root.path()), written);
    EXPECT_EQ(process.state(), QProcess::Running);

    // The desktop sees a script as the type and opens it with tarnevik_one in script mode.
    const QString script = root.path() + "/saving.wf";
    const QString saved = root.path() + "/saved.txt";
    WriteFile(script, "set.n \"ran\"\r\nfile.save \"" + saved.toUtf8() + "\",\"n\"\r\n");
    const auto type = Tool("gio", {"info", "-a", "standard::content-type", script});
    EXPECT_TRUE(type.out.contains("standard::content-type: application/x-userfile"))
        << type.out.toStdString();
    const auto opened = Tool("gio", {"open", script});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(desktop::WaitUntil([&] { return QFileInfo::exists(saved); }, 15000));
    EXPECT_EQ(ReadAll(saved), "ran\r\n");

    // The shortcut starts tarnevik_one's launcher in the program folder.
    const auto launched = Tool("gio", {"launch", shortcut()});
    EXPECT_EQ(launched.exitCode, 0) << launched.err.toStdString();
    QString launcher;
    EXPECT_TRUE(desktop::WaitUntil([&] {
        launcher = Xdo({"search", "--onlyvisible", "--name", "^设置$"});
        return !launcher.isEmpty() && !launcher.contains(u'\n');
    }));
    const pid_t pid = Xdo({"getwindowpid", launcher}).toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget(),
              programFolder + "/tarnevik_one");
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget(), programFolder);
    ::kill(pid, SIGKILL);
}

TEST_F(SetupProgram, UntickedBoxInstallsNothingAndShowsNoMessage) {
    const QPoint at = Start();
    desktop::ClickAt(at + kShortcutBox);
    Install(at, false);
    EXPECT_FALSE(QFileInfo::exists(shortcut()));
    EXPECT_EQ(FilesUnder(root.path()).filter(QRegularExpression("^(data|config|home)/")),
              QStringList{"config/user-dirs.dirs"});

    // Ticked again, Install does it all.
    desktop::ClickAt(at + kShortcutBox);
    Install(at, true);
    ExpectInstalledFiles({});
}

TEST_F(SetupProgram, AMissingDesktopFolderIsMade) {
    ASSERT_TRUE(QDir(home() + "/Bureau").removeRecursively());
    const QPoint at = Start();
    Install(at, true);
    ExpectInstalledFiles({});
}

// Started while another program's window is active, setup's window becomes the active
// window with the keyboard.
TEST_F(SetupProgram, TakesTheKeyboardBesideAnActiveWindow) {
    desktop::OtherActiveWindow other;
    ASSERT_FALSE(other.window().isEmpty());
    Start();
    EXPECT_TRUE(desktop::WaitUntil([&] {
        return desktop::ActiveWindow() == window && Xdo({"getwindowfocus"}) == window;
    })) << "active "
        << desktop::ActiveWindow().toStdString();
}

TEST_F(SetupProgram, DraggedByItsHeaderAndEndedByItsClosePicture) {
    const QPoint at = Start();
    desktop::Drag(at + kHeader, QPoint(100, 60));
    const QPoint moved = desktop::Geometry(window).topLeft();
    EXPECT_GE(moved.x() - at.x(), 50);
    EXPECT_LE(moved.x() - at.x(), 100);
    EXPECT_GE(moved.y() - at.y(), 30);
    EXPECT_LE(moved.y() - at.y(), 60);
    // Not by the panel below it.
    desktop::Drag(moved + QPoint(20, 200), QPoint(80, -80));
    EXPECT_EQ(desktop::Geometry(window).topLeft(), moved);

    desktop::ClickAt(moved + kClosePicture);
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
}

}  // namespace
