// De-scrambling of the texts that `keyboard.ensend` pastes.

#include "engine/commands/keyboard.h"
#include "engine/numbers.h"
#include "engine/script_error.h"

namespace engine {

// Format notes: the first 30 characters are a header; only its 11th and 27th characters
// carry anything, the two digits of the key, and a header cut short simply lacks them.
// Every character after the header keeps its high byte and has its low byte XORed with
// the key, so texts outside Latin-1 survive.
QString DescrambleText(const QString& text) {
    QString keyText;
    if (text.size() > 10)
        keyText += text.at(10);
    if (text.size() > 26)
        keyText += text.at(26);
    const double key = RoundHalfEven(ToNumber(keyText));
    if (key < 0 || key > 255) {
        throw ScriptError(QStringLiteral("Overflow"));
    }
    const auto k = static_cast<char16_t>(key);
    QString plain;
    plain.reserve(qMax<qsizetype>(0, text.size() - 30));
    for (qsizetype i = 30; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        plain.append(QChar(static_cast<char16_t>((c & 0xFF00) | ((c & 0x00FF) ^ k))));
    }
    return plain;
}

}  // namespace engine
