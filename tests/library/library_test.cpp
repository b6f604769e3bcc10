// The library model: each change makes its step on disk, then changes the order, saves
// config.txt and signals; a step that fails changes none of them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "library/library.h"
#include "platform/program_folder.h"
#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"

namespace {

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramFolderForTesting(folder.path()); }
    void TearDown() override { platform::SetProgramFolderForTesting(QString()); }

    // Writes the order file and reads the library from it.
    void LoadOrder(const QByteArray& order) {
        folder.writeFile("config/load/config.txt", order);
        library.Load();
    }
    QByteArray Order() const { return folder.readFile("config/load/config.txt"); }

    testsupport::TempProgramFolder folder;
    library::Library library;
};

TEST_F(LibraryTest, AddMakesTheWorkflowAndListsItFirst) {
    LoadOrder("old\r\n");
    QSignalSpy added(&library, &library::Library::added);
    const platform::RewriteResult result = library.Add("new", "set.v \"1\"\r\n");
    EXPECT_TRUE(result.written);
    EXPECT_EQ(folder.readFile("config/apps/new/main.wf"), "set.v \"1\"\r\n");
    EXPECT_EQ(library.Names(), (QStringList{"new", "old"}));
    EXPECT_EQ(Order(), "new\r\nold\r\n");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toString(), "new");
}

// A step that fails on disk leaves the order, its file and the library folder as they were,
// and signals nothing.
TEST_F(LibraryTest, FailedChangesLeaveTheOrderAsItWas) {
    folder.writeWorkflow("a", {"x"});
    folder.writeFile("config/apps/blocked", "a file where the folder would go");
    LoadOrder("a\r\n");
    QSignalSpy added(&library, &library::Library::added);
    QSignalSpy renamed(&library, &library::Library::renamed);
    QSignalSpy removed(&library, &library::Library::removed);

    EXPECT_FALSE(library.Add("blocked", "x").written);
    EXPECT_FALSE(library.Rename("unlisted", "b"));   // not a row of the library
    EXPECT_FALSE(library.Rename("a", "missing/b"));  // the folder cannot be renamed there
    EXPECT_FALSE(library.Remove("unlisted"));

    EXPECT_EQ(library.Names(), QStringList{"a"});
    EXPECT_EQ(Order(), "a\r\n");
    EXPECT_EQ(added.size(), 0);
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_TRUE(folder.exists("config/apps/a/main.wf"));
    EXPECT_FALSE(folder.exists("config/apps/blocked/main.wf"));
}

TEST_F(LibraryTest, RenameChangesTheFolderAndTheFirstRowOfTheName) {
    folder.writeWorkflow("a", {"x"});
    LoadOrder("z\r\na\r\na\r\n");
    QSignalSpy renamed(&library, &library::Library::renamed);
    EXPECT_TRUE(library.Rename("a", "b"));
    EXPECT_TRUE(folder.exists("config/apps/b/main.wf"));
    EXPECT_FALSE(folder.exists("config/apps/a"));
    EXPECT_EQ(library.Names(), (QStringList{"z", "b", "a"}));
    EXPECT_EQ(Order(), "z\r\nb\r\na\r\n");
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed[0][0].toInt(), 1);
}

TEST_F(LibraryTest, RemoveDeletesTheFolderAndEveryRowOfTheName) {
    folder.writeWorkflow("drop", {"x"});
    LoadOrder("keep\r\ndrop\r\ndrop\r\n");
    QSignalSpy removed(&library, &library::Library::removed);
    EXPECT_TRUE(library.Remove("drop"));
    EXPECT_FALSE(folder.exists("config/apps/drop"));
    EXPECT_EQ(library.Names(), QStringList{"keep"});
    EXPECT_EQ(Order(), "keep\r\n");
    EXPECT_EQ(removed.size(), 1);
}

// An install before the library was read (script mode) reads it first, so that the saved
// order keeps every workflow; a name listed already moves to the top instead of showing
// twice.
TEST_F(LibraryTest, PutFirstReadsTheOrderFirstAndListsTheNameOnce) {
    folder.writeFile("config/load/config.txt", "first\r\nsecond\r\n");
    ASSERT_FALSE(library.IsLoaded());
    QSignalSpy installed(&library, &library::Library::installed);
    library.PutFirst("second");
    EXPECT_EQ(library.Names(), (QStringList{"second", "first"}));
    EXPECT_EQ(Order(), "second\r\nfirst\r\n");
    library.PutFirst("fresh");
    EXPECT_EQ(Order(), "fresh\r\nsecond\r\nfirst\r\n");
    EXPECT_EQ(installed.size(), 2);
}

}  // namespace
