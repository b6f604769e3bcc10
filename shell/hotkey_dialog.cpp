/*
 * Builds the frameless hotkey dialog, in which one of three radio options and a letter box are
 * written into the LauncherHotkey it edits. Each option holds its modifier's index into
 * kModifiers: ChooseModifier passes the flag on to the hotkey and keeps the name for Confirm,
 * which joins the name and the letter into the hotkey's text, registers it through ApplyText and
 * then writes it to set.ini. ApplyText also works the other way, setting the options and letter
 * box from the hotkey's text. Four buttons placed below the window's height hook, unhook or
 * unload, and only the keyboard reaches them. HotkeyDialogLoader makes the dialog on first use and
 * deletes it on unload.
 */
#include "shell/hotkey_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "engine/arguments.h"
#include "shell/launcher_hotkey.h"
#include "shell/settings_file.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"

namespace shell {

using ui::TwipsRect;

namespace {

// The dark grey used by both the dialog and its settings panel.
const QColor kDialogColour(64, 64, 64);

// Option index: modifier flag and name.
struct Modifier {
    int flag;
    const char16_t* name;
};
// Indexed as modifierOptions_ is: 0 Alt (flag 1), 1 Ctrl (flag 2), 2 Shift (flag 4); the names are
// what the hotkey text holds, so the "Control" option writes "Ctrl".
constexpr Modifier kModifiers[3] = {{1, u"Alt"}, {2, u"Ctrl"}, {4, u"Shift"}};

QPushButton* HiddenButton(const QString& caption, const char* role, QRect place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(role));
    button->setGeometry(place);
    return button;
}

}  // namespace

// A dialog window: the window manager is told its owner only for dialogs, and keeps it in
// front of the launcher.
HotkeyDialog::HotkeyDialog(QWidget& owner, LauncherHotkey& hotkey)
    : QWidget(&owner, Qt::Dialog | Qt::FramelessWindowHint), hotkey_(hotkey) {
    setWindowTitle(QStringLiteral("hotkey"));
    setWindowIcon(ui::ProgramIcon());
    // 4215 by 2880 twips; the hidden buttons start at a top of 3000, past this height.
    setFixedSize(ui::Twips(4215), ui::Twips(2880));
    ui::PaintWidget(this, kDialogColour, Qt::white);
    BuildControls();
    dragSurfaces_ = new ui::DragSurfaces(this);
    dragSurfaces_->add(this, false);

    // Centred on the screen when loaded; afterwards it keeps the place it is dragged to.
    ui::CentreOnScreen(this);
    // Runs after BuildControls, because it needs the letter box and the option buttons.
    FillLetters();
}

void HotkeyDialog::BuildControls() {
    closeImage_ = new ui::ClickLabel(this);
    closeImage_->setObjectName(QStringLiteral("hotkeyCloseImage"));
    // Top right: 3885 + 300 = 4185, inside the width of 4215.
    closeImage_->setGeometry(TwipsRect(3885, 15, 300, 300));
    closeImage_->setPixmap(ui::ClosePicture(closeImage_->width()));
    connect(closeImage_, &ui::ClickLabel::clicked, this, &HotkeyDialog::HideDialog);

    settingsPanel_ = new QWidget(this);
    settingsPanel_->setObjectName(QStringLiteral("settingsPanel"));
    settingsPanel_->setGeometry(TwipsRect(75, 330, 4065, 2475));
    ui::PaintWidget(settingsPanel_, kDialogColour, Qt::white);

    auto* heading = new QLabel(QStringLiteral("Hotkey settings"), settingsPanel_);
    heading->setObjectName(QStringLiteral("hotkeyHeading"));
    heading->setGeometry(TwipsRect(120, 45, 3800, 330));
    heading->setFont(ui::ConsolasFont(10.5, true));
    // Two rules: one under the heading, and one above the OK button.
    for (const int top : {420, 1965}) {
        auto* line = new QFrame(settingsPanel_);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(TwipsRect(120, top, 3825, 30));
    }

    // Top to bottom: Alt, Shift, Control.
    const struct {
        int index;
        const char* caption;
        const char* role;
        const char* tip;
        int top;
    } options[] = {{0, "Alt", "altOption", "Subclass the ALT key", 555},
                   {2, "Shift", "shiftOption", "Subclass the SHIFT key", 975},
                   {1, "Control", "controlOption", "Subclass the CONTROL key", 1395}};
    for (const auto& option : options) {
        QRadioButton* button =
            new QRadioButton(QString::fromLatin1(option.caption), settingsPanel_);
        button->setObjectName(QLatin1String(option.role));
        button->setGeometry(TwipsRect(240, option.top, 1320, 360));
        button->setToolTip(QString::fromLatin1(option.tip));
        // Stored by modifier index and not by screen order, so the Control option, third on
        // screen, sits at index 1.
        modifierOptions_[option.index] = button;
        const int index = option.index;
        connect(button, &QRadioButton::clicked, this, [this, index] { ChooseModifier(index); });
    }

    auto* plus = new QLabel(QStringLiteral("+"), settingsPanel_);
    plus->setObjectName(QStringLiteral("plusLabel"));
    plus->setGeometry(TwipsRect(1620, 630, 450, 900));
    plus->setFont(ui::ConsolasFont(26, true));
    plus->setAlignment(Qt::AlignCenter);

    letterBox_ = new QComboBox(settingsPanel_);
    letterBox_->setObjectName(QStringLiteral("letterBox"));
    // Editable, but typed text is never added as an item; Hook reads only the first character of
    // the current text.
    letterBox_->setEditable(true);
    letterBox_->setInsertPolicy(QComboBox::NoInsert);
    letterBox_->setGeometry(TwipsRect(2160, 930, 1500, 360));
    ui::PaintWidget(letterBox_, Qt::white, Qt::black);

    okButton_ = new QPushButton(QStringLiteral("OK"), settingsPanel_);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(TwipsRect(1380, 2040, 1300, 360));
    connect(okButton_, &QPushButton::clicked, this, &HotkeyDialog::Confirm);

    // Below the visible area: the keyboard alone reaches them.
    hookToggleButton_ = HiddenButton(QStringLiteral("热键有效"), "hookToggleButton",
                                     TwipsRect(120, 3000, 1200, 360), this);
    unloadButton_ = HiddenButton(QStringLiteral("退出程序"), "unloadButton",
                                 TwipsRect(1440, 3000, 1200, 360), this);
    hookButton_ =
        HiddenButton(QStringLiteral("启动"), "hookButton", TwipsRect(120, 3420, 1200, 360), this);
    unhookButton_ = HiddenButton(QStringLiteral("退出"), "unhookButton",
                                 TwipsRect(1440, 3420, 1200, 360), this);
    connect(hookToggleButton_, &QPushButton::clicked, this, &HotkeyDialog::ToggleHook);
    connect(unloadButton_, &QPushButton::clicked, this, [this] { emit unloadClicked(); });
    connect(hookButton_, &QPushButton::clicked, this,
            [this] { Key().Hook(letterBox_->currentText()); });
    connect(unhookButton_, &QPushButton::clicked, this, [this] { Key().Unhook(); });

    // The unload button first in the tab order.
    QWidget* order[] = {unloadButton_,       modifierOptions_[0], modifierOptions_[2],
                        modifierOptions_[1], letterBox_,          okButton_,
                        hookToggleButton_,   hookButton_,         unhookButton_};
    // Each pair links two neighbours, giving the order unload, Alt, Shift, Control, letter box,
    // OK, then the three other hidden buttons.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void HotkeyDialog::FillLetters() {
    // The 26 items A to Z; a letter's character code, such as 'Q' = 0x51, becomes the hotkey's key
    // when it is hooked.
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        letterBox_->addItem(QString(QChar(letter)));
    // No letter chosen until set.ini or the user gives one.
    letterBox_->setCurrentIndex(-1);
    // With the text cleared as well, Hook before any letter is chosen gets an empty text and keeps
    // the previous key.
    letterBox_->clearEditText();
    // setChecked does not emit clicked, so ChooseModifier is called directly to set flag 2 and the
    // name "Ctrl".
    modifierOptions_[1]->setChecked(true);
    ChooseModifier(1);
}

void HotkeyDialog::ChooseModifier(int index) {
    Key().SetModifiers(kModifiers[index].flag);
    modifierName_ = QString::fromUtf16(kModifiers[index].name);
}

void HotkeyDialog::ApplyText(bool registerAgain) {
    // The key is released while the controls change, and is registered again at the end with the
    // letter then shown.
    if (registerAgain)
        Key().Unhook();
    QString modifier;
    QString key;
    try {
        // Split at "+": "Ctrl+Q" gives "Ctrl" and "Q". The modifier is read first, so a throw on
        // the key field keeps the modifier already read.
        modifier = engine::GetField(Key().Text(), QStringLiteral("+"), 0);
        key = engine::GetField(Key().Text(), QStringLiteral("+"), 1);
    } catch (const std::exception&) {
        // Without a second field the key part stays empty.
    }
    // Compared exactly; another text leaves the modifier as it was.
    for (const int index : {1, 0, 2}) {
        if (modifier == QStringView(kModifiers[index].name)) {
            modifierOptions_[index]->setChecked(true);
            ChooseModifier(index);
            break;
        }
    }
    // Only an exact item matches: "q" or "F1" selects nothing and leaves the letter box as it was.
    for (int i = 0; i < letterBox_->count(); ++i) {
        if (key == letterBox_->itemText(i)) {
            letterBox_->setCurrentIndex(i);
            break;
        }
    }
    if (registerAgain)
        Key().Hook(letterBox_->currentText());
}

QPixmap HotkeyDialog::ClosePicture() const {
    return closeImage_->pixmap();
}

void HotkeyDialog::ShowModeless() {
    show();
    raise();
    activateWindow();
    // The focus is set now, and ActivateWhenShown is also given the unload button as its target.
    unloadButton_->setFocus();
    ui::ActivateWhenShown(this, unloadButton_);
}

void HotkeyDialog::showEvent(QShowEvent* event) {
    // Owned by the launcher: kept in front of it, and out of the taskbar.
    ui::KeepWithOwner(this);
    QWidget::showEvent(event);
    // Set after the base handler on every show, so a shown dialog starts on the unload button.
    unloadButton_->setFocus();
}

void HotkeyDialog::Confirm() {
    // For example Ctrl chosen with Q gives "Ctrl+Q"; with no letter it gives "Ctrl+".
    Key().SetText(modifierName_ + u'+' + letterBox_->currentText());
    // Registered before it is saved.
    ApplyText(true);
    HideDialog();
    // The saved text is the hotkey's text after ApplyText, under the "hotkey" section and key.
    WriteIni(QStringLiteral("hotkey"), QStringLiteral("hotkey"), Key().Text());
}

void HotkeyDialog::HideDialog() {
    ui::HideOwnedWindow(this);
}

HotkeyDialog& HotkeyDialogLoader::Dialog() {
    // dialog_ is a QPointer, so a dialog deleted with its owner reads as null here and is loaded
    // afresh.
    if (!dialog_) {
        dialog_ = new HotkeyDialog(owner_, hotkey_);
        // The dialog is the context, so this connection is dropped when the dialog is deleted.
        QObject::connect(dialog_, &HotkeyDialog::unloadClicked, dialog_, [this] { Unload(); });
    }
    return *dialog_;
}

void HotkeyDialogLoader::Unload() {
    HotkeyDialog* dialog = dialog_;
    if (!dialog)
        return;
    // Cleared first, so a Dialog() call from here on loads a new dialog and does not return the
    // one being unloaded.
    dialog_ = nullptr;
    dialog->HideDialog();
    hotkey_.Unhook();
    // Deferred: Unload runs inside the dialog's own unloadClicked emission, and the dialog must
    // outlive it.
    dialog->deleteLater();
}

void HotkeyDialog::ToggleHook() {
    // Any text other than "OK" counts as released: the first press switches the choices on,
    // unhooks and shows "OK"; the next switches them off, hooks and shows "NO", and so on.
    if (hookToggleButton_->text() != u"OK") {
        EnableChoices(true);
        Key().Unhook();
        hookToggleButton_->setText(QStringLiteral("OK"));
    } else {
        EnableChoices(false);
        Key().Hook(letterBox_->currentText());
        hookToggleButton_->setText(QStringLiteral("NO"));
    }
}

void HotkeyDialog::EnableChoices(bool enabled) {
    // The unload button is switched off with the choices, so while hooked the dialog cannot be
    // unloaded from it.
    for (QWidget* control :
         {static_cast<QWidget*>(modifierOptions_[0]), static_cast<QWidget*>(modifierOptions_[1]),
          static_cast<QWidget*>(modifierOptions_[2]), static_cast<QWidget*>(unloadButton_),
          static_cast<QWidget*>(letterBox_)}) {
        control->setEnabled(enabled);
    }
}

}  // namespace shell
