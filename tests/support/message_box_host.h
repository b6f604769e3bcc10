#pragma once

#include "engine/host.h"
#include "ui/message_box.h"

namespace testsupport {

// An engine host that shows the engine's message boxes with the window kit's box, as
// tarnevik_one's own host does, so that tests see and close the real boxes.
class MessageBoxHost : public engine::EngineHost {
public:
    void showMessage(const QString& text, const QString& title, MessageIcon icon) override {
        ui::ShowSystemModalMessage(
            text, title.isEmpty() ? ui::kProgramTitle : title,
            icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon);
    }
};

}  // namespace testsupport
