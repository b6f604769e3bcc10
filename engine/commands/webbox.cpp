#include "engine/arguments.h"
#include "engine/commands/browser_program.h"
#include "engine/commands/commands.h"
#include "engine/trace.h"
#include "platform/browser_command_line.h"

namespace engine {

// `webbox.url a0,a1` and `webbox.html a0,a1` start the browser program with
// "_tarnevik_url_|||a0|||a1" or "_tarnevik_html_|||a0|||a1". A field that cannot be read
// fails the statement.
void RunWebboxCommand(RunContext& run, const QString& sub, const QString& args) {
    const QString command = sub.toLower();
    QString marker;
    if (command == u"url") {
        marker = browsercmd::kUrlMarker;
    } else if (command == u"html") {
        marker = browsercmd::kHtmlMarker;
    } else {
        TraceUnknownSubCommand(u"webbox", sub);
        return;
    }
    const QString a0 = GetArgument(run, args, QStringLiteral(","), 0, 1);
    const QString a1 = GetArgument(run, args, QStringLiteral(","), 1, 1);
    StartBrowserProgram(marker + a0 + browsercmd::kField + a1);
}

}  // namespace engine
