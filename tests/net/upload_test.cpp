/*
 * Tests the multipart upload in two layers. The first layer covers the pure pieces: the body
 * layout, the escaping and placeholder order of the part header, the boundary shape and
 * Content-Type parameter parsing. The second runs net.upload against the shared loopback server,
 * which records the request headers, the body and the part it parsed, so each test can compare
 * them with what the engine builds. Each upload test writes its file into its own temporary folder
 * and reads the command's result from a script variable. The server's POST count shows whether a
 * request was sent at all.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "engine/commands/commands.h"
#include "engine/net/content_type.h"
#include "engine/net/upload_file.h"
#include "engine/variables.h"
#include "tests/net/loopback_test.h"
#include "tests/support/qt_print.h"

namespace {

using testnet::LoopbackTest;

TEST(UploadBody, ThreeByteFileGivesTheDocumentedBody) {
    // 27 dashes and 13 letters or digits make the 40 characters NewBoundary gives.
    const QString boundary = QString(27, u'-') + QStringLiteral("AbCdEfGh12345");
    const QByteArray body =
        engine::BuildMultipartBody("abc", boundary, QStringLiteral("C:\\t\\a.txt"),
                                   QStringLiteral("f"), QStringLiteral("text/plain"));
    // The boundary is plain ASCII, so its Latin-1 bytes are exactly the bytes written into the
    // body.
    const QByteArray b = boundary.toLatin1();
    const QByteArray expected = "--" + b + "\r\n" +
                                "Content-Disposition: form-data; name=\"f\"; "
                                "filename=\"C:\\t\\a.txt\"\r\n"
                                "Content-Type: text/plain\r\n\r\n"
                                "abc"
                                "\r\n--" +
                                b + "--\r\n";
    EXPECT_EQ(body, expected);
    // 188 = 44 for the opening delimiter line, 65 for the Content-Disposition line, 28 for
    // Content-Type with the blank line, 3 for abc, and 48 for the CRLF, closing delimiter and
    // final CRLF.
    EXPECT_EQ(body.size(), 188);
}

// Trace: the name a{file} takes the file p{ct} and becomes ap{ct}, then takes the type t{field}
// and becomes apt{field}; that {field} stays, since {field} was already replaced.
TEST(UploadBody, PlaceholdersAreReplacedInOrder) {
    // {field} first, then {file}, then {ct}, each on the text the one before produced.
    EXPECT_EQ(engine::PartHeader(QStringLiteral("a{file}"), QStringLiteral("p{ct}"),
                                 QStringLiteral("t{field}")),
              QStringLiteral("Content-Disposition: form-data; name=\"apt{field}\"; "
                             "filename=\"pt{field}\"\r\nContent-Type: t{field}\r\n\r\n"));
}

// Only the quote, CR and LF are written in percent form; the colon and space of X-Extra: 1 stay,
// as without the break they can no longer start a header line.
TEST(UploadBody, NoValueEndsItsLineOrTheHeaderEarly) {
    // A file name may hold a double quote or line breaks (file names come from outside): in
    // the names they are written as %22, %0D and %0A, in the content type the breaks too.
    EXPECT_EQ(engine::PartHeader(QStringLiteral("a\"b"), QStringLiteral("x\r\n\r\n\"y\".txt"),
                                 QStringLiteral("text/plain\r\nX-Extra: 1")),
              QStringLiteral("Content-Disposition: form-data; name=\"a%22b\"; "
                             "filename=\"x%0D%0A%0D%0A%22y%22.txt\"\r\n"
                             "Content-Type: text/plain%0D%0AX-Extra: 1\r\n\r\n"));
    // A quoted parameter keeps its quotes in the Content-Type line, not where a placeholder
    // brings it into a name.
    EXPECT_EQ(engine::PartHeader(QStringLiteral("n{ct}"), QStringLiteral("f"),
                                 QStringLiteral("text/plain; charset=\"utf-8\"")),
              QStringLiteral("Content-Disposition: form-data; "
                             "name=\"ntext/plain; charset=%22utf-8%22\"; filename=\"f\"\r\n"
                             "Content-Type: text/plain; charset=\"utf-8\"\r\n\r\n"));
}

TEST(UploadBody, BoundaryIsFortyCharactersDrawnAnew) {
    // The anchors make a longer or shorter string fail, not only one with a wrong character.
    const QRegularExpression shape(QStringLiteral("^-{27}[0-9A-Za-z]{13}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString boundary = engine::NewBoundary();
        EXPECT_TRUE(shape.match(boundary).hasMatch()) << boundary.toStdString();
        seen.insert(boundary);
    }
    // More than 190 distinct values in 200 draws allows a few repeats without demanding that all
    // 200 differ.
    EXPECT_GT(seen.size(), 190);
}

TEST(ContentType, ParametersAnywhereInTheList) {
    const struct {
        const char* header;
        const char* charset;  // nullptr: no charset parameter
    } cases[] = {
        {"text/plain; charset=gb2312", "gb2312"},  // the last parameter
        {"text/plain; charset=gb2312; x=1", "gb2312"},
        {"text/plain;charset=UTF-8", "UTF-8"},
        {"text/plain ; CharSet = \"ISO-8859-1\" ", "ISO-8859-1"},
        {"text/plain; x-charset=utf-8; charset=gb2312", "gb2312"},       // not a longer name
        {"text/plain; name=\"a;charset=utf-8\"; charset=big5", "big5"},  // ";" inside quotes
        {"text/plain; name=\"a\\\"b\"; charset=big5", "big5"},           // an escaped quote
        {"text/plain; charset=\"\"", ""},
        {"text/plain; charset", nullptr},
        {"text/plain", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The result is empty when the parameter is absent or has no '=', and an empty string for
        // charset="", so a missing value and an empty one stay apart.
        const auto charset = engine::ContentTypeParameter(c.header, "charset");
        if (c.charset) {
            ASSERT_TRUE(charset) << c.header;
            EXPECT_EQ(*charset, c.charset) << c.header;
        } else {
            EXPECT_FALSE(charset) << c.header;
        }
    }
}

// Uploads go through the shared run context; the server keeps only what the last POST sent, and
// RecordedBoundary and the tests read it back.
class NetUpload : public LoopbackTest {
protected:
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes when it goes out of scope, after its name is taken, so the bytes are on
        // disk before Upload reads the file.
        return file.fileName();
    }

    // `net.upload "<url>","<file>","<field>","<type>","<var>"`.
    static void Upload(const QString& path, const QString& file, const QString& field,
                       const QString& type, const QString& var) {
        // Each field is quoted and joined with "," so an empty type or variable name is passed as
        // "", which the command takes as not given.
        const QStringList fields{server_->url(path), file, field, type, var};
        engine::RunNetCommand(run, QStringLiteral("upload"),
                              u'"' + fields.join(QStringLiteral("\",\"")) + u'"');
    }

    // The boundary named in the recorded request's Content-Type header.
    static QString RecordedBoundary() {
        // (?mi) lets ^ and $ match at each header line and ignores case; \S+ stops at the line's
        // CR, so the boundary holds no line break.
        const QRegularExpression header(
            QStringLiteral("(?mi)^Content-Type: multipart/form-data; boundary=(\\S+)\\s*$"));
        return header.match(QString::fromUtf8(server_->recorded(QStringLiteral("request.headers"))))
            .captured(1);
    }

    QTemporaryDir dir_;
};

TEST_F(NetUpload, SendsExactlyTheBodyItBuilds) {
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    // Written with "\": the file is found through "/", and sent under the name as written.
    QString written = path;
    written.replace(u'/', u'\\');
    Upload(QStringLiteral("/upload"), written, QStringLiteral("f"), QStringLiteral("text/plain"),
           QStringLiteral("r"));

    const QString boundary = RecordedBoundary();
    // A size other than 40 means the header was not found or was read wrongly, and the comparison
    // below would be meaningless.
    ASSERT_EQ(boundary.size(), 40);
    // The body is rebuilt from the recorded boundary and the name as written, so any byte the
    // command adds or changes shows as a mismatch.
    const QByteArray expected = engine::BuildMultipartBody(
        "abc", boundary, written, QStringLiteral("f"), QStringLiteral("text/plain"));
    EXPECT_EQ(server_->recorded(QStringLiteral("request.body")), expected);
    // The variable holds the server's reply, which names the byte count it received, so both sides
    // agree on the length.
    EXPECT_EQ(run.variables.value(QStringLiteral("r")),
              QStringLiteral("received %1 bytes").arg(expected.size()));
}

TEST_F(NetUpload, BinaryFileSurvivesAMultipartParser) {
    // Every byte value, and lines that look like delimiters, in a body large enough that
    // libcurl would otherwise ask for "100 Continue".
    QByteArray bytes;
    // 5000 rounds of all 256 byte values plus the delimiter-like lines give well over a megabyte.
    for (int round = 0; round < 5000; ++round) {
        for (int v = 0; v < 256; ++v)
            bytes.append(char(v));
        bytes.append("\r\n--\r\n-----------------------------\r\n--");
    }
    const QString path = writeFile(QStringLiteral("every byte.bin"), bytes);
    Upload(QStringLiteral("/upload"), path, QStringLiteral("upfile"),
           QStringLiteral("application/octet-stream"), QStringLiteral("r"));

    EXPECT_EQ(server_->recorded(QStringLiteral("part.payload")), bytes);
    EXPECT_EQ(server_->recorded(QStringLiteral("part.name")), "upfile");
    // The parsed filename equals the path in UTF-8, so a space in the name goes out as written.
    EXPECT_EQ(server_->recorded(QStringLiteral("part.filename")), path.toUtf8());
    EXPECT_EQ(server_->recorded(QStringLiteral("part.type")), "application/octet-stream");
    const QByteArray headers = server_->recorded(QStringLiteral("request.headers")).toLower();
    // The headers are lowered so an Expect header in any case is caught; its absence shows the
    // body went out without waiting for 100 Continue.
    EXPECT_FALSE(headers.contains("expect:")) << headers.constData();
    EXPECT_FALSE(run.variables.value(QStringLiteral("r")).isEmpty());
}

TEST_F(NetUpload, MissingFileSendsNothing) {
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    Upload(QStringLiteral("/upload"), path, QStringLiteral("f"), QString(), QStringLiteral("r"));
    ASSERT_FALSE(run.variables.value(QStringLiteral("r")).isEmpty());
    // A first upload shows the server answers; the count taken after it lets the failing uploads
    // be checked for sending nothing.
    const int before = server_->posts();

    Upload(QStringLiteral("/upload"), dir_.filePath(QStringLiteral("missing.txt")),
           QStringLiteral("f"), QString(), QStringLiteral("r"));
    EXPECT_TRUE(run.variables.contains(QStringLiteral("r")));
    // A missing file still writes r, as empty text, instead of leaving the earlier reply in place.
    EXPECT_EQ(run.variables.value(QStringLiteral("r")), QString());
    Upload(QStringLiteral("/upload"), dir_.path(), QStringLiteral("f"), QString(),
           QStringLiteral("r"));  // a folder is no file
    // Neither the missing file nor the folder reached the server.
    EXPECT_EQ(server_->posts(), before);
}

// The response is read in the charset its Content-Type names, wherever the parameter
// stands; without one (or with one no converter knows) it is UTF-8.
TEST_F(NetUpload, ResponseTextFollowsTheCharsetParameter) {
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    const QByteArray gb = "\xd6\xd0\xce\xc4";  // "中文" in GB2312
    // The same two letters in UTF-8, used where the answer is read as UTF-8 by default.
    const QByteArray utf8 = "\xe4\xb8\xad\xe6\x96\x87";
    const struct {
        const char* type;
        QByteArray body;
        const char* text;
    } cases[] = {
        {"text/plain; charset=gb2312", gb, "中文"},
        {"text/plain; charset=gb2312; x=1", gb, "中文"},
        {"text/plain; charset=\"GB2312\"", gb, "中文"},
        {"text/plain; x-charset=utf-8; charset=gb2312", gb, "中文"},
        {"text/plain; charset=ISO-8859-1", "caf\xe9", "café"},
        {"text/plain; charset=utf-8", utf8, "中文"},
        {"text/plain", utf8, "中文"},
        {"text/plain; charset=no-such-charset", utf8, "中文"},
    };
    for (const auto& c : cases) {
        // The type is percent-encoded and the body sent as hex, so the server answers with exactly
        // these header and body bytes.
        const QString url = QStringLiteral("/typed?type=%1&body=%2")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(c.type)),
                                     QString::fromLatin1(c.body.toHex()));
        // Cleared each round so nothing from the previous case is left in r.
        run.variables.clear();
        Upload(url, path, QStringLiteral("f"), QStringLiteral("text/plain"), QStringLiteral("r"));
        EXPECT_EQ(run.variables.value(QStringLiteral("r")), QString::fromUtf8(c.text)) << c.type;
    }
}

TEST_F(NetUpload, ResponseOfAnyStatusAndDefaults) {
    const QString path = writeFile(QStringLiteral("a.txt"), "abc");
    Upload(QStringLiteral("/upload500"), path, QStringLiteral("f"), QString(), QStringLiteral("r"));
    // A 500 answer still stores its body, decoded, rather than empty text.
    EXPECT_EQ(run.variables.value(QStringLiteral("r")), QStringLiteral("上传失败 page"));
    // An empty content type is sent as application/upload.
    EXPECT_EQ(server_->recorded(QStringLiteral("part.type")), "application/upload");

    // No variable: the upload is sent and nothing is stored.
    run.variables.clear();
    const int before = server_->posts();
    Upload(QStringLiteral("/upload"), path, QStringLiteral("f"), QString(), QString());
    // With no variable named, the request is still made, as the count rising by one shows.
    EXPECT_EQ(server_->posts(), before + 1);
    EXPECT_EQ(run.variables.size(), 0);

    // A refused connection gives "".
    engine::RunNetCommand(run, QStringLiteral("upload"),
                          QStringLiteral("\"http://127.0.0.1:%1/u\",\"%2\",\"f\",\"\",\"r\"")
                              .arg(testnet::ClosedPort())
                              .arg(path));
    // The refused connection still creates r, holding empty text.
    EXPECT_TRUE(run.variables.contains(QStringLiteral("r")));
    EXPECT_EQ(run.variables.value(QStringLiteral("r")), QString());
}

}  // namespace
