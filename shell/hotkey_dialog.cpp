#include "shell/hotkey_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "engine/arguments.h"
#include "shell/forms.h"
#include "shell/launcher_window.h"
#include "shell/set_hotkey.h"
#include "shell/settings_file.h"
#include "ui/centre.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drag_form.h"
#include "ui/pictures.h"
#include "ui/window_activation.h"

using ui::TwipsRect;

QString hotkey::hotkeytext;

namespace {

const QColor kDialogColour(64, 64, 64);

QPointer<hotkey>& LoadedDialog() {
    static QPointer<hotkey> dialog;
    return dialog;
}

// Option index: modifier flag and name.
struct Modifier {
    int flag;
    const char16_t* name;
};
constexpr Modifier kModifiers[3] = {{1, u"Alt"}, {2, u"Ctrl"}, {4, u"Shift"}};

QPushButton* HiddenButton(const QString& caption, QRect place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    return button;
}

}  // namespace

hotkey& hotkey::Instance() {
    if (!LoadedDialog())
        LoadedDialog() = new hotkey(TheLauncher());
    return *LoadedDialog();
}

hotkey* hotkey::Loaded() {
    return LoadedDialog();
}

void hotkey::Unload() {
    hotkey* dialog = LoadedDialog();
    if (!dialog)
        return;
    LoadedDialog() = nullptr;
    dialog->Hide();
    // The unload releases the hotkey now; the window goes once its own handler returned.
    sethotkey::UnhookHotkey();
    dialog->deleteLater();
}

// A dialog window: the window manager is told its owner only for dialogs, and keeps it in
// front of the launcher.
hotkey::hotkey(QWidget* owner) : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("hotkey"));
    setWindowIcon(ui::ProgramIcon());
    setFixedSize(ui::Twips(4215), ui::Twips(2880));
    ui::PaintWidget(this, kDialogColour, Qt::white);
    BuildControls();
    dragSurfaces_ = new DragSurfaces(this);
    dragSurfaces_->add(this, false);

    // Centred on the screen when loaded; afterwards it keeps the place it is dragged to.
    ui::CentreOnScreen(this);
    Form_Load();
}

hotkey::~hotkey() {
    // Form_Unload.
    sethotkey::UnhookHotkey();
    if (LoadedDialog() == this)
        LoadedDialog() = nullptr;
}

void hotkey::BuildControls() {
    Image1Picture = new ClickLabel(this);
    Image1Picture->setGeometry(TwipsRect(3885, 15, 300, 300));
    Image1Picture->setPixmap(ui::ClosePicture(Image1Picture->width()));
    connect(Image1Picture, &ClickLabel::clicked, this, &hotkey::Image1_Click);

    Picture1 = new QWidget(this);
    Picture1->setGeometry(TwipsRect(75, 330, 4065, 2475));
    ui::PaintWidget(Picture1, kDialogColour, Qt::white);

    Label2 = new QLabel(QStringLiteral("Hotkey settings"), Picture1);
    Label2->setGeometry(TwipsRect(120, 45, 3800, 330));
    Label2->setFont(ui::ConsolasFont(10.5, true));
    for (const int top : {420, 1965}) {
        auto* line = new QFrame(Picture1);
        line->setFrameShape(QFrame::HLine);
        line->setGeometry(TwipsRect(120, top, 3825, 30));
    }

    // Top to bottom: Alt, Shift, Control.
    const struct {
        int index;
        const char* caption;
        const char* tip;
        int top;
    } options[] = {{0, "Alt", "Subclass the ALT key", 555},
                   {2, "Shift", "Subclass the SHIFT key", 975},
                   {1, "Control", "Subclass the CONTROL key", 1395}};
    for (const auto& option : options) {
        QRadioButton* button = new QRadioButton(QString::fromLatin1(option.caption), Picture1);
        button->setGeometry(TwipsRect(240, option.top, 1320, 360));
        button->setToolTip(QString::fromLatin1(option.tip));
        optKey[option.index] = button;
        const int index = option.index;
        connect(button, &QRadioButton::clicked, this, [this, index] { optKey_Click(index); });
    }

    Label1 = new QLabel(QStringLiteral("+"), Picture1);
    Label1->setGeometry(TwipsRect(1620, 630, 450, 900));
    Label1->setFont(ui::ConsolasFont(26, true));
    Label1->setAlignment(Qt::AlignCenter);

    cboLetter = new QComboBox(Picture1);
    cboLetter->setEditable(true);
    cboLetter->setInsertPolicy(QComboBox::NoInsert);
    cboLetter->setGeometry(TwipsRect(2160, 930, 1500, 360));
    ui::PaintWidget(cboLetter, Qt::white, Qt::black);

    hotok = new QPushButton(QStringLiteral("OK"), Picture1);
    hotok->setGeometry(TwipsRect(1380, 2040, 1300, 360));
    connect(hotok, &QPushButton::clicked, this, &hotkey::hotok_Click);

    // Below the visible area: the keyboard alone reaches them.
    cmdMain[0] = HiddenButton(QStringLiteral("热键有效"), TwipsRect(120, 3000, 1200, 360), this);
    cmdMain[1] = HiddenButton(QStringLiteral("退出程序"), TwipsRect(1440, 3000, 1200, 360), this);
    Command1 = HiddenButton(QStringLiteral("启动"), TwipsRect(120, 3420, 1200, 360), this);
    Command2 = HiddenButton(QStringLiteral("退出"), TwipsRect(1440, 3420, 1200, 360), this);
    for (int i = 0; i < 2; ++i)
        connect(cmdMain[i], &QPushButton::clicked, this, [this, i] { cmdMain_Click(i); });
    connect(Command1, &QPushButton::clicked, this, &hotkey::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &hotkey::Command2_Click);

    // cmdMain(1) first in the tab order.
    QWidget* order[] = {cmdMain[1], optKey[0],  optKey[2], optKey[1], cboLetter,
                        hotok,      cmdMain[0], Command1,  Command2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void hotkey::Form_Load() {
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        cboLetter->addItem(QString(QChar(letter)));
    // No letter chosen until set.ini or the user gives one.
    cboLetter->setCurrentIndex(-1);
    cboLetter->clearEditText();
    optKey[1]->setChecked(true);
    optKey_Click(1);
}

void hotkey::optKey_Click(int index) {
    sethotkey::hotkeymod = kModifiers[index].flag;
    hotkeymodname = QString::fromUtf16(kModifiers[index].name);
}

void hotkey::SetNew(int mode) {
    Instance().ApplyText(mode);
}

void hotkey::ApplyText(int mode) {
    if (mode == 1)
        sethotkey::UnhookHotkey();
    QString modifier;
    QString key;
    try {
        modifier = engine::GetField(hotkeytext, QStringLiteral("+"), 0);
        key = engine::GetField(hotkeytext, QStringLiteral("+"), 1);
    } catch (const std::exception&) {
        // Without a second field the key part stays empty.
    }
    // Compared exactly; another text leaves the modifier as it was.
    for (const int index : {1, 0, 2}) {
        if (modifier == QStringView(kModifiers[index].name)) {
            optKey[index]->setChecked(true);
            optKey_Click(index);
            break;
        }
    }
    for (int i = 0; i < cboLetter->count(); ++i) {
        if (key == cboLetter->itemText(i)) {
            cboLetter->setCurrentIndex(i);
            break;
        }
    }
    if (mode == 1)
        sethotkey::HookHotkey(cboLetter->currentText());
}

void hotkey::UnhookHotkey() {
    sethotkey::UnhookHotkey();
}

QPixmap hotkey::Image1() {
    return Instance().Image1Picture->pixmap();
}

void hotkey::ShowModeless() {
    show();
    raise();
    activateWindow();
    cmdMain[1]->setFocus();
    ActivateWhenShown(this, cmdMain[1]);
}

void hotkey::showEvent(QShowEvent* event) {
    // Owned by the launcher: kept in front of it, and out of the taskbar.
    KeepWithOwner(this);
    QWidget::showEvent(event);
    cmdMain[1]->setFocus();
}

void hotkey::hotok_Click() {
    hotkeytext = hotkeymodname + u'+' + cboLetter->currentText();
    // Registered before it is saved.
    SetNew(1);
    Hide();
    WriteIni(QStringLiteral("hotkey"), QStringLiteral("hotkey"), hotkeytext);
}

void hotkey::Image1_Click() {
    Hide();
}

void hotkey::Hide() {
    HideOwnedWindow(this);
}

void hotkey::cmdMain_Click(int index) {
    if (index == 1) {
        Unload();
        return;
    }
    if (cmdMain[0]->text() != u"OK") {
        Form_Enabled(true);
        sethotkey::UnhookHotkey();
        cmdMain[0]->setText(QStringLiteral("OK"));
    } else {
        Form_Enabled(false);
        sethotkey::HookHotkey(cboLetter->currentText());
        cmdMain[0]->setText(QStringLiteral("NO"));
    }
}

void hotkey::Command1_Click() {
    sethotkey::HookHotkey(cboLetter->currentText());
}

void hotkey::Command2_Click() {
    sethotkey::UnhookHotkey();
}

void hotkey::Form_Enabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(optKey[0]), static_cast<QWidget*>(optKey[1]),
                             static_cast<QWidget*>(optKey[2]), static_cast<QWidget*>(cmdMain[1]),
                             static_cast<QWidget*>(cboLetter)}) {
        control->setEnabled(enabled);
    }
}
