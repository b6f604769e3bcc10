#include "engine/arguments.h"
#include "engine/commands/commands.h"
#include "engine/filefunc.h"
#include "engine/net/http_get.h"
#include "engine/net/upload_file.h"
#include "engine/script_error.h"
#include "engine/trace.h"
#include "platform/opener.h"
#include "platform/program_folder.h"

namespace engine {
namespace {

// `net.get url,var`: the page, or "" for any failure and any status other than 200.
void NetGet(RunContext& run, const QString& args) {
    const QString url = OptionalArgument(run, args, 0);
    const QString var = OptionalArgument(run, args, 1);
    QString text;
    try {
        text = HttpGet(url, run.variables.takeValue(var));
    } catch (const ScriptError&) {
        text.clear();
    }
    run.variables.set(var, text);
}

// `net.upload url,file,field,type,var`: the response text into var when one is named.
void NetUpload(RunContext& run, const QString& args) {
    const QString url = OptionalArgument(run, args, 0);
    const QString file = OptionalArgument(run, args, 1);
    const QString field = OptionalArgument(run, args, 2);
    QString type = OptionalArgument(run, args, 3);
    const QString var = OptionalArgument(run, args, 4);
    if (type.isEmpty())
        type = QStringLiteral("application/upload");
    QString response;
    try {
        response = UploadFile(url, file, type, field);
    } catch (const ScriptError&) {
        response.clear();
    }
    if (!var.isEmpty())
        run.variables.set(var, response);
}

// `net.download url,folder,name,flag`: starts the outside download program with the one
// command-line text url@@@folder@@@name@@@flag and does not wait for it.
void NetDownload(RunContext& run, const QString& args) {
    QString url = OptionalArgument(run, args, 0);
    QString folder = OptionalArgument(run, args, 1);
    QString name = OptionalArgument(run, args, 2);
    const QString flag = OptionalArgument(run, args, 3);
    const QString program = platform::ProgramFolder();
    if (name.isEmpty())
        name = GetFileName(url);  // also turns "\" in url into "/"
    if (folder.isEmpty())
        folder = program + QStringLiteral("/config/module/download/tmp");
    const QString sep = QStringLiteral("@@@");
    platform::StartDetached(program + QStringLiteral("/config/module/download/download"),
                            {url + sep + folder + sep + name + sep + flag});
}

}  // namespace

void RunNetCommand(RunContext& run, const QString& sub, const QString& args) {
    const QString command = sub.toLower();
    if (command == u"get") {
        NetGet(run, args);
    } else if (command == u"upload") {
        NetUpload(run, args);
    } else if (command == u"download") {
        NetDownload(run, args);
    } else {
        TraceUnknownSubCommand(u"net", sub);
    }
}

}  // namespace engine
