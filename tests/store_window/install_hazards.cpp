/*
 * Builds the hostile test packages and the helpers that watch or obstruct an install: a disk-use
 * sampler on its own thread, a folder this process cannot empty, and user-owned lookalikes of
 * staging folders that are checked after an install. UnremovableFolder picks its route by
 * effective user id, a tmpfs mount for root or a read-only folder holding a file otherwise. Its
 * destructor undoes either by detaching the mounts below the test root, deepest first, and then
 * making the folders below it writable again. DiskUseMonitor samples from construction until
 * peak() or its destructor stops and joins the thread.
 */
#include "tests/store_window/install_hazards.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tests/codec/unzip_fixture.h"
#include "tests/codec/zip_builder.h"

namespace installtest {

namespace {

// Each hostile package starts with a main.wf script so it reads as a workflow package; the entries
// added after it carry the hostility.
codectest::ZipBuilder WithScript() {
    codectest::ZipBuilder b;
    b.AddStored("main.wf", "set.v \"hostile\"\r\n");
    return b;
}

// The mount points of this process below `folder`, deepest first.
QStringList MountsBelow(const QString& folder) {
    QStringList mounts;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    // If mountinfo cannot be read, the list is empty and the destructor only restores permissions.
    if (!info.open(QIODevice::ReadOnly))
        return mounts;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // Blanks and the like are written as octal escapes ("\040").
        const QByteArray& raw = fields[4];
        QByteArray point;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // An escape is a backslash plus three octal digits: "a\040b" yields 'a', char 32, 'b';
            // i += 3 and the loop's ++i consume all four bytes.
            if (raw[i] == '\\' && i + 3 < raw.size()) {
                point += static_cast<char>(raw.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += raw[i];
            }
        }
        const QString path = QFile::decodeName(point);
        // The appended '/' excludes `folder` itself and siblings such as "<folder>2".
        if (path.startsWith(folder + u'/'))
            mounts << path;
    }
    // A nested mount's path is always longer than its parent's, so sorting by length detaches
    // children before parents.
    std::sort(mounts.begin(), mounts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return mounts;
}

}  // namespace

std::vector<HostilePackage> HostilePackages() {
    codectest::ZipBuilder overlapping = WithScript();
    // 10 << 20 is 10,485,760 zero bytes.
    overlapping.AddDeflated("zeros.bin", QByteArray(10 << 20, '\0')).AddSharing(1, 99);
    codectest::ZipBuilder claiming = WithScript();
    for (int i = 0; i < 4; ++i) {
        codectest::ZipBuilderEntry claim;
        claim.name = "claim" + QByteArray::number(i) + ".bin";
        claim.method = 8;
        claim.data = QByteArray::fromHex("0300");  // a final fixed block, empty
        claim.uncompressedSize = 2000000000;
        claiming.Add(claim);
    }
    return {{"overlapping entries", overlapping.Build()}, {"claimed sizes", claiming.Build()}};
}

// Hidden and System are included so that dot-named staging folders and their contents count too.
qint64 DiskUse(const QString& root) {
    qint64 bytes = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat st;
        // lstat does not follow links; st_blocks counts 512-byte units of allocated space, so a
        // 1-byte file on a 4 KiB-block file system counts 4,096 bytes. A file removed between
        // listing and lstat is skipped.
        if (::lstat(QFile::encodeName(it.next()).constData(), &st) == 0 && S_ISREG(st.st_mode))
            bytes += static_cast<qint64>(st.st_blocks) * 512;
    }
    return bytes;
}

DiskUseMonitor::DiskUseMonitor(const QString& root)
    : thread_([this, root] {
          while (!stop_) {
              // Only this thread writes peak_, so the non-atomic read-then-store of the maximum
              // loses nothing.
              peak_ = std::max<qint64>(peak_, DiskUse(root));
              std::this_thread::yield();
          }
      }) {}

DiskUseMonitor::~DiskUseMonitor() {
    // Joining here keeps the thread from outliving stop_ and peak_.
    peak();
}

qint64 DiskUseMonitor::peak() {
    stop_ = true;
    // A second call finds the thread no longer joinable and returns the stored peak.
    if (thread_.joinable())
        thread_.join();
    return peak_;
}

UnremovableFolder::UnremovableFolder(const QString& root, const QString& path)
    : root_(QFileInfo(root).canonicalFilePath()) {
    QDir().mkpath(path);
    const QByteArray native = QFile::encodeName(path);
    // Permission bits do not stop root, so only a mount point keeps the folder; a failed mount
    // sets failure_ and the test skips.
    if (::geteuid() == 0) {
        if (::mount("tmpfs", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0755") != 0) {
            failure_ = QStringLiteral(
                           "root here cannot mount a file system (%1), and nothing "
                           "else keeps root from removing a file")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        // The fresh mount is empty, so kept_ stays false and TreeAs lists only the folder.
        return;
    }
    QFile kept(path + QStringLiteral("/kept.txt"));
    // The file must be written before chmod, since afterwards nothing can be created in the
    // folder.
    if (!kept.open(QIODevice::WriteOnly) || kept.write("kept") != 4) {
        failure_ = QStringLiteral("cannot write ") + kept.fileName();
        return;
    }
    kept.close();
    kept_ = true;
    ::chmod(native.constData(), 0555);
}

UnremovableFolder::~UnremovableFolder() {
    // MNT_DETACH unmounts even a busy mount point; it comes before chmod so that folders the
    // install moved anywhere below root_ become removable.
    for (const QString& mount : MountsBelow(root_))
        ::umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
    QDirIterator it(root_, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = it.next();
        // chmod follows links, so links are skipped to keep it from changing folders outside
        // root_.
        if (!it.fileInfo().isSymLink())
            ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
}

std::map<QString, QByteArray> UnremovableFolder::TreeAs(const QString& name) const {
    std::map<QString, QByteArray> tree = {{name, "<folder>"}};
    if (kept_)
        tree[name + QStringLiteral("/kept.txt")] = "kept";
    return tree;
}

QStringList HiddenEntries(const QString& folder) {
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(u'.'))
            hidden << name;
    }
    return hidden;
}

StagingLookalikes::StagingLookalikes(const QString& programFolder, const QString& kept,
                                     const QString& linked)
    : apps_(programFolder + QStringLiteral("/config/apps")),
      outside_(programFolder + QStringLiteral("/outside")),
      kept_(u'.' + kept + QStringLiteral(".unpack")),
      linked_(u'.' + linked + QStringLiteral(".unpack")) {
    // Writing the file also creates the folder ".<kept>.unpack" in config/apps.
    codectest::WriteBytes(apps_ + u'/' + kept_ + QStringLiteral("/mine.txt"), "the user's");
    codectest::WriteBytes(outside_ + QStringLiteral("/precious.txt"), "precious");
    // EXPECT rather than ASSERT so the constructor always finishes setting up the other lookalike.
    EXPECT_TRUE(QFile::link(outside_, apps_ + u'/' + linked_));
}

void StagingLookalikes::ExpectUntouched() const {
    const std::map<QString, QByteArray> mine = {{"mine.txt", "the user's"}};
    EXPECT_EQ(codectest::Tree(apps_ + u'/' + kept_), mine);
    EXPECT_EQ(QFileInfo(apps_ + u'/' + linked_).symLinkTarget(), outside_);
    const std::map<QString, QByteArray> precious = {{"precious.txt", "precious"}};
    EXPECT_EQ(codectest::Tree(outside_), precious);
    QStringList both = {kept_, linked_};
    both.sort();
    // Any extra hidden entry an install leaves in config/apps makes this comparison fail.
    EXPECT_EQ(HiddenEntries(apps_), both);
}

}  // namespace installtest
