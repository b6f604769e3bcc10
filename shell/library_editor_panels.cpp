// The library editor's two panels in the launcher window, and the mouse and drop events of
// the lists and the code editor.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "shell/library_editor.h"
#include "shell/list_box.h"
#include "shell/script_editor.h"
#include "ui/click_label.h"
#include "ui/design.h"
#include "ui/drop_filter.h"

namespace shell {

using ui::TwipsRect;

namespace {

// A square pixmap of side `size` filled transparent, the ground both pictures are painted on, so
// only their strokes show over the panel.
QPixmap Blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A floppy disk: the Save picture.
QPixmap SavePicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // m is an eighth of the side: with size 32, m is 4, the white body is the 24 by 24 square from
    // (4,4) with corner radius 2, the dark top label spans x 9.6 to 22.4 and y 4 to 12.96, and the
    // lower plate spans x 8 to 24 and y 17.6 to 27.2.
    const qreal m = size / 8.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), m / 2, m / 2);
    p.setBrush(QColor(64, 64, 64));
    p.drawRect(QRectF(size * 0.3, m, size * 0.4, size * 0.28));
    p.drawRect(QRectF(size * 0.25, size * 0.55, size * 0.5, size * 0.3));
    return pixmap;
}

// A tick: the OK picture.
QPixmap OkPicture(int size) {
    QPixmap pixmap = Blank(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen width and the three points are fractions of `size`, so the tick scales with the image it
    // is drawn for.
    p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(size * 0.2, size * 0.55), QPointF(size * 0.42, size * 0.75),
                              QPointF(size * 0.8, size * 0.28)}));
    return pixmap;
}

// Background of both panels; the same grey as the floppy's dark parts.
const QColor kPanelColour(64, 64, 64);

// A line edit named `role`, placed at `place` in `panel`, in the regular Consolas font and painted
// white and black through ui::PaintWidget.
QLineEdit* TextBox(const char* role, QWidget* panel, QRect place) {
    auto* box = new QLineEdit(panel);
    box->setObjectName(QLatin1String(role));
    box->setGeometry(place);
    box->setFont(ui::ConsolasFont(10.5, false));
    ui::PaintWidget(box, Qt::white, Qt::black);
    return box;
}

// The bold variant for fixed captions; it gets no object name.
QLabel* Caption(const QString& text, QWidget* panel, QRect place) {
    auto* label = new QLabel(text, panel);
    label->setGeometry(place);
    label->setFont(ui::ConsolasFont(10.5, true));
    return label;
}

// True when at least one URL is a local file; null data, no URLs or only remote URLs give false.
bool HoldsFiles(const QMimeData* data) {
    if (!data)
        return false;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

}  // namespace

LibraryEditor::LibraryEditor(QWidget& window, LauncherPanels& panels, library::Library& library,
                             ListBox* libraryList, ListBox* matchList, TrayLoader& tray,
                             platform::Desktop& desktop)
    : QObject(&window),
      launcher_(window),
      panels_(panels),
      library_(library),
      libraryList_(libraryList),
      matchList_(matchList),
      tray_(tray),
      desktop_(desktop) {
    // The panels are built first because the filter below also goes on the code editor's viewport,
    // which exists only after BuildPanels; mouse and drop events arrive at the viewports, not the
    // scroll areas.
    BuildPanels();
    for (QWidget* view :
         {libraryList_->viewport(), matchList_->viewport(), codeEditor_->viewport()})
        view->installEventFilter(this);
}

void LibraryEditor::BuildPanels() {
    QWidget* window = &launcher_;
    const auto Panel = [window](const char* role, int width, int height) {
        auto* panel = new QWidget(window);
        panel->setObjectName(QLatin1String(role));
        // Sizes are given in twips and turned into pixels by ui::Twips; every panel starts at the
        // window's top left.
        panel->setGeometry(0, 0, ui::Twips(width), ui::Twips(height));
        ui::PaintWidget(panel, kPanelColour, Qt::white);
        return panel;
    };
    const auto Image = [](const char* role, QWidget* panel, QRect place) {
        auto* image = new ui::ClickLabel(panel);
        image->setObjectName(QLatin1String(role));
        image->setGeometry(place);
        return image;
    };
    // The rename panel is made first, so the later edit panel stacks above it where the two
    // overlap.
    renamePanel_ = Panel("renamePanel", 6600, 2955);
    // Both close images end 60 twips from their panel's right edge: 6240 + 300 = 6540 of 6600, and
    // 11640 + 300 = 11940 of 12000.
    renameCloseImage_ = Image("renameCloseImage", renamePanel_, TwipsRect(6240, 15, 300, 300));
    editPanel_ = Panel("editPanel", 12000, 7350);
    editCloseImage_ = Image("editCloseImage", editPanel_, TwipsRect(11640, 15, 300, 300));

    Caption(QStringLiteral("Name:"), editPanel_, TwipsRect(120, 390, 900, 330));
    nameBox_ = TextBox("nameBox", editPanel_, TwipsRect(1050, 360, 10800, 375));
    Caption(QStringLiteral("Code:"), editPanel_, TwipsRect(120, 870, 900, 330));
    codeEditor_ = new ScriptEditor(editPanel_);
    codeEditor_->setObjectName(QStringLiteral("codeEditor"));
    codeEditor_->setGeometry(TwipsRect(120, 1200, 11760, 5460));
    codeEditor_->setFont(ui::ConsolasFont(10.5, false));
    // No wrapping and scroll bars always on: long script lines scroll sideways instead of
    // breaking.
    codeEditor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    codeEditor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    codeEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without accepting drops, no drag events reach the viewport filter.
    codeEditor_->setAcceptDrops(true);
    ui::PaintWidget(codeEditor_, Qt::white, Qt::black);
    saveImage_ = Image("saveImage", editPanel_, TwipsRect(11400, 6810, 480, 480));
    // The picture is drawn at the image's pixel width, read after setGeometry, so it fills the
    // image exactly.
    saveImage_->setPixmap(SavePicture(saveImage_->width()));
    saveImage_->setToolTip(QStringLiteral("Save"));

    oldNameBox_ = TextBox("oldNameBox", renamePanel_, TwipsRect(240, 420, 6120, 375));
    Caption(QStringLiteral("should be renamed"), renamePanel_, TwipsRect(240, 930, 6120, 330));
    newNameBox_ = TextBox("newNameBox", renamePanel_, TwipsRect(240, 1380, 6120, 375));
    renameOkImage_ = Image("renameOkImage", renamePanel_, TwipsRect(3000, 2040, 600, 600));
    renameOkImage_->setPixmap(OkPicture(renameOkImage_->width()));

    connect(saveImage_, &ui::ClickLabel::clicked, this, &LibraryEditor::Save);
    connect(renameOkImage_, &ui::ClickLabel::clicked, this, &LibraryEditor::ConfirmRename);
    connect(editCloseImage_, &ui::ClickLabel::clicked, this, &LibraryEditor::CloseEditPanel);
    connect(renameCloseImage_, &ui::ClickLabel::clicked, this, &LibraryEditor::CloseRenamePanel);
}

// Back to the top left and hidden, under the launcher panel, until ShowPanel brings one forward.
void LibraryEditor::PlacePanels() {
    for (QWidget* panel : {renamePanel_, editPanel_}) {
        panel->move(0, 0);
        panel->hide();
    }
}

void LibraryEditor::SetClosePicture(const QPixmap& picture) {
    renameCloseImage_->setPixmap(picture);
    editCloseImage_->setPixmap(picture);
}

// The lists' right-button releases and the match list's double click, and drops on the code
// editor, whose own drop handling (inserting text at the drop point) is replaced.
bool LibraryEditor::eventFilter(QObject* watched, QEvent* event) {
    // Every other watched object is a list viewport, so whatever is not the library list's
    // viewport is treated as the match list's.
    if (watched == codeEditor_->viewport())
        return CodeEditorEvent(event);
    ListBox* list = watched == libraryList_->viewport() ? libraryList_ : matchList_;
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        PopListMenu(list);
        return true;
    }
    // Only the match list edits on a left double click; the library list's double clicks pass on
    // unhandled.
    if (event->type() == QEvent::MouseButtonDblClick && list == matchList_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        EditMatch();
        return true;
    }
    return false;
}

bool LibraryEditor::CodeEditorEvent(QEvent* event) {
    // Drops holding local files go to AppendDroppedPaths, which appends their paths as lines at
    // the end of the text.
    return ui::FilterDrop(event, HoldsFiles,
                          [this](const QMimeData* data) { AppendDroppedPaths(data); });
}

}  // namespace shell
