#pragma once

#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "engine/engine.h"
#include "platform/program_folder.h"

namespace enginetest {

// Thrown by the test host where the program would end: not a std::exception, so no
// statement handler swallows it.
struct ProcessEnded {
    int status;
};

// Stands in for the shell: records what the engine asks of its windows.
class TestHost : public engine::EngineHost {
public:
    QString keyword;
    QString promptText;
    QString dropped;
    QStringList shown;
    int ends = 0;

    QString keywordText() override { return keyword; }
    QString promptInputText() override { return promptText; }
    QString droppedFile() override { return dropped; }
    void showInputPrompt(const QString& title, const QString& name) override {
        shown << QStringLiteral("prompt %1|%2").arg(title, name);
    }
    void showTip(const QString& text) override { shown << QStringLiteral("tip ") + text; }
    [[noreturn]] void endProcess(int status) override {
        ++ends;
        throw ProcessEnded{status};
    }
};

// One statement that reached a handler: the word of its table entry, sub and args.
struct Call {
    QString word;
    QString sub;
    QString args;
    bool operator==(const Call&) const = default;
};

inline std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

template <int Entry>
void Record(engine::RunContext&, const QString& sub, const QString& args) {
    Calls().push_back({QString::fromUtf16(engine::StandardCommands()[Entry].word), sub, args});
}

// An engine of its own with the test host installed, a program folder in a temporary
// folder, and (for dispatch tests) a recorder in place of every handler.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.InstallHost(host);
        Calls().clear();
        platform::SetProgramFolderForTesting(temp.path());
    }
    void TearDown() override { platform::SetProgramFolderForTesting(QString()); }

    void RecordAllHandlers() { RecordEntries(std::make_integer_sequence<int, 12>{}); }

    // Starts a run of `lines` in the given mode, as a workflow of the given name.
    // Returns true when the run ended the process (script mode).
    bool RunScript(const QStringList& lines, engine::RunMode mode = engine::RunMode::Launcher,
                   const QString& workflow = QString()) {
        try {
            engine.Start({lines, QString(), mode, workflow});
        } catch (const ProcessEnded&) {
            return true;
        }
        return false;
    }

    TestHost host;
    engine::Engine engine;
    // The context that the engine's handlers get; handlers called directly get it too.
    engine::RunContext& run = engine.Context();
    QTemporaryDir temp;

private:
    template <int... I>
    void RecordEntries(std::integer_sequence<int, I...>) {
        ((engine.Commands()[I].handler = &Record<I>), ...);
    }
};

}  // namespace enginetest
