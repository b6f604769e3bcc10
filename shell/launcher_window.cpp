#include "shell/launcher_window.h"

#include "engine/text_file.h"

frmSet::frmSet(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("设置"));
}

void frmSet::listadd(const QString& file, QStringList& list) {
    if (const auto lines = engine::ReadLines(file)) list.append(*lines);
}

void frmSet::LoadLauncherMode() { show(); }
