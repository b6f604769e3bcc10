#pragma once

#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <vector>

#include "engine/host.h"
#include "engine/interpreter.h"
#include "engine/run_state.h"
#include "engine/variables.h"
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
    QStringList shown;
    int ends = 0;

    QString keywordText() override { return keyword; }
    QString promptInputText() override { return promptText; }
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
void Record(const QString& sub, const QString& args) {
    Calls().push_back({QString::fromUtf16(engine::DispatchTable()[Entry].word), sub, args});
}

// Resets the run state, installs the test host, and (for dispatch tests) replaces every
// handler of the table with a recorder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::DispatchTable();
        engine::SetHost(&host);
        engine::Run() = engine::RunState{};
        engine::CreateVarDictionary();
        engine::DropPausedRun();
        Calls().clear();
        platform::SetProgramFolderForTesting(temp.path());
    }
    void TearDown() override {
        engine::DispatchTable() = saved_;
        engine::SetHost(nullptr);
        platform::SetProgramFolderForTesting(QString());
    }

    void RecordAllHandlers() { RecordEntries(std::make_integer_sequence<int, 12>{}); }

    // Loads `lines` as the script of a run in the given mode and runs it from its start.
    // Returns true when the run ended the process (script mode).
    bool RunScript(const QStringList& lines, const QString& mode = engine::kLauncherMode) {
        engine::RunState& run = engine::Run();
        run.runinfo[1] = mode;
        run.runlist = lines;
        run.runrange[0] = 0;
        run.runrange[1] = static_cast<int>(lines.size()) - 1;
        try {
            engine::opendo(run.runrange[0], run.runrange[1]);
        } catch (const ProcessEnded&) {
            return true;
        }
        return false;
    }

    TestHost host;
    QTemporaryDir temp;

private:
    template <int... I>
    void RecordEntries(std::integer_sequence<int, I...>) {
        ((engine::DispatchTable()[I].handler = &Record<I>), ...);
    }

    std::array<engine::DispatchEntry, 12> saved_;
};

}  // namespace enginetest
