#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

// JavaScript is evaluated by the helper program "tarnevik_javascript" of the program
// folder, in a process of its own: the evaluation can then be ended outright when it
// outlasts its time, whatever it is doing (the engine itself can only be interrupted
// between statements, not inside a long call of its own library), and tarnevik_one does
// not load the toolkit's script engine with its libraries at every start-up.
//
// Each request is the text to evaluate; each answer is one byte, kValueAnswer or
// kFailureAnswer, followed by the value of the text's last expression or the reason it
// failed. Texts travel as UTF-16, as they are held.
inline constexpr char kJavaScriptHelperFile[] = "tarnevik_javascript";
inline constexpr char kValueAnswer = 'v';
inline constexpr char kFailureAnswer = 'f';

inline QByteArray Utf16Bytes(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.constData()),
                      text.size() * qsizetype(sizeof(QChar)));
}

inline QString FromUtf16Bytes(const char* bytes, qsizetype size) {
    return QString(reinterpret_cast<const QChar*>(bytes), size / qsizetype(sizeof(QChar)));
}

}  // namespace engine
