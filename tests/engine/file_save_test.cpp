// What file.save writes through (SaveTextFile): the file a path names, never what the name
// itself is. Links are followed and stay, hard links stay joined, owners and modes stay,
// and what is no regular file is refused at once, in both modes.

#include <gtest/gtest.h>

#include "tests/engine/file_bytes.h"
#include "tests/support/qt_print.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/filefunc.h"
#include "engine/script_error.h"

using engine::SaveTextFile;
using engine::ScriptError;

using enginetest::Bytes;
using enginetest::Put;

namespace {

// What a name is, as lstat and readlink see it: the part a write must leave alone.
struct NameState {
    mode_t mode = 0;  // type and permission bits
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    QByteArray linkTarget;
    bool operator==(const NameState&) const = default;
};

void PrintTo(const NameState& s, std::ostream* os) {
    *os << "mode " << std::oct << s.mode << std::dec << " owner " << s.owner << ':' << s.group
        << " links " << s.links << " target \"" << s.linkTarget.constData() << '"';
}

NameState StateOf(const QString& path) {
    struct stat st {};
    NameState state;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state = {st.st_mode, st.st_uid, st.st_gid, st.st_nlink, {}};
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(QFile::encodeName(path).constData(), target, sizeof target);
        state.linkTarget = QByteArray(target, n < 0 ? 0 : int(n));
    }
    return state;
}

// Names the files the folder holds besides `expected`: a save leaves no file of its own.
QStringList Leftovers(const QString& folder, const QStringList& expected) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

struct TargetCase {
    const char* name;
    // Makes what the save goes to in `dir` and gives its path.
    std::function<QString(const QString& dir)> make;
    // A part of the reason the save is refused with; nullptr: it writes.
    const char* refusal;
    // The file that holds what was written (relative to the folder), and what it held
    // before: "" for none.
    const char* writtenFile;
    QByteArray before;
};

// Runs every case in both modes, each in a folder of its own: the name keeps what it was,
// the file written holds the old text and the new line as the mode says and keeps its own
// owner, mode and links, a refusal writes nothing, and nothing else is left in the folder.
void RunTargetCases(const std::vector<TargetCase>& cases) {
    for (const TargetCase& c : cases) {
        for (const QString& mode : {QString(), QStringLiteral("append")}) {
            SCOPED_TRACE(QStringLiteral("%1, mode \"%2\"")
                             .arg(QString::fromUtf8(c.name), mode)
                             .toStdString());
            QTemporaryDir dir;
            const QString path = c.make(dir.path());
            ASSERT_FALSE(path.isEmpty());
            const QStringList names = QDir(dir.path())
                                          .entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
            const NameState before = StateOf(path);
            const QString written =
                c.writtenFile ? dir.filePath(QString::fromUtf8(c.writtenFile)) : QString();
            const NameState writtenBefore = written.isEmpty() ? NameState() : StateOf(written);
            if (c.refusal) {
                try {
                    SaveTextFile(path, QStringLiteral("v"), mode);
                    ADD_FAILURE() << "written";
                } catch (const ScriptError& e) {
                    EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.refusal)))
                        << e.reason().toStdString();
                }
            } else {
                EXPECT_NO_THROW(SaveTextFile(path, QStringLiteral("v"), mode));
                const QByteArray expected = (mode.isEmpty() ? QByteArray() : c.before) + "v\r\n";
                EXPECT_EQ(Bytes(written), expected);
                // The file written keeps its owner, mode and links; a new one is a file.
                if (c.before.isEmpty())
                    EXPECT_TRUE(S_ISREG(StateOf(written).mode));
                else
                    EXPECT_EQ(StateOf(written), writtenBefore);
            }
            EXPECT_EQ(StateOf(path), before);
            QStringList kept = names;
            if (c.writtenFile && *c.writtenFile)
                kept << QString::fromUtf8(c.writtenFile).section(u'/', 0, 0);
            EXPECT_EQ(Leftovers(dir.path(), kept), QStringList());
        }
    }
}

QString Fifo(const QString& dir) {
    const QString path = dir + QStringLiteral("/fifo");
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

}  // namespace

TEST(FileSave, KeepsWhatTheNameIs) {
    int reader = -1;  // the reading end held open for "FIFO with a reader"
    std::vector<int> sockets;
    const std::vector<TargetCase> cases = {
        {"regular file",
         [](const QString& dir) {
             Put(dir + "/f.txt", "old\r\n");
             QFile::setPermissions(dir + "/f.txt", QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadGroup | QFile::ReadOther);
             return dir + "/f.txt";
         },
         nullptr, "f.txt", "old\r\n"},
        {"link to a file",
         [](const QString& dir) {
             Put(dir + "/target.txt", "old\r\n");
             QFile::link("target.txt", dir + "/link.txt");
             return dir + "/link.txt";
         },
         nullptr, "target.txt", "old\r\n"},
        {"link to a file in another folder",
         [](const QString& dir) {
             QDir(dir).mkpath("elsewhere");
             Put(dir + "/elsewhere/t.txt", "old\r\n");
             QFile::link(dir + "/elsewhere/t.txt", dir + "/link.txt");
             return dir + "/link.txt";
         },
         nullptr, "elsewhere/t.txt", "old\r\n"},
        {"link to a link to a missing file",
         [](const QString& dir) {
             QFile::link("second", dir + "/first");
             QFile::link("made.txt", dir + "/second");
             return dir + "/first";
         },
         nullptr, "made.txt", ""},
        {"hard link",
         [](const QString& dir) {
             Put(dir + "/one.txt", "old\r\n");
             link(QFile::encodeName(dir + "/one.txt").constData(),
                  QFile::encodeName(dir + "/two.txt").constData());
             return dir + "/two.txt";
         },
         nullptr, "one.txt", "old\r\n"},
        {"FIFO", Fifo, "no regular file", nullptr, {}},
        {"FIFO with a reader",
         [&reader](const QString& dir) {
             const QString path = Fifo(dir);
             reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
             return path;
         },
         "no regular file",
         nullptr,
         {}},
        {"link to a FIFO",
         [](const QString& dir) {
             Fifo(dir);
             QFile::link("fifo", dir + "/link");
             return dir + "/link";
         },
         "no regular file",
         nullptr,
         {}},
        {"socket",
         [&sockets](const QString& dir) {
             const QString path = dir + "/socket";
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockets.push_back(fd);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                          sizeof address.sun_path - 1);
             return bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                        ? path
                        : QString();
         },
         "no regular file",
         nullptr,
         {}},
        {"folder",
         [](const QString& dir) {
             QDir(dir).mkpath("sub");
             return dir + "/sub";
         },
         "a folder",
         nullptr,
         {}},
    };
    RunTargetCases(cases);
    // Nothing reached the reader of the FIFO.
    char byte = 0;
    EXPECT_LE(read(reader, &byte, 1), 0);
    ::close(reader);
    for (const int fd : sockets)
        ::close(fd);
}

// A device node and another user's file can only be made by the root user.
TEST(FileSave, KeepsDevicesAndOtherUsersFiles) {
    if (geteuid() != 0)
        GTEST_SKIP() << "device nodes and files of other users are made by the root user only";
    const std::vector<TargetCase> cases = {
        {"device node",
         [](const QString& dir) {
             // A node of the device that takes no byte, as /dev/full.
             const QString path = dir + "/full";
             return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0
                        ? path
                        : QString();
         },
         "no regular file",
         nullptr,
         {}},
        {"another user's file",
         [](const QString& dir) {
             const QString path = dir + "/theirs.txt";
             Put(path, "old\r\n");
             if (chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                 return QString();
             chmod(QFile::encodeName(path).constData(), 0640);
             return path;
         },
         nullptr, "theirs.txt", "old\r\n"},
        {"link to another user's file",
         [](const QString& dir) {
             Put(dir + "/theirs.txt", "old\r\n");
             if (chown(QFile::encodeName(dir + "/theirs.txt").constData(), 65534, 65534) != 0)
                 return QString();
             chmod(QFile::encodeName(dir + "/theirs.txt").constData(), 0604);
             QFile::link("theirs.txt", dir + "/link");
             return dir + "/link";
         },
         nullptr, "theirs.txt", "old\r\n"},
    };
    RunTargetCases(cases);
}
