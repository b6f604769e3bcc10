// Puts its argument on the clipboard through `os.set_clipboard` and ends the process at
// once, as script mode does at the end of a run.
#include <QApplication>

#include "engine/commands/commands.h"
#include "engine/host.h"
#include "platform/process_exit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    engine::EngineHost host;
    engine::RunContext run(host);
    engine::RunOsCommand(run, QStringLiteral("set_clipboard"),
                         u'"' + QString::fromUtf8(argv[1]) + u'"');
    platform::EndProcessNow(0);
}
