// The package installer: a package whose workflow exists waits for the answer to the
// windows' question; an install that unpacks is reported, then listed first and saved; one
// that fails is reported and changes nothing.

#include <gtest/gtest.h>

#include <QStringList>

#include "library/library.h"
#include "library/package_installer.h"
#include "platform/program_folder.h"
#include "tests/download/download_server.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

namespace {

using Answer = library::PackageInstaller::Answer;

class PackageInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetProgramFolderForTesting(folder.path());
        installer.SetAskExisting([this] { ++asked; });
    }
    void TearDown() override { platform::SetProgramFolderForTesting(QString()); }

    // A request whose install step records the name and answer it is called with.
    library::PackageInstaller::Request Recording(const QString& name) {
        return {name, QStringLiteral("p.wfp"), [this](const QString& as, Answer answer) {
                    steps << QStringLiteral("%1:%2").arg(as).arg(static_cast<int>(answer));
                }};
    }

    testsupport::TempProgramFolder folder;
    library::Library library;
    library::PackageInstaller installer{library};
    int asked = 0;
    QStringList steps;
};

TEST_F(PackageInstallerTest, ExistingWorkflowWaitsForTheAnswer) {
    installer.Offer(Recording("fresh"), false);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(steps, QStringList{"fresh:0"});  // installed at once, nobody asked

    steps.clear();
    installer.Offer(Recording("taken"), true);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(installer.Waiting().name, "taken");
    EXPECT_EQ(installer.Waiting().package, "p.wfp");
    installer.Overwrite();
    installer.InstallAs("other");
    EXPECT_EQ(steps, (QStringList{"taken:1", "other:2"}));
    EXPECT_EQ(installer.Waiting().name, "other");
}

TEST_F(PackageInstallerTest, InstallReportsBeforeListing) {
    folder.writeFile("config/load/config.txt", "old\r\n");
    library.Load();
    folder.writeFile("good.wfp", downloadtest::MakePackage({{"main.wf", "set.v \"1\"\r\n"}}));
    folder.writeFile("bad.wfp", "no zip archive here");
    struct Case {
        const char* package;
        const char* name;
        bool installed;
        QStringList names;
    } cases[] = {
        {"bad.wfp", "pkg", false, {"old"}},
        {"good.wfp", ".hidden", false, {"old"}},  // no library name: nothing unpacked
        {"good.wfp", "pkg", true, {"pkg", "old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package + std::string(" as ") + c.name);
        QStringList reports;
        const bool installed = installer.Install(
            folder.file(c.package), c.name, library::ExistingFolder::Keep, [&](bool ok) {
                // Reported while the library does not list it yet.
                reports << QStringLiteral("%1 %2").arg(ok).arg(library.Names().join(u','));
            });
        EXPECT_EQ(installed, c.installed);
        EXPECT_EQ(reports, QStringList{QStringLiteral("%1 old").arg(c.installed)});
        EXPECT_EQ(library.Names(), c.names);
    }
    EXPECT_EQ(folder.readFile("config/apps/pkg/main.wf"), "set.v \"1\"\r\n");
    EXPECT_EQ(folder.readFile("config/load/config.txt"), "pkg\r\nold\r\n");
    EXPECT_FALSE(folder.exists("config/apps/.hidden"));
}

}  // namespace
