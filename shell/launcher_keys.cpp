// The launcher's filtering, its keys and the run road from a name to a run.

#include <QLineEdit>
#include <Qt>

#include "engine/filefunc.h"
#include "engine/interpreter.h"
#include "engine/run_state.h"
#include "shell/launcher_window.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/prompt_window.h"

namespace {
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

// Every change of the keyword without a blank refills List2 with the rows of List that
// contain it (compared as 16-bit characters, case-sensitive). A keyword with a blank is a
// keyword and the text a script reads: it changes nothing here.
void frmSet::Text8_Change() {
    const QString keyword = Text8->text();
    if (keyword.contains(u' '))
        return;
    BringToFront(List2);
    QStringList matches;
    for (const QString& row : List->Rows()) {
        // The empty keyword is contained in every row but the empty one.
        if (!row.isEmpty() && row.contains(keyword))
            matches.append(row);
    }
    List2->SetRows(matches);
    Text8->setFocus();
    List->SetListIndex(List->ListCount() - 1);
}

void frmSet::Text8_KeyDown(int key) {
    if (key == Qt::Key_Down) {
        ListBox* list = Text8->text().isEmpty() ? List : List2;
        BringToFront(list);
        list->SetListIndex(list->ListCount() > 0 ? 0 : -1);
        list->setFocus();
    } else if (IsEnter(key)) {
        // The first match runs while no match is selected; List2 need not be in front.
        if (List2->ListCount() >= 1 && List2->ListIndex() == -1)
            RunWorkflow(List2->List(0));
    }
}

void frmSet::List_KeyDown(ListBox* list, int key) {
    if (key == Qt::Key_Left) {
        FocusKeywordAtEnd();
        BringToFront(List);
        if (list == List2)
            Text8->setFocus();
    } else if (IsEnter(key)) {
        RunWorkflow(list->List(list->ListIndex()));
    }
}

void frmSet::RunWorkflow(const QString& name) {
    switch (engine::CurrentPhase()) {
        case engine::RunPhase::Running:
            return;  // one run at a time: a start during a run is refused
        case engine::RunPhase::Paused:
            // The paused run is dropped as Esc would drop it; its prompt goes.
            if (prompt_)
                prompt_->Unload();
            engine::DropPausedRun();
            break;
        case engine::RunPhase::Idle:
            break;
    }
    engine::RunState& run = engine::Run();
    run.curapp = name;
    const QString path = engine::WorkflowFolder(name) + QStringLiteral("/main.wf");
    run.runinfo[0] = path;
    run.runlist.clear();
    // A row that is no plain folder name (empty, ".", "..", a path) loads nothing, so the
    // run never reads outside the library.
    if (IsLibraryName(name))
        listadd(path, run.runlist);
    run.runrange[0] = 0;
    run.runrange[1] = static_cast<int>(run.runlist.size()) - 1;
    engine::opendo(run.runrange[0], run.runrange[1]);
}
