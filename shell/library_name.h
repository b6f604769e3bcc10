#pragma once

#include <QString>

class QWidget;

namespace shell {

// The messages for workflow names the library cannot take (see library/workflow_name.h).

// The message for a name that cannot name a workflow folder.
QString BadNameMessage();

// Shows the message for bad names (system modal, owned by the window of `owner`) and gives
// true when `name` is no library name; gives false, showing nothing, for a good one.
bool RefuseBadName(const QString& name, QWidget* owner);

// The check of the name boxes (the editor's and the package prompt's): true for the empty
// name (no message) and for a name holding, blanks at its ends aside, one of
// \ / : * ? " < | > (after the message for bad names, owned by the window of `owner`).
bool RefuseFolderCharacters(const QString& name, QWidget* owner);

}  // namespace shell
