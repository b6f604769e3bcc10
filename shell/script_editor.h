#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace shell {

// The library editor's code editor: a plain-text editor that gives back a script's text
// exactly as it was put in.
//
// The text view underneath keeps each line in a block of its own and forgets what ended
// it: CR LF, a lone LF, a lone CR and a paragraph separator all become one kind of block
// break, and the view's plain text turns a non-breaking space into a blank and a line
// separator into a line break. Here every block remembers the very break that ended it,
// and the text is read from the blocks as they hold it. A line break typed, pasted or
// dropped into the editor is CR LF, the line end of the system's text files.
class ScriptEditor : public QPlainTextEdit {
public:
    explicit ScriptEditor(QWidget* parent = nullptr);

    // Replaces the editor's text with the text of a script file, `fileText`: the editor
    // shows it without the line break that ends the file and keeps that break for
    // FileText. An empty text is a new script, whose file ends with CR LF. Nothing to undo
    // afterwards.
    void SetScript(const QString& fileText);
    // The editor's text with the line breaks it was given (CR LF for new ones).
    QString Script() const;
    // The text for the script file: Script() and the break that ended the file it was
    // given (CR LF, LF or CR; none for a file whose last line has none).
    QString FileText() const;

private:
    QString fileEnd_ = QStringLiteral("\r\n");
};

}  // namespace shell
