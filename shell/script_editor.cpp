#include "shell/script_editor.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace shell {

namespace {

// The break before a block, kept with the block after the break rather than the one
// before it: a line split in two by a new break then still ends with its old break, and
// two lines joined by deleting the break between them still end with the break after them.
class LineBreak : public QTextBlockUserData {
public:
    explicit LineBreak(QString text) : text(std::move(text)) {}
    const QString text;
};

// The length of the block break that begins at `i` (0 for none): every character the text
// view takes as the end of a block (CR LF taken as one).
qsizetype BreakAt(const QString& text, qsizetype i) {
    switch (text[i].unicode()) {
        case u'\r':
            return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        case u'\n':
        case QChar::ParagraphSeparator:
        case 0xFDD0:  // the view's marks for the beginning and the end of a frame
        case 0xFDD1:
            return 1;
        default:
            return 0;
    }
}

// The line break that ends a script file's text; "" when its last line has none.
QString FileEnd(const QString& text) {
    if (text.endsWith(QStringLiteral("\r\n")))
        return QStringLiteral("\r\n");
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        return text.right(1);
    return {};
}

}  // namespace

ScriptEditor::ScriptEditor(QWidget* parent) : QPlainTextEdit(parent) {}

void ScriptEditor::SetScript(const QString& fileText) {
    fileEnd_ = FileEnd(fileText);
    const QString text = fileText.left(fileText.size() - fileEnd_.size());
    if (fileText.isEmpty())
        fileEnd_ = QStringLiteral("\r\n");
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = BreakAt(text, i);
        if (length == 0)
            continue;
        cursor.insertText(text.mid(start, i - start));
        cursor.insertBlock();
        cursor.block().setUserData(new LineBreak(text.mid(i, length)));
        i += length - 1;
        start = i + 1;
    }
    cursor.insertText(text.mid(start));
    cursor.endEditBlock();
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    moveCursor(QTextCursor::Start);
}

QString ScriptEditor::Script() const {
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            const auto* lineBreak = static_cast<const LineBreak*>(block.userData());
            text += lineBreak ? lineBreak->text : QStringLiteral("\r\n");
        }
        text += block.text();
    }
    return text;
}

QString ScriptEditor::FileText() const {
    return Script() + fileEnd_;
}

}  // namespace shell
