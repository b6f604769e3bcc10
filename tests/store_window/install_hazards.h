#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

// What package installs meet in the field: hostile packages, stray folders, files that
// cannot be removed, and the disk space an install takes on the way.
namespace installtest {

// Packages made to fill the disk, each with a main.wf: "overlapping entries" (100 central
// entries on one local record of 10 MB of zeros: some 10 KB that would write 1 GB), and
// "claimed sizes" (four entries of an empty deflate stream that each claim 2,000,000,000
// bytes).
struct HostilePackage {
    const char* what;
    QByteArray bytes;
};
std::vector<HostilePackage> HostilePackages();

// The disk space the regular files below `root` take (their blocks, links not followed).
qint64 DiskUse(const QString& root);

// Watches the disk use below a folder from a thread of its own, from construction until
// peak() is read, and keeps the largest it saw.
class DiskUseMonitor {
public:
    explicit DiskUseMonitor(const QString& root);
    ~DiskUseMonitor();
    // Stops watching; the largest use seen.
    qint64 peak();

private:
    std::atomic<bool> stop_{false};
    std::atomic<qint64> peak_{0};
    std::thread thread_;
};

// A folder whose contents this process cannot remove, made at `path` inside `root` (the
// test's folder). For a user other than root: a read-only folder holding "kept.txt". For
// root, whom permissions do not stop: an empty file system mounted on it, since a mount
// point cannot be removed. Undone however it has moved below `root`: every mount below it
// is detached, every folder made writable again.
class UnremovableFolder {
public:
    UnremovableFolder(const QString& root, const QString& path);
    ~UnremovableFolder();
    UnremovableFolder(const UnremovableFolder&) = delete;
    UnremovableFolder& operator=(const UnremovableFolder&) = delete;

    // Why it could not be made; empty when it was.
    const QString& failure() const { return failure_; }
    // What codectest::Tree shows of it and its contents as `name`: the folder, and
    // "kept.txt" in it unless it is a mount point.
    std::map<QString, QByteArray> TreeAs(const QString& name) const;

private:
    QString root_;
    QString failure_;
    bool kept_ = false;
};

// The names in `folder` that begin with ".".
QStringList HiddenEntries(const QString& folder);

// What a user may keep under the names that installs once staged their work in
// (config/apps/.<name>.unpack): a folder ".<kept>.unpack" holding "mine.txt", and a link
// ".<linked>.unpack" to the folder "outside" of the program folder, which holds
// "precious.txt".
class StagingLookalikes {
public:
    StagingLookalikes(const QString& programFolder, const QString& kept, const QString& linked);
    // Both as they were, and nothing else hidden in config/apps.
    void ExpectUntouched() const;

private:
    QString apps_;
    QString outside_;
    QString kept_;
    QString linked_;
};

}  // namespace installtest
