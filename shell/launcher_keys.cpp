// The launcher's filtering, its keys and the run road from a name to a run.

#include <QLineEdit>
#include <Qt>

#include "engine/engine.h"
#include "engine/filefunc.h"
#include "library/library.h"
#include "library/workflow_name.h"
#include "platform/text_file.h"
#include "shell/launcher_window.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"

namespace shell {

namespace {
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

// Every change of the keyword without a blank refills the match list with the rows of the
// library list that contain it (compared as 16-bit characters, case-sensitive). A keyword with a
// blank is a keyword and the text a script reads: it changes nothing here.
void LauncherWindow::FilterMatches() {
    const QString keyword = keywordBox_->text();
    if (keyword.contains(u' '))
        return;
    BringToFront(matchList_);
    matchList_->SetRows(Matches(keyword));
    matchKeyword_ = keyword;
    keywordBox_->setFocus();
    libraryList_->SetListIndex(libraryList_->ListCount() - 1);
}

QStringList LauncherWindow::Matches(const QString& keyword) const {
    QStringList matches;
    for (const QString& row : library_.Names()) {
        // The empty keyword is contained in every row but the empty one.
        if (!row.isEmpty() && row.contains(keyword))
            matches.append(row);
    }
    return matches;
}

// A match list left as it was would go on showing (and Enter in the keyword box would go
// on running) a name the library no longer holds, and never the one just added. Its
// selected row stays selected while the library still holds it.
void LauncherWindow::ShowChangedLibrary() {
    if (matchKeyword_) {
        const QString selected = matchList_->List(matchList_->ListIndex());
        const QStringList matches = Matches(*matchKeyword_);
        matchList_->SetRows(matches);
        if (!selected.isEmpty())
            matchList_->SetListIndex(static_cast<int>(matches.indexOf(selected)));
    }
    BringToFront(libraryList_);
}

void LauncherWindow::KeywordKeyDown(int key) {
    if (key == Qt::Key_Down) {
        ListBox* list = keywordBox_->text().isEmpty() ? libraryList_ : matchList_;
        BringToFront(list);
        list->SetListIndex(list->ListCount() > 0 ? 0 : -1);
        list->setFocus();
    } else if (IsEnter(key)) {
        // The first match runs while no match is selected; the match list need not
        // be in front.
        if (matchList_->ListCount() >= 1 && matchList_->ListIndex() == -1)
            RunWorkflow(matchList_->List(0));
    }
}

void LauncherWindow::ListKeyDown(ListBox* list, int key) {
    if (key == Qt::Key_Left) {
        FocusKeywordAtEnd();
        BringToFront(libraryList_);
        if (list == matchList_)
            keywordBox_->setFocus();
    } else if (IsEnter(key)) {
        RunWorkflow(list->List(list->ListIndex()));
    }
}

void LauncherWindow::RunWorkflow(const QString& name) {
    switch (engine_.CurrentPhase()) {
        case engine::RunPhase::Running:
            return;  // one run at a time: a start during a run is refused
        case engine::RunPhase::Paused:
            // The paused run is dropped as Esc would drop it (the engine drops it on the
            // start); its prompt goes.
            if (prompt_)
                prompt_->Unload();
            break;
        case engine::RunPhase::Idle:
            break;
    }
    engine::RunRequest request;
    request.mode = engine::RunMode::Launcher;
    request.workflowName = name;
    request.scriptPath = engine::WorkflowFolder(name) + QStringLiteral("/main.wf");
    // A row that is no plain folder name (empty, ".", "..", a path) loads nothing, so the
    // run never reads outside the library.
    if (library::IsLibraryName(name))
        request.lines.append(platform::ReadLines(request.scriptPath).value_or(QStringList()));
    engine_.Start(std::move(request));
}

}  // namespace shell
