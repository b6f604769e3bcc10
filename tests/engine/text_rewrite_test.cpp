// Writing back a text file that was read whole and changed: unchanged lines keep their
// bytes, whatever encoding could or could not read them; changed lines are written in the
// file's encoding, or refused where that would change bytes they stand for.

#include <gtest/gtest.h>

#include "tests/engine/file_bytes.h"
#include "tests/support/qt_print.h"

#include <functional>
#include <optional>

#include <QFile>
#include <QTemporaryDir>

#include "platform/text_decoding.h"
#include "platform/text_rewrite.h"

using namespace platform;

using enginetest::Bytes;
using enginetest::Put;

namespace {

// The text a program reads from `bytes`, line by line with their LFs.
QStringList LinesOf(const QByteArray& bytes) {
    QStringList lines;
    for (const TextLine& line : DecodeLines(bytes, EncodingOf(bytes)))
        lines << line.text;
    return lines;
}

const QString kUnreadable = QString(QChar::ReplacementCharacter);

}  // namespace

TEST(TextRewrite, UnchangedLinesKeepTheirBytes) {
    const QByteArray latin1 = "caf\xe9\r\nx\r\n";            // Latin-1: neither UTF-8 nor GB18030
    const QByteArray stray = "\xff\xfe\x80\r\nend\n";        // stray bytes, LF line ends
    const QByteArray alike = "caf\xe9\r\ncaf\xe8\r\nz\r\n";  // two lines that read alike
    const QByteArray gb18030 = "\xc4\xe3\xba\xc3\r\n";       // "你好"
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // none: no file
        // The new text, from the lines the file reads as.
        std::function<QString(QStringList)> change;
        QByteArray after;
    };
    const Case cases[] = {
        {"Latin-1, unchanged", latin1, [](QStringList l) { return l.join(""); }, latin1},
        {"Latin-1, the other line changed", latin1,
         [](QStringList l) { return l[0] + QStringLiteral("y 中\r\n"); },
         "caf\xe9\r\ny \xd6\xd0\r\n"},  // changed lines in the file's code page, GB18030
        {"stray bytes, a line added before", stray,
         [](QStringList l) { return QStringLiteral("new\r\n") + l.join(""); },
         "new\r\n\xff\xfe\x80\r\nend\n"},
        {"stray bytes, the last line gone", stray, [](QStringList l) { return l[0]; },
         "\xff\xfe\x80\r\n"},
        {"lines that read alike, a line after them changed", alike,
         [](QStringList l) { return l[0] + l[1] + QStringLiteral("y\r\n"); },
         "caf\xe9\r\ncaf\xe8\r\ny\r\n"},
        {"lines moved", latin1, [](QStringList l) { return l[1] + l[0]; }, "x\r\ncaf\xe9\r\n"},
        {"byte-order mark",
         "\xef\xbb\xbf"
         "a\r\nb\r\n",
         [](QStringList l) { return l[0] + QStringLiteral("c\r\n"); },
         "\xef\xbb\xbf"
         "a\r\nc\r\n"},
        {"GB18030, a line added", gb18030,
         [](QStringList l) { return l[0] + QStringLiteral("新的\r\n"); },
         "\xc4\xe3\xba\xc3\r\n\xd0\xc2\xb5\xc4\r\n"},
        {"U+FFFD in a UTF-8 file is a character", "ok\r\n",
         [](QStringList l) { return l[0] + kUnreadable + QStringLiteral("\r\n"); },
         "ok\r\n\xef\xbf\xbd\r\n"},
        {"new file", std::nullopt, [](QStringList) { return QStringLiteral("中\r\n"); },
         "\xe4\xb8\xad\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        if (c.before)
            Put(path, *c.before);
        const RewriteResult result =
            RewriteText(path, c.change(c.before ? LinesOf(*c.before) : QStringList()));
        EXPECT_TRUE(result.written) << result.error.toStdString();
        EXPECT_EQ(Bytes(path).toHex(' '), c.after.toHex(' '));
    }
}

// A changed line that cannot be written as it reads is refused, and the file stays.
TEST(TextRewrite, ALineThatCannotBeWrittenKeepsTheFile) {
    const QByteArray latin1 = "a\r\ncaf\xe9\r\n";
    const struct {
        const char* name;
        QByteArray before;
        QString text;
        int line;
    } cases[] = {
        // The U+FFFD stands for the byte E9: the line would come back with other bytes.
        {"a changed line holding an unreadable byte", latin1,
         QStringLiteral("a\r\ncaf") + kUnreadable + QStringLiteral("!\r\n"), 2},
        {"a lone surrogate", "ok\r\n", QStringLiteral("ok\r\nx") + QChar(0xD800), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.txt");
        Put(path, c.before);
        const RewriteResult result = RewriteText(path, c.text);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.unwritableLine, c.line);
        EXPECT_EQ(result.error,
                  QStringLiteral("line %1 cannot be written in the file's encoding").arg(c.line));
        EXPECT_EQ(Bytes(path), c.before);
    }
}
