/*
 * Checks the engine's path and file helpers against the temporary program folder that EngineTest
 * sets up. The helpers covered split names and parents (rewriting the caller's text to "/"), take
 * base names and extensions, resolve the package prefixes from the workflow name or script path,
 * read text and single lines, list sub-folders, read link targets and delete folders. Each test
 * makes its own files under temp with Make, so no test relies on files left by another.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/filefunc.h"
#include "engine/script_error.h"
#include "tests/engine/engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class PathHelpers : public EngineTest {
protected:
    // Parent folders are made first because opening a file for writing does not create them. A
    // failed open is an EXPECT, not an ASSERT, so the path is still returned and the test goes on.
    // The empty default gives an empty file.
    QString Make(const QString& relative, const QByteArray& bytes = {}) {
        const QString path = temp.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

}  // namespace

// A non-empty mode 2 always gives an empty parent. Mode 0 keeps the trailing "/" and mode 1 drops
// it: for "C:\x\y.txt" that is "C:/x/" and "C:/x", and the caller's text becomes "C:/x/y.txt".
TEST_F(PathHelpers, NameAndParentRewriteTheCallersText) {
    const struct {
        const char* in;
        const char* name;
        const char* parent0;
        const char* parent1;
        const char* after;  // the caller's text after the call
    } cases[] = {
        {"dl/x/pack.zip", "pack.zip", "dl/x/", "dl/x", "dl/x/pack.zip"},
        {R"(C:\x\y.txt)", "y.txt", "C:/x/", "C:/x", "C:/x/y.txt"},
        {"C:/x/y.txt", "y.txt", "C:/x/", "C:/x", "C:/x/y.txt"},
        {"y.txt", "y.txt", "", "", "y.txt"},
        {"dir/", "", "dir/", "dir", "dir/"},
    };
    for (const auto& c : cases) {
        // There are separate copies because every call rewrites its own argument. Each check then
        // shows that the rewrite happened in that call and not in an earlier one.
        QString a = QString::fromUtf8(c.in), b = a, d = a;
        EXPECT_EQ(GetFileName(a), QString::fromUtf8(c.name)) << c.in;
        EXPECT_EQ(a, QString::fromUtf8(c.after)) << c.in;
        EXPECT_EQ(GetParentPath(b, 0), QString::fromUtf8(c.parent0)) << c.in;
        EXPECT_EQ(b, QString::fromUtf8(c.after)) << c.in;
        EXPECT_EQ(GetParentPath(d, 1), QString::fromUtf8(c.parent1)) << c.in;
        QString e = QString::fromUtf8(c.in);
        EXPECT_EQ(GetParentPath(e, 2), u"") << c.in;
    }
}

// The extension is cut at a point anywhere in the path, not only in the last name. "C:\x.d\readme"
// gives an empty base and ".d\readme", and a path with no point gives ".error".
TEST_F(PathHelpers, BaseNameAndExtension) {
    const struct {
        const char* in;
        const char* base;
        const char* ext;
    } cases[] = {
        {R"(C:\x\pack.old.wfp)", "pack.old", ".wfp"},
        {R"(C:\x\readme)", "readme", ".error"},
        {R"(C:\x.d\readme)", "", ".d\\readme"},
        {R"(C:\a.b\c)", "", ".b\\c"},
        {"/home/u/pack.wfp", "pack", ".wfp"},
        {"pack.wfp", "pack", ".wfp"},
        {".hidden", "", ".hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBaseName(QString::fromUtf8(c.in)), QString::fromUtf8(c.base)) << c.in;
        EXPECT_EQ(GetExtension(QString::fromUtf8(c.in)), QString::fromUtf8(c.ext)) << c.in;
    }
}

// With a workflow name, both prefixes resolve under config/apps/<name> in the program folder.
// Without one, they resolve to the script's folder and that folder's parent. An unknown prefix or
// a bare "_pfold_" gives "", and the prefix test is case-sensitive, so "_PFOLD_" only has its "\"
// rewritten.
TEST_F(PathHelpers, PackagePathPrefixes) {
    const QString program = temp.path();
    const struct {
        const char* workflow;
        const char* script;
        const char* in;
        QString out;
    } cases[] = {
        {"demo", "", "_pfold_/img/a.png", program + "/config/apps/demo/img/a.png"},
        {"demo", "", R"(_ppfold_\a.png)", program + "/config/apps/demo/a.png"},
        {"", R"(D:\w\x\main.wf)", R"(_pfold_\img\a.png)", "D:/w/x/img/a.png"},
        {"", "/w/x/main.wf", R"(_ppfold_\a.png)", "/w/a.png"},
        {"", "/w/x/main.wf", R"(_pfoldx\a.png)", ""},
        {"", "/w/x/main.wf", "_pfold_", ""},
        {"", "/w/x/main.wf", "C:/a.txt", "C:/a.txt"},
        {"", "/w/x/main.wf", R"(C:\a.txt)", "C:/a.txt"},
        {"", "/w/x/main.wf", R"(_PFOLD_\a.png)", "_PFOLD_/a.png"},
        {"", "main.wf", R"(_pfold_\a.png)", "/a.png"},
    };
    for (const auto& c : cases) {
        run.workflowName = QString::fromUtf8(c.workflow);
        run.scriptPath = QString::fromUtf8(c.script);
        QString path = QString::fromUtf8(c.in);
        // The path is passed as a named string because the call may rewrite it.
        EXPECT_EQ(ResolvePackagePath(run, path), c.out) << c.in;
    }
    // The script path itself is rewritten to "/" along the way.
    run.workflowName.clear();
    run.scriptPath = QStringLiteral(R"(D:\w\x\main.wf)");
    QString path = QStringLiteral("_pfold_/a");
    ResolvePackagePath(run, path);
    EXPECT_EQ(run.scriptPath, u"D:/w/x/main.wf");
}

TEST_F(PathHelpers, SplitAtFirstAndCountOccurrences) {
    auto pair = SplitAtFirst(QStringLiteral("a/b/c"), QStringLiteral("/"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, u"a");
    EXPECT_EQ(pair->second, u"b/c");
    EXPECT_FALSE(SplitAtFirst(QStringLiteral("abc"), QStringLiteral("/")));
    // Matches are counted without overlap, so "aa" occurs once in "aaa". An empty pattern throws
    // instead of returning a count.
    EXPECT_EQ(CountOccurrences(QStringLiteral("ab"), QStringLiteral("abab")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(CountOccurrences(QStringLiteral("\""), QStringLiteral("\"a\"")), 2);
    EXPECT_THROW(CountOccurrences(QString(), QStringLiteral("abc")), ScriptError);
}

// Mode 0 joins the lines without their breaks, mode 1 returns the bytes unchanged and mode 2
// returns "". ReadNthLine counts from 1 and throws for 0 or past the last line. A missing file
// reads as "" but is an error for ReadNthLine.
TEST_F(PathHelpers, ReadingLines) {
    const QString abc = Make("abc.txt", "a\r\nb\r\nc\r\n");
    EXPECT_EQ(ReadTextFile(abc, 0), u"abc");
    EXPECT_EQ(ReadTextFile(abc, 1), u"a\r\nb\r\nc\r\n");
    EXPECT_EQ(ReadTextFile(abc, 2), u"");
    EXPECT_EQ(ReadNthLine(abc, 2), u"b");
    EXPECT_THROW(ReadNthLine(abc, 0), ScriptError);
    EXPECT_THROW(ReadNthLine(abc, 4), ScriptError);
    const QString missing = temp.filePath("missing.txt");
    for (int mode : {0, 1, 2})
        EXPECT_EQ(ReadTextFile(missing, mode), u"");
    EXPECT_THROW(ReadNthLine(missing, 1), ScriptError);
    EXPECT_THROW(ReadNthLine(Make("empty.txt"), 1), ScriptError);
    EXPECT_EQ(ReadTextFile(QString(), 0), u"");
    EXPECT_EQ(ReadTextFile(temp.path(), 0), u"");  // a folder reads as nothing
}

// Sub-folders come by name, as the Windows file system lists a folder: compared in
// capitals, so letter case is ignored and "_" comes after the letters; names that differ
// in case alone in the order of their characters.
TEST_F(PathHelpers, ListSubfoldersSkipsFilesAndHiddenFoldersAndSortsByName) {
    for (const char* name : {"b", "Beta", "_under", "a", "中文", "A", "a2", "Z"})
        Make(QStringLiteral("lib/%1/main.wf").arg(QString::fromUtf8(name)));
    Make("lib/.hidden/main.wf");
    Make("lib/c.txt");
    // The list starts with an entry, which shows that found folders are appended after it and not
    // put in its place.
    QStringList list{"first"};
    ListSubfolders(list, temp.filePath("lib/"));
    EXPECT_EQ(list, (QStringList{"first", "A", "a", "a2", "b", "Beta", "Z", "_under", "中文"}));
    QStringList none;
    // A folder that does not exist leaves the list as it was and throws nothing.
    ListSubfolders(none, temp.filePath("nothing/"));
    EXPECT_TRUE(none.isEmpty());
}

// Symbolic links named ".lnk" serve as shortcuts. Only a lowercase suffix on a name not starting
// with "." is read, and a missing file gives "".
TEST_F(PathHelpers, LinkTargets) {
    const QString target = Make("docs/report.txt", "x");
    const QString link = temp.filePath("report.lnk");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(GetLinkTarget(link), target);
    const QString upper = temp.filePath("report.LNK");
    ASSERT_TRUE(QFile::link(target, upper));
    EXPECT_EQ(GetLinkTarget(upper), u"");  // the suffix test is case-sensitive
    const QString hidden = temp.filePath(".report.lnk");
    ASSERT_TRUE(QFile::link(target, hidden));
    EXPECT_EQ(GetLinkTarget(hidden), u"");
    EXPECT_EQ(GetLinkTarget(temp.filePath("missing.lnk")), u"");
    // A file named .lnk that is no shortcut cannot be read.
    EXPECT_THROW(GetLinkTarget(Make("junk.lnk", "not a shortcut")), ScriptError);
}

// The read-only file shows deletion goes through entries without write permission. The link inside
// the folder shows the link is removed without going into the folder it points to.
TEST_F(PathHelpers, FolderDeletionNeverFollowsLinksNorRemovesTheLibrary) {
    const QString outside = Make("outside/keep.txt", "keep");
    Make("config/apps/wf/main.wf", "x");
    Make("config/apps/wf/sub/readonly.txt", "x");
    QFile::setPermissions(temp.filePath("config/apps/wf/sub/readonly.txt"), QFile::ReadOwner);
    ASSERT_TRUE(QFile::link(temp.filePath("outside"), temp.filePath("config/apps/wf/link")));

    FolderAction("delfold", temp.filePath("config/apps/wf"));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("config/apps/wf")));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A link to a folder goes itself, and what it points to stays; so does a link to
    // nothing. The library root is refused.
    ASSERT_TRUE(QFile::link(temp.filePath("outside"), temp.filePath("config/apps/ln")));
    FolderAction("delfold", temp.filePath("config/apps/ln"));
    EXPECT_FALSE(QFileInfo(temp.filePath("config/apps/ln")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
    ASSERT_TRUE(QFile::link(temp.filePath("gone"), temp.filePath("config/apps/dangling")));
    FolderAction("delfold", temp.filePath("config/apps/dangling"));
    EXPECT_FALSE(QFileInfo(temp.filePath("config/apps/dangling")).isSymLink());
    // The library root is kept whether or not its path ends in "/".
    FolderAction("delfold", temp.filePath("config/apps"));
    FolderAction("delfold", temp.filePath("config/apps/"));
    EXPECT_TRUE(QFileInfo(temp.filePath("config/apps")).isDir());
    // Other actions, files and missing folders do nothing.
    FolderAction("other", temp.filePath("outside"));
    FolderAction("delfold", outside);
    FolderAction("delfold", temp.filePath("missing"));
    EXPECT_TRUE(QFileInfo::exists(outside));
}
