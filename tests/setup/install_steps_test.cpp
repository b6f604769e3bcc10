// Install's closing message: complete only when the shortcut and the file type were both
// written; otherwise it says which failed. Run in this process with the user's folders
// pointed at temporary ones.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "setup/install_steps.h"
#include "tests/support/qt_print.h"

namespace {

// Points an environment variable elsewhere for the life of the object.
class Variable {
public:
    Variable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~Variable() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(InstallSteps, TheMessageSaysWhatFailed) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QDir().mkpath(root.filePath("config")));
    QFile dirs(root.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    dirs.close();
    const Variable variables[] = {{"HOME", home},
                                  {"XDG_DATA_HOME", root.filePath("data")},
                                  {"XDG_CONFIG_HOME", root.filePath("config")}};
    const QString program = root.filePath("prog 100%/tarnevik_one");

    // A desktop folder that cannot be made (a file stands in its place): no shortcut.
    QFile file(home + "/Bureau");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(setup::InstallShortcutAndFileType(program),
              "The installation failed.\nThe desktop shortcut could not be made.");
    EXPECT_TRUE(QFile::exists(root.filePath("data/applications/tarnevik_one.desktop")));

    // A missing desktop folder is made.
    ASSERT_TRUE(QFile::remove(home + "/Bureau"));
    EXPECT_EQ(setup::InstallShortcutAndFileType(program), "The installation is complete");
    EXPECT_TRUE(QFile::exists(home + "/Bureau/Tarnevik one.desktop"));

    // A data folder that cannot be made: no file type.
    ASSERT_TRUE(QDir(root.filePath("data")).removeRecursively());
    QFile blocker(root.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(setup::InstallShortcutAndFileType(program),
              "The installation failed.\nScript files (*.wf) could not be tied to tarnevik_one.");
}

}  // namespace
