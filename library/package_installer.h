#pragma once

#include <QString>
#include <functional>

#include "library/package_unpack.h"

namespace library {

class Library;

// Installs workflow packages (ZIP archives) into the library, for both routes: a package
// dropped on the launcher's lists and a package the store downloads. It has no window: when
// a package's workflow exists already, it asks through the callback the windows set, and
// their answer comes back through Overwrite or InstallAs.
class PackageInstaller {
public:
    // How the user answered for the package that was waiting.
    enum class Answer {
        NotAsked,   // its workflow did not exist, nobody was asked
        Overwrite,  // install over the existing workflow
        OtherName,  // install under another name, free and fit for a folder
    };

    // A package asked for: the workflow it installs as, the package file where there is
    // one already (a dropped package; a store package is downloaded only once the answer is
    // known), and the step that installs it once it is known under which name and answer.
    struct Request {
        QString name;
        QString package;
        std::function<void(const QString& name, Answer answer)> install;
    };

    explicit PackageInstaller(Library& library);
    PackageInstaller(const PackageInstaller&) = delete;
    PackageInstaller& operator=(const PackageInstaller&) = delete;

    // The windows' question about an existing workflow; the answer comes back through
    // Overwrite or InstallAs.
    void SetAskExisting(std::function<void()> ask) { askExisting_ = std::move(ask); }

    // The package of `request` is installed at once when its workflow does not exist
    // (`exists` says whether it does), else it waits for the answer to the question.
    void Offer(Request request, bool exists);
    // The package that waits for the answer; it keeps its values after the answer, with the
    // name it was installed under.
    const Request& Waiting() const { return waiting_; }
    // The answers: over the existing workflow, or under `name`.
    void Overwrite();
    void InstallAs(const QString& name);

    // Unpacks the package file `package` as the workflow `name` (see UnpackPackage);
    // `report` is told whether it went in (the windows say so before the library lists
    // it); then an installed workflow becomes the first row of the library, which is saved.
    bool Install(const QString& package, const QString& name, ExistingFolder existing,
                 const std::function<void(bool installed)>& report);

private:
    Library& library_;
    std::function<void()> askExisting_;
    Request waiting_;
};

}  // namespace library
