// The lists' menu: how it opens on a list, and its items that read the library without
// changing it (Open the folder, Guide); with the code editor's file drop and the double
// click on a match.

#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

#include "engine/commands/mouse.h"
#include "library/library.h"
#include "platform/opener.h"
#include "platform/text_file.h"
#include "shell/dropped_file.h"
#include "shell/library_editor.h"
#include "shell/library_name.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "shell/tray_window.h"
#include "ui/message_box.h"

namespace shell {

namespace {

// A guide's address as a browser sends it: blanks at its ends dropped, blanks and letters
// beyond ASCII within it percent-encoded (a host in its ASCII form). Empty for a text that
// is no web address: one that merely begins with "http" could otherwise name a program or
// a file to start.
QString WebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
        url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

void LibraryEditor::PopListMenu(ListBox* list) {
    try {
        // The list takes the click as a user's: the row under the pointer is selected.
        engine::LeftClick(desktop_, 1);
    } catch (const std::exception&) {
    }
    launcher_.raise();
    launcher_.activateWindow();
    menuList_ = list == libraryList_ ? MenuList::Library : MenuList::Matches;
    if (TrayWindow* tray = tray_.Loaded())
        tray->PopupMenu(tray->ListMenu());
}

void LibraryEditor::OpenFolder() {
    const QString name = ChosenName();
    // With no row selected the library folder itself opens.
    if (!name.isEmpty() && shell::RefuseBadName(name, &launcher_))
        return;
    platform::OpenWithShell(library::WorkflowFolder(name) + u'/', QString());
}

void LibraryEditor::ShowGuide() {
    const QString name = ChosenName();
    if (!name.isEmpty() && shell::RefuseBadName(name, &launcher_))
        return;
    const auto lines = platform::ReadLines(library::ScriptPath(name));
    if (!lines || lines->isEmpty() || !lines->first().startsWith(u"//"))
        return;
    const QString rest = lines->first().mid(2);
    if (rest.startsWith(u"guide:http")) {
        const QString address = WebAddress(rest.mid(6));
        if (!address.isEmpty())
            platform::OpenWithShell(address, QString());
    } else if (rest.startsWith(u"guide:")) {
        ui::OwnedMessageBox guide(QMessageBox::NoIcon, ui::kProgramTitle, rest.mid(6),
                                  QMessageBox::Ok, &launcher_);
        guide.exec();
    } else {
        ui::ShowMessage(&launcher_, QStringLiteral("Guide does not exist"));
    }
}

void LibraryEditor::AppendDroppedPaths(const QMimeData* data) {
    if (!data)
        return;
    // At the end of the text, whatever the caret's place; the caret stays where it is.
    QTextCursor end(codeEditor_->document());
    end.movePosition(QTextCursor::End);
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        end.insertText(shell::ResolveShortcut(path) + u'\n');
    }
}

void LibraryEditor::EditMatch() {
    menuList_ = MenuList::Matches;
    OpenEdit();
}

}  // namespace shell
