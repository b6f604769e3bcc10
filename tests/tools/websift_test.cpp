// websift with a command line: the keyword picks entries, the query fills "{query}";
// run whole, it opens each address through the desktop's opener and shows nothing.

#include <gtest/gtest.h>

#include "tests/support/program_folder_fixture.h"
#include "tests/support/qt_print.h"
#include "tests/tools/open_records.h"
#include "tools/websift/websift_launch.h"

namespace {

using websift::WebsiftTargets;

TEST(WebsiftTargetsTest, KeywordPicksEntriesAndQueryFillsThem) {
    const QStringList lines = {
        "g:https://s/?q={query}",
        "w:https://w/{QUERY}/x/{Query}",
        "g:https://t/search?term={query}&more",
        "plain:https://p/",
        ":https://empty/{query}",
        "no colon {query}",
        "G:https://capital/{query}",
    };
    const struct {
        QString command;
        QStringList targets;
    } cases[] = {
        // lowercased, the blank kept; every entry of the keyword, in file order
        {"g Hello World",
         {"https://s/?q=hello world", "https://t/search?term=hello world&more",
          "https://capital/hello world"}},
        {"w a", {"https://w/a/x/a"}},                    // "{query}" in any letter case
        {"w a，b", {"https://w/a,b/x/a,b"}},             // a full-width comma becomes ","
        {"w  two", {"https://w/ two/x/ two"}},           // two blanks: the query begins with one
        {"w {query}", {"https://w/{query}/x/{query}"}},  // filled once, not again
        {"plain x", {"https://p/"}},                     // no placeholder: opened as it is
        {"W x", {"https://w/x/x/x"}},                    // the command is lowercased
        {"alone", {"https://empty/alone", "no colon alone"}},  // no blank: empty keyword
        {"none x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebsiftTargets(c.command, lines), c.targets) << c.command.toStdString();
}

class WebsiftProgram : public ::testing::Test {
protected:
    void SetUp() override { folder.copyProgram("websift/websift"); }

    testsupport::ProgramResult Run(const QStringList& arguments) {
        // No display is needed to open by keyword.
        QProcessEnvironment env = records.Environment();
        env.insert("DISPLAY", "");
        return testsupport::RunProgram(folder.file("websift/websift"), arguments, 10000, env);
    }

    testsupport::TempProgramFolder folder;
    OpenRecords records;
};

TEST_F(WebsiftProgram, OpensEveryAddressOfTheKeywordAndEnds) {
    folder.writeFile(
        "websift/data.txt",
        "g:https://a/?q={query}\r\n\r\nx:https://x/{query}\r\ng:https://b/{QUERY}\r\n");
    const auto result = Run({"g", "Hello", "World"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(records.Take(2), (QList<QStringList>{XdgOpen("https://a/?q=hello world"),
                                                   XdgOpen("https://b/hello world")}));
    // The words of the command line are one text: a blank inside a word is kept.
    ASSERT_TRUE(Run({"x", " two words"}).finished);
    EXPECT_EQ(records.Take(1), QList<QStringList>{XdgOpen("https://x/ two words")});
}

TEST_F(WebsiftProgram, MissingListOpensNothing) {
    const auto result = Run({"g", "x"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(records.Take(0), QList<QStringList>());
    EXPECT_FALSE(folder.exists("websift/data.txt"));
}

}  // namespace
