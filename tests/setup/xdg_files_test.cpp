// The texts of the XDG files behind a shortcut and a file type, byte for byte.

#include <gtest/gtest.h>

#include "platform/desktop_entry.h"
#include "platform/file_type.h"
#include "tests/setup/byte_print.h"
#include "tests/support/qt_print.h"

namespace {

using platform::DesktopEntry;
using platform::DesktopEntryText;
using platform::WithDefaultApplication;

// Each case pairs a program path with the Exec line expected for it. The entry sets only Name,
// Exec and the field code, so the whole expected text is the three fixed lines plus that Exec
// line, and no other key may be written.
TEST(DesktopEntry, QuotesEveryWordAndEscapesValues) {
    struct Case {
        const char* program;
        const char* exec;  // the Exec line as written in the file
    };
    // Worked example for `/o/"q"/t`: quoting turns each '"' into `\"`, and the string escape then
    // doubles that backslash, so the file holds `"/o/\\"q\\"/t"`. A backslash in the path becomes
    // `\\` after quoting and `\\\\` after the string escape.
    const Case cases[] = {
        {"/opt/t/tarnevik_one", R"(Exec="/opt/t/tarnevik_one" %f)"},
        {"/opt/my programs/t", R"(Exec="/opt/my programs/t" %f)"},
        // Quoting escapes '"', '`', '$' and '\' with a backslash, then the string escapes
        // double every backslash.
        {R"(/o/"q"/t)", R"(Exec="/o/\\"q\\"/t" %f)"},
        {"/o/$HOME/`id`/t", R"(Exec="/o/\\$HOME/\\`id\\`/t" %f)"},
        {R"(/o/back\slash/t)", R"(Exec="/o/back\\\\slash/t" %f)"},
        // A literal percent sign is doubled; a program whose path holds one is started
        // by env from its folder, since desktops that check the first word of Exec look for
        // it before they undo the doubling.
        {"/o/100%/t", R"(Exec="/usr/bin/env" "-C" "/o/100%%" "./t" %f)"},
        {"/o/%d $x/\"q\"/t", R"(Exec="/usr/bin/env" "-C" "/o/%%d \\$x/\\"q\\"" "./t" %f)"},
        {"/100%/t", R"(Exec="/usr/bin/env" "-C" "/100%%" "./t" %f)"},
        // A line break is a string escape.
        {"/o/line\nbreak/t", R"(Exec="/o/line\nbreak/t" %f)"},
        {"/o/'single' ;|&<>*?#()/t", R"(Exec="/o/'single' ;|&<>*?#()/t" %f)"},
    };
    // SCOPED_TRACE labels each failure with its program path, so the failing one of the ten cases
    // can be told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        DesktopEntry entry;
        entry.name = QStringLiteral("T");
        // The command is a single word here. The field code follows the quoted words unquoted,
        // which is why every expected line ends in ` %f`.
        entry.command = {QString::fromUtf8(c.program)};
        entry.fieldCode = QStringLiteral("%f");
        const QByteArray expected =
            QByteArray("[Desktop Entry]\nType=Application\nName=T\n") + c.exec + '\n';
        EXPECT_EQ(DesktopEntryText(entry), expected);
    }
}

// Name shows a leading blank written as `\s` and a tab as `\t`, while the inner blank and the
// non-ASCII letter stay as they are. Path doubles its backslash. Each argument is quoted as its
// own word. MimeType puts a ';' after every type, the last one included. The keys are written in
// the order Type, Name, Exec, Path, Icon, MimeType, NoDisplay.
TEST(DesktopEntry, WritesEveryKeyGiven) {
    DesktopEntry entry;
    entry.name = QStringLiteral(" Tarnevik\tone 中");
    entry.command = {QStringLiteral("/p/t"), QStringLiteral("an argument")};
    entry.workingFolder = QStringLiteral(R"(/p\q/)");
    entry.icon = QStringLiteral("/p/t.svg");
    entry.mimeTypes = {QStringLiteral("application/x-a"), QStringLiteral("text/x-b")};
    entry.noDisplay = true;
    EXPECT_EQ(DesktopEntryText(entry), QByteArray("[Desktop Entry]\n"
                                                  "Type=Application\n"
                                                  "Name=\\sTarnevik\\tone 中\n"
                                                  "Exec=\"/p/t\" \"an argument\"\n"
                                                  "Path=/p\\\\q/\n"
                                                  "Icon=/p/t.svg\n"
                                                  "MimeType=application/x-a;text/x-b;\n"
                                                  "NoDisplay=true\n"));
}

// The comment is escaped for XML: '&' becomes `&amp;` and '<' and '>' become `&lt;` and `&gt;`.
// The type and the glob contain none of these characters and appear as given. The sub-class-of
// text/plain line is written even though nothing on the type sets it.
TEST(MimePackage, DefinesTypeCommentAndGlob) {
    platform::FileType type;
    type.mimeType = QStringLiteral("application/x-userfile");
    type.comment = QStringLiteral("Scripts & <things>");
    type.glob = QStringLiteral("*.wf");
    EXPECT_EQ(platform::MimePackageText(type),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-info "
                         "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                         "  <mime-type type=\"application/x-userfile\">\n"
                         "    <comment>Scripts &amp; &lt;things&gt;</comment>\n"
                         "    <sub-class-of type=\"text/plain\"/>\n"
                         "    <glob pattern=\"*.wf\"/>\n"
                         "  </mime-type>\n"
                         "</mime-info>\n"));
}

// A missing [Default Applications] group is appended at the end, after a blank line unless the
// text already ends in one. An added line always ends in '\n', even among CR LF lines, while a
// replaced line keeps its CR LF. A key with blanks around '=' is still replaced in place. Keys are
// matched whole and only within that group.
TEST(MimeappsList, SetsTheDefaultAndKeepsEverythingElse) {
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    // This is the single line the cases expect to be added or kept, built once and joined into the
    // expected texts.
    const QByteArray line = "application/x-userfile=tarnevik_one.desktop";
    const Case cases[] = {
        {"no file", "", "[Default Applications]\n" + line + "\n"},
        {"other groups only", "[Added Associations]\ntext/plain=gedit.desktop;\n",
         "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n" + line +
             "\n"},
        {"blank CR LF line at the end", "[A]\r\nx=y\r\n\r\n",
         "[A]\r\nx=y\r\n\r\n[Default Applications]\n" + line + "\n"},
        {"no line end at the end", "[Added Associations]\ntext/plain=a.desktop",
         "[Added Associations]\ntext/plain=a.desktop\n\n[Default Applications]\n" + line + "\n"},
        {"added at the end of the group, before its blank lines",
         "[Default Applications]\ntext/html=firefox.desktop\n\n[Removed Associations]\n"
         "application/x-userfile=tarnevik_one.desktop\n",
         "[Default Applications]\ntext/html=firefox.desktop\n" + line +
             "\n\n[Removed Associations]\napplication/x-userfile=tarnevik_one.desktop\n"},
        {"replaces another program",
         "# mine\n[Default Applications]\napplication/x-userfile = other.desktop;\n"
         "text/html=firefox.desktop\n",
         "# mine\n[Default Applications]\n" + line + "\ntext/html=firefox.desktop\n"},
        {"keeps CR LF lines", "[Default Applications]\r\ntext/html=f.desktop\r\n",
         "[Default Applications]\r\ntext/html=f.desktop\r\n" + line + "\n"},
        {"replaces a CR LF line",
         "[Default Applications]\r\napplication/x-userfile=o.desktop\r\nx=y\r\n",
         "[Default Applications]\r\n" + line + "\r\nx=y\r\n"},
        {"group as the last line, without a line end", "[Default Applications]",
         "[Default Applications]\n" + line + "\n"},
        {"already set", "[Default Applications]\n" + line + "\n",
         "[Default Applications]\n" + line + "\n"},
        {"a longer type with the same beginning is another key",
         "[Default Applications]\napplication/x-userfile2=o.desktop\n",
         "[Default Applications]\napplication/x-userfile2=o.desktop\n" + line + "\n"},
    };
    // Each case compares the exact bytes returned, so line ends and blank lines count as much as
    // the keys.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithDefaultApplication(c.before, QStringLiteral("application/x-userfile"),
                                         QStringLiteral("tarnevik_one.desktop")),
                  c.after);
    }
}

}  // namespace
