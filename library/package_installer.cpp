#include "library/package_installer.h"

#include "library/library.h"
#include "library/workflow_name.h"

namespace library {

PackageInstaller::PackageInstaller(Library& library) : library_(library) {}

void PackageInstaller::Offer(Request request, bool exists) {
    if (!exists) {
        request.install(request.name, Answer::NotAsked);
        return;
    }
    waiting_ = std::move(request);
    if (askExisting_)
        askExisting_();
}

void PackageInstaller::Overwrite() {
    if (waiting_.install)
        waiting_.install(waiting_.name, Answer::Overwrite);
}

void PackageInstaller::InstallAs(const QString& name) {
    if (!waiting_.install)
        return;
    waiting_.name = name;
    waiting_.install(name, Answer::OtherName);
}

// Only a package whose every entry unpacked and matched its CRC-32 is reported installed,
// listed and saved; any other leaves the library as it was, an existing workflow included
// (the package is unpacked beside it first).
bool PackageInstaller::Install(const QString& package, const QString& name, ExistingFolder existing,
                               const std::function<void(bool installed)>& report) {
    const bool installed =
        IsLibraryName(name) && UnpackPackage(package, WorkflowFolder(name), existing);
    if (report)
        report(installed);
    if (installed)
        library_.PutFirst(name);
    return installed;
}

}  // namespace library
