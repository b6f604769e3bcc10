// Reading browser's command line: the separator, the size field and tarnevik_one's forms.

#include <gtest/gtest.h>

#include "browser/command_line.h"
#include "tests/support/qt_print.h"

namespace {

using browser::ReadCommandLine;
using browser::Request;
using Action = Request::Action;

struct Case {
    const char* commandLine;
    Action action;
    const char* content;
    std::optional<QSize> viewSize;
    std::optional<QPoint> topLeft;
    bool address = false;
};

const Case kCases[] = {
    // The separator, then nothing, a size, or a size and a place.
    {"<p>a</p>_air_,_", Action::Show, "<p>a</p>", {}, {}},
    {"<p style=\"color:red\">a:b</p>_air_,_640:480",
     Action::Show,
     "<p style=\"color:red\">a:b</p>",
     QSize(640, 480),
     {}},
    {"x_air_,_640:480:0:0", Action::Show, "x", QSize(640, 480), QPoint(0, 0)},
    {"x_air_,_300:200:-5:7", Action::Show, "x", QSize(300, 200), QPoint(-5, 7)},
    {"x_air_,_0:0", Action::Show, "x", QSize(0, 0), {}},
    {"x_air_,_2171:2150", Action::Show, "x", QSize(2171, 2150), {}},
    {"_air_,_", Action::Show, "", {}, {}},
    // What follows a second separator is ignored.
    {"x_air_,_640:480_air_,_1:2:3", Action::Show, "x", QSize(640, 480), {}},
    {"x_air_,__air_,_640:480", Action::Show, "x", {}, {}},
    // The first separator splits; "|||" means nothing beside it.
    {"a|||b_air_,_1:2", Action::Show, "a|||b", QSize(1, 2), {}},
    // Another count of size fields: an empty window of the designed size.
    {"x_air_,_640", Action::ShowEmpty, "", {}, {}},
    {"x_air_,_640:480:0", Action::ShowEmpty, "", {}, {}},
    {"x_air_,_1:2:3:4:5", Action::ShowEmpty, "", {}, {}},
    {"x_air_,_abc", Action::ShowEmpty, "", {}, {}},
    // Fields that are no sizes or places end the program.
    {"x_air_,_abc:100", Action::End, "", {}, {}},
    {"x_air_,_:480", Action::End, "", {}, {}},
    {"x_air_,_1.5:2", Action::End, "", {}, {}},
    {"x_air_,_640px:480", Action::End, "", {}, {}},
    {"x_air_,_-1:480", Action::End, "", {}, {}},
    {"x_air_,_2172:480", Action::End, "", {}, {}},
    {"x_air_,_640:2151", Action::End, "", {}, {}},
    {"x_air_,_640:480:a:0", Action::End, "", {}, {}},
    {"x_air_,_640:480:0:", Action::End, "", {}, {}},
    {"x_air_,_640:480:40000:0", Action::End, "", {}, {}},
    // No separator and none of tarnevik_one's forms.
    {"", Action::End, "", {}, {}},
    {"<p>hello</p>", Action::End, "", {}, {}},
    // tarnevik_one's web view and print commands: the size field follows the last "|||".
    {"_tarnevik_html_|||<b>a|||b</b>|||400:300", Action::Show, "<b>a|||b</b>", QSize(400, 300), {}},
    {"_tarnevik_html_|||<b>a</b>|||", Action::Show, "<b>a</b>", {}, {}},
    {"_tarnevik_html_|||<b>a</b>", Action::Show, "<b>a</b>", {}, {}},
    {"_tarnevik_html_|||x|||x", Action::ShowEmpty, "", {}, {}},
    {"_tarnevik_url_|||http://127.0.0.1:8/p?a=1|||400:300:10:20", Action::Show,
     "http://127.0.0.1:8/p?a=1", QSize(400, 300), QPoint(10, 20), true},
    {"_tarnevik_url_|||page|||", Action::Show, "page", {}, {}, true},
    {"<i>print</i>|||", Action::Show, "<i>print</i>", {}, {}},
    {"<i>print</i>|||200:100", Action::Show, "<i>print</i>", QSize(200, 100), {}},
    {"_tarnevik_html_|||x|||1:y", Action::End, "", {}, {}},
};

TEST(BrowserCommandLine, ReadsSeparatorSizesAndPlaces) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.commandLine);
        const Request request = ReadCommandLine(QString::fromUtf8(c.commandLine));
        EXPECT_EQ(request.action, c.action);
        if (request.action == Action::End)
            continue;
        EXPECT_EQ(request.content, QString::fromUtf8(c.content));
        EXPECT_EQ(request.address, c.address);
        EXPECT_EQ(request.viewSize, c.viewSize);
        EXPECT_EQ(request.topLeft, c.topLeft);
    }
}

}  // namespace
