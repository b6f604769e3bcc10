// Packages dropped on the launcher's lists: installed as workflows, or, for a name in the
// library, the package prompt with Overwrite and Rename. Packages are made by zip.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "engine/engine.h"
#include "library/package_installer.h"
#include "platform/text_file.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"
#include "shell/store_link.h"
#include "tests/codec/unzip_fixture.h"
#include "tests/store_window/install_hazards.h"
#include "tests/store_window/store_fixture.h"
#include "tests/support/qt_print.h"
#include "ui/click_label.h"

namespace {

using downloadtest::MakePackage;

// Every test starts with the single workflow "keep" in the library and in the saved order, with
// the launcher running, so each expectation compares against that one-row state.
class PackageDropTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        folder.writeWorkflow("keep", {"set.v \"keep\""});
        WriteLibraryOrder({"keep"});
        StartLauncher();
    }

    // A package made by zip at `relative` under the test folder (outside the library).
    QString Package(const QString& relative, const QList<QPair<QString, QByteArray>>& files) {
        // Packages are written under drops/, outside config/apps, so the path that is dropped and
        // the folder that is installed never coincide.
        folder.writeFile("drops/" + relative, MakePackage(files));
        return folder.file("drops/" + relative);
    }
    QString SimplePackage(const QString& relative, const QByteArray& script) {
        return Package(relative, {{"main.wf", script}});
    }
    void Drop(const QStringList& paths, shell::ListBox* list = nullptr) {
        // Drops on the library list unless another list is given.
        DropOn((list ? list : LibraryList())->viewport(), FileDrop(paths).get());
    }
    QStringList ConfigRows() {
        // The saved library order, one name per row; a missing file yields an empty list rather
        // than failing the helper.
        return platform::ReadLines(folder.file("config/load/config.txt")).value_or(QStringList());
    }
    QStringList Apps() {
        // Hidden entries are included, so a staging folder left behind would show up and fail the
        // comparisons.
        return QDir(folder.file("config/apps"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Drops a package named like the workflow "keep" and waits for the prompt.
    shell::PromptWindow& DropExisting(const QByteArray& script) {
        // The name comes from the file name keep.wfp, which is already in the library, so the
        // prompt shows instead of an install.
        Drop({SimplePackage("keep.wfp", script)});
        shell::PromptWindow& prompt = launcher->Prompt();
        // EXPECT, not ASSERT, because the helper returns a reference; a test goes on even if the
        // prompt never shows.
        EXPECT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
        return prompt;
    }

    MessageCloser messages;
};

TEST_F(PackageDropTest, NewPackageIsInstalledListedAndSaved) {
    // Both lists must accept the drop; "my.pkg.v2" checks that only the final ".wfp" is cut from
    // the file name and the inner dots stay.
    for (shell::ListBox* list : {LibraryList(), MatchList()}) {
        SCOPED_TRACE(list == LibraryList() ? "library list" : "match list");
        const QString name = list == LibraryList() ? "first" : "my.pkg.v2";
        const QString path = Package(name + ".wfp", {{"main.wf", "set.v \"1\"\r\n"},
                                                     {"img/logo.bin", QByteArray(3000, 'x')}});
        // Cleared on each pass so the check sees only this drop's message.
        messages.texts.clear();
        Drop({path}, list);
        EXPECT_EQ(messages.texts, QStringList{"Successfully"});
        EXPECT_EQ(folder.readFile("config/apps/" + name + "/main.wf"), "set.v \"1\"\r\n");
        EXPECT_EQ(folder.readFile("config/apps/" + name + "/img/logo.bin"), QByteArray(3000, 'x'));
        EXPECT_EQ(LibraryList()->List(0), name);
        EXPECT_EQ(MatchList()->List(0), name);
        EXPECT_EQ(ConfigRows().first(), name);
    }
    // Each install goes on top: "first" landed above "keep", then "my.pkg.v2" above "first".
    EXPECT_EQ(ConfigRows(), (QStringList{"my.pkg.v2", "first", "keep"}));
}

TEST_F(PackageDropTest, DropsThatCarryNoPackageDoNothing) {
    const QString package = SimplePackage("pkg.wfp", "x\r\n");
    folder.writeFile("drops/notes.txt", "notes");
    const QString upper = SimplePackage("up.WFP", "x\r\n");
    const QString mixed = SimplePackage("mx.Wfp", "x\r\n");
    // Built by a lambda because unique_ptr values cannot be copied out of an initializer list.
    const std::vector<std::pair<const char*, std::unique_ptr<QMimeData>>> drops = [&] {
        std::vector<std::pair<const char*, std::unique_ptr<QMimeData>>> d;
        // Only the file list's first entry is considered, so a package in second place is not
        // installed.
        d.emplace_back("package second of three",
                       FileDrop({folder.file("drops/notes.txt"), package, upper}));
        d.emplace_back("capital extension", FileDrop({upper}));
        d.emplace_back("mixed-case extension", FileDrop({mixed}));
        d.emplace_back("text", TextDrop(package));
        d.emplace_back("nothing", FileDrop({}));
        return d;
    }();
    for (const auto& [what, data] : drops) {
        SCOPED_TRACE(what);
        DropOn(LibraryList()->viewport(), data.get());
        // Nothing is expected to happen, so there is no condition to wait for; 100 ms gives a
        // wrongly started install time to show.
        QTest::qWait(100);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(Apps(), QStringList{"keep"});
        EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
        EXPECT_FALSE(launcher->Prompt().isVisible());
    }
}

TEST_F(PackageDropTest, ExistingNameShowsThePromptAndRenameChecksTheName) {
    folder.writeWorkflow("other", {"set.v \"o\""});
    shell::PromptWindow& prompt = DropExisting("set.v \"renamed\"\r\n");
    EXPECT_TRUE(messages.texts.isEmpty());
    // The request keeps the package path and the proposed name while the prompt waits for a
    // choice.
    const library::PackageInstaller::Request& waiting = installer.Waiting();
    EXPECT_EQ(waiting.package, folder.file("drops/keep.wfp"));
    EXPECT_EQ(waiting.name, "keep");
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "existsPanel"));
    // The label text is compared exactly, including the missing space after the comma.
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "existsLabel")->text(), "already exists,you can");
    // The prompt window asks to stay above the others.
    EXPECT_TRUE(WindowStates(&prompt).contains("_NET_WM_STATE_ABOVE"));

    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "renameButton"));
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "packageRenamePanel"));
    EXPECT_TRUE(NamedChild<QLineEdit>(&prompt, "packageNameBox")->text().isEmpty());
    // The message is the name followed by "  already exists", so an empty name gives "  already
    // exists" and "other" gives "other  already exists".
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "packageMessage")->text(), "  already exists");
    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("other");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    EXPECT_EQ(NamedChild<QLabel>(&prompt, "packageMessage")->text(), "other  already exists");
    // A slash or ".." gives the invalid-name message box while the prompt stays open, and nothing
    // is written to config/apps.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("..")}) {
        NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText(bad);
        ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
        ASSERT_TRUE(messages.waitFor(1));
        EXPECT_EQ(messages.texts.takeFirst(), "Can not exist *[\\/:*?\"<|>]*");
        EXPECT_TRUE(prompt.isVisible());
    }
    EXPECT_EQ(Apps(), (QStringList{"keep", "other"}));

    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("fresh");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"Successfully"});
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(folder.readFile("config/apps/fresh/main.wf"), "set.v \"renamed\"\r\n");
    EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"keep\"\r\n");
    // The same request object now carries the chosen name, with the package path unchanged.
    EXPECT_EQ(waiting.package, folder.file("drops/keep.wfp"));
    EXPECT_EQ(waiting.name, "fresh");
    // The renamed install is listed above "keep".
    EXPECT_EQ(LibraryList()->Rows(), (QStringList{"fresh", "keep"}));

    // The next prompt starts empty.
    DropExisting("x\r\n");
    // `prompt` still refers to the launcher's single prompt window from the first drop.
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "renameButton"));
    EXPECT_TRUE(NamedChild<QLineEdit>(&prompt, "packageNameBox")->text().isEmpty());
    EXPECT_TRUE(NamedChild<QLabel>(&prompt, "packageMessage")->text().isEmpty());
}

TEST_F(PackageDropTest, OverwriteUnpacksOverTheWorkflowAndListsItOnce) {
    // own.txt is not in the package and must survive; data.txt is in it and must be replaced.
    folder.writeFile("config/apps/keep/own.txt", "the user's");
    folder.writeFile("config/apps/keep/data.txt", "old data");
    Drop({Package("keep.wfp", {{"main.wf", "set.v \"new\"\r\n"}, {"data.txt", "new data"}})});
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"Successfully"});
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"new\"\r\n");
    EXPECT_EQ(folder.readFile("config/apps/keep/data.txt"), "new data");
    EXPECT_EQ(folder.readFile("config/apps/keep/own.txt"), "the user's");
    // Overwrite keeps a single row for the workflow and adds no duplicate.
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
    EXPECT_EQ(ConfigRows(), QStringList{"keep"});
}

TEST_F(PackageDropTest, ClosingThePromptInstallsNothingAndStartsNoRun) {
    // Each way of closing must install nothing; Enter in the name box is covered as well, even
    // with a name typed.
    for (const char* way : {"close picture", "Esc", "Enter in the new-name box"}) {
        SCOPED_TRACE(way);
        shell::PromptWindow& prompt = DropExisting("set.v \"other\"\r\n");
        if (QByteArray(way) == "close picture") {
            ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));
        } else if (QByteArray(way) == "Esc") {
            QTest::keyClick(&prompt, Qt::Key_Escape);
        } else {
            ClickOn(NamedChild<ui::ClickLabel>(&prompt, "renameButton"));
            NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("typed");
            NamedChild<QLineEdit>(&prompt, "packageNameBox")->setFocus();
            QTest::keyClick(NamedChild<QLineEdit>(&prompt, "packageNameBox"), Qt::Key_Return);
        }
        EXPECT_TRUE(WaitUntil([&] { return !prompt.isVisible(); }));
        EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"keep\"\r\n");
        EXPECT_EQ(Apps(), QStringList{"keep"});
        // Closing the prompt must not start the workflow.
        EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Idle);
        EXPECT_TRUE(messages.texts.isEmpty());
    }
}

TEST_F(PackageDropTest, DamagedPackagesAndUnfitNamesChangeNothing) {
    // A file that is not a zip archive gives "Error" before any name check.
    folder.writeFile("drops/broken.wfp", "no zip archive here");
    Drop({folder.file("drops/broken.wfp")});
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts.takeFirst(), "Error");
    // A package whose name is only its extension, or begins with ".": no name for a
    // workflow folder.
    for (const QString& file : {QStringLiteral(".wfp"), QStringLiteral(".hidden.wfp")}) {
        SCOPED_TRACE(file.toStdString());
        folder.writeFile("drops/" + file, MakePackage({{"main.wf", "x\r\n"}}));
        Drop({folder.file("drops/" + file)});
        ASSERT_TRUE(messages.waitFor(1));
        // Same message as a rejected rename in the prompt.
        EXPECT_EQ(messages.texts.takeFirst(), "Can not exist *[\\/:*?\"<|>]*");
    }
    EXPECT_EQ(Apps(), QStringList{"keep"});
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
    EXPECT_EQ(ConfigRows(), QStringList{"keep"});
}

// The package's path and the workflow's name travel apart: a package in a folder whose
// name holds "|" installs, new or over an existing workflow, and under a new name. A name
// holding "|" is no workflow name: such a package is passed over.
TEST_F(PackageDropTest, PackagePathHoldingABarInstalls) {
    // Here the bar is in the file name, so it is in the workflow name: the drop is skipped
    // silently, with no message.
    Drop({SimplePackage("bar|name.wfp", "x\r\n")});
    QTest::qWait(100);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(Apps(), QStringList{"keep"});

    // Here the bar is only in a folder of the path; the name "new" installs.
    Drop({SimplePackage("a|b/new.wfp", "set.v \"new\"\r\n")});
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts.takeFirst(), "Successfully");
    EXPECT_EQ(folder.readFile("config/apps/new/main.wf"), "set.v \"new\"\r\n");

    Drop({SimplePackage("x|y|z/keep.wfp", "set.v \"over\"\r\n")});
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    // The request keeps the full path, bars and all.
    EXPECT_EQ(installer.Waiting().package, folder.file("drops/x|y|z/keep.wfp"));
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts.takeFirst(), "Successfully");
    EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"over\"\r\n");

    Drop({SimplePackage("x|y|z/keep.wfp", "set.v \"renamed\"\r\n")});
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "renameButton"));
    // A bar typed as the new name is refused like any other invalid character.
    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("a|b");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts.takeFirst(), "Can not exist *[\\/:*?\"<|>]*");
    NamedChild<QLineEdit>(&prompt, "packageNameBox")->setText("copy");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "packageNameOk"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts.takeFirst(), "Successfully");
    EXPECT_EQ(folder.readFile("config/apps/copy/main.wf"), "set.v \"renamed\"\r\n");
    EXPECT_EQ(Apps(), (QStringList{"copy", "keep", "new"}));
    // Order trace: "new" went above "keep"; overwriting "keep" moved it back on top; "copy" then
    // went above both.
    EXPECT_EQ(ConfigRows(), (QStringList{"copy", "keep", "new"}));
}

// A package with one flipped bit (in a stored or a deflated entry), or one that does not
// fit the workflow it would overwrite (a file where the workflow holds a folder): "Error",
// and the library stays as it was, new name or Overwrite alike.
TEST_F(PackageDropTest, PackagesThatFailAnEntryInstallNothing) {
    folder.writeFile("config/apps/keep/own.txt", "the user's");
    folder.writeFile("config/apps/keep/data/inner.txt", "a folder");
    // Repeated 200 times so that zip deflates main.wf, giving one deflated entry next to the
    // stored noise.
    const QByteArray script = QByteArray("set.v \"new\"\r\n").repeated(200);
    const QByteArray noise = downloadtest::PatternBytes(3000, 4);  // stored: zip cannot shrink it
    const QByteArray package = MakePackage({{"main.wf", script}, {"img/noise.bin", noise}});
    // Damaged packages are tried both as a new name and through Overwrite; the file-over-folder
    // package is tried only as "keep", since it clashes only with keep's data folder.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList names;
    } kCases[] = {
        {"stored entry damaged",
         downloadtest::FlipBitIn(package, "img/noise.bin"),
         {"fresh", "keep"}},
        {"deflated entry damaged", downloadtest::FlipBitIn(package, "main.wf"), {"fresh", "keep"}},
        {"a file where the workflow has a folder",
         MakePackage({{"main.wf", script}, {"data", "a file"}}),
         {"keep"}},
    };
    for (const auto& c : kCases) {
        for (const QString& name : c.names) {
            SCOPED_TRACE(std::string(c.what) + " as " + name.toStdString());
            // Guards that the bit flip, or the other package, really differs from the intact
            // package.
            ASSERT_NE(c.bytes, package);
            folder.writeFile("drops/" + name + ".wfp", c.bytes);
            messages.texts.clear();
            Drop({folder.file("drops/" + name + ".wfp")});
            if (name == "keep") {
                shell::PromptWindow& prompt = launcher->Prompt();
                ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
                ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));  // Overwrite
            }
            ASSERT_TRUE(messages.waitFor(1));
            EXPECT_EQ(messages.texts, QStringList{"Error"});
            EXPECT_EQ(Apps(), QStringList{"keep"});
            EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"keep\"\r\n");
            EXPECT_EQ(folder.readFile("config/apps/keep/own.txt"), "the user's");
            EXPECT_EQ(folder.readFile("config/apps/keep/data/inner.txt"), "a folder");
            // No part of the failed package, such as its img folder, is left in the workflow.
            EXPECT_FALSE(folder.exists("config/apps/keep/img"));
            EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
            EXPECT_EQ(ConfigRows(), QStringList{"keep"});
        }
    }
}

// Folders and links named as staging folders once were (".<name>.unpack") are the user's:
// installs, new or over a workflow, leave them and what they lead to as they are, and
// leave nothing hidden of their own behind.
TEST_F(PackageDropTest, FoldersNamedLikeStagingFoldersAreLeftAlone) {
    // The kept folder ".keep.unpack" and the link ".fresh.unpack" match the two names installed
    // below: "fresh" as new and "keep" through Overwrite.
    const installtest::StagingLookalikes lookalikes(folder.path(), "keep", "fresh");
    Drop({SimplePackage("fresh.wfp", "set.v \"fresh\"\r\n")});
    ASSERT_TRUE(messages.waitFor(1));
    shell::PromptWindow& prompt = DropExisting("set.v \"new\"\r\n");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
    // Waits for both messages, the new install's and the overwrite's.
    ASSERT_TRUE(messages.waitFor(2));
    EXPECT_EQ(messages.texts, (QStringList{"Successfully", "Successfully"}));
    EXPECT_EQ(folder.readFile("config/apps/fresh/main.wf"), "set.v \"fresh\"\r\n");
    EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"new\"\r\n");
    lookalikes.ExpectUntouched();
}

// Overwrite over a workflow that holds a folder whose contents cannot be removed: the
// merged tree takes the workflow's place whole, and what could not be removed of the old
// tree stays in one hidden folder beside it, never half in the workflow.
TEST_F(PackageDropTest, OverwriteOverFilesThatCannotBeRemoved) {
    folder.writeFile("config/apps/keep/own.txt", "the user's");
    // Made inside "keep", so Overwrite meets an old tree it cannot fully remove; the test skips if
    // it could not be made.
    installtest::UnremovableFolder stuck(folder.path(), folder.file("config/apps/keep/stuck"));
    if (!stuck.failure().isEmpty())
        GTEST_SKIP() << stuck.failure().toStdString();
    shell::PromptWindow& prompt = DropExisting("set.v \"new\"\r\n");
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
    ASSERT_TRUE(messages.waitFor(1));
    EXPECT_EQ(messages.texts, QStringList{"Successfully"});
    const std::map<QString, QByteArray> left = stuck.TreeAs("stuck");
    std::map<QString, QByteArray> merged = left;
    // The expected result is the stuck folder as left, plus the package's main.wf and the user's
    // own.txt.
    merged["main.wf"] = "set.v \"new\"\r\n";
    merged["own.txt"] = "the user's";
    EXPECT_EQ(codectest::Tree(folder.file("config/apps/keep")), merged);
    const QStringList hidden = installtest::HiddenEntries(folder.file("config/apps"));
    // Exactly one hidden entry: the single folder holding what could not be removed of the old
    // tree.
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(codectest::Tree(folder.file("config/apps/" + hidden.first())), left);
    EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
}

// Packages made to fill the disk (entries sharing one record; entries claiming sizes
// their data cannot fill): "Error" and nothing installed, new name or Overwrite alike;
// the library's folder never takes more than a small part of a megabyte on the way.
TEST_F(PackageDropTest, HostilePackagesInstallNothingAndTakeNoSpace) {
    for (const installtest::HostilePackage& c : installtest::HostilePackages()) {
        for (const QString name : {"fresh", "keep"}) {
            SCOPED_TRACE(std::string(c.what) + " as " + name.toStdString());
            folder.writeFile("drops/" + name + ".wfp", c.bytes);
            messages.texts.clear();
            // Started before the drop and read after the message, so sampling covers the whole
            // install.
            installtest::DiskUseMonitor disk(folder.file("config/apps"));
            Drop({folder.file("drops/" + name + ".wfp")});
            if (name == "keep") {
                shell::PromptWindow& prompt = launcher->Prompt();
                ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
                ClickOn(NamedChild<ui::ClickLabel>(&prompt, "overwriteButton"));
            }
            ASSERT_TRUE(messages.waitFor(1));
            EXPECT_EQ(messages.texts, QStringList{"Error"});
            // 256 * 1024 is 262,144 bytes, against the gigabytes these packages would expand to.
            EXPECT_LT(disk.peak(), 256 * 1024);
            EXPECT_EQ(Apps(), QStringList{"keep"});
            EXPECT_EQ(folder.readFile("config/apps/keep/main.wf"), "set.v \"keep\"\r\n");
            EXPECT_EQ(LibraryList()->Rows(), QStringList{"keep"});
        }
    }
}

TEST_F(PackageDropTest, PackagePromptOverAPausedInputLeavesTheRunPaused) {
    // input.text pauses the run, waiting for an answer in the prompt.
    folder.writeWorkflow("ask", {"input.text \"answer\",\"Name?\"", "set.after \"1\""});
    launcher->RunWorkflow("ask");
    shell::PromptWindow& prompt = launcher->Prompt();
    ASSERT_TRUE(WaitUntil([&] { return prompt.isVisible(); }));
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "inputPanel"));
    ASSERT_EQ(engine.CurrentPhase(), engine::RunPhase::Paused);

    // The package prompt takes the front panel of the same window over the paused input.
    Drop({SimplePackage("keep.wfp", "x\r\n")});
    EXPECT_EQ(FrontPanel(prompt), NamedChild(&prompt, "existsPanel"));
    EXPECT_NE(FrontPanel(prompt), NamedChild(&prompt, "inputPanel"));
    ClickOn(NamedChild<ui::ClickLabel>(&prompt, "promptCloseImage"));
    EXPECT_FALSE(prompt.isVisible());
    // Closing the package prompt neither resumes nor ends the paused run.
    EXPECT_EQ(engine.CurrentPhase(), engine::RunPhase::Paused);
}

}  // namespace
