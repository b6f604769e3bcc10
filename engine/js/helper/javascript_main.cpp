// tarnevik_javascript: evaluates JavaScript for tarnevik_one, one text per request, each on
// a fresh bare engine (engine/js/javascript_helper.h). It ends at the end of its input;
// tarnevik_one ends it outright when an evaluation outlasts its time.

#include <QCoreApplication>
#include <QJSEngine>
#include <cmath>

#include "engine/js/javascript_helper.h"
#include "platform/helper_message.h"

namespace {

QString NumberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");  // -0 included
    // Integral values as plain digits up to where the language itself switches to an
    // exponent; other values with 15 significant digits, so 0.1 + 0.2 reads 0.3.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 0);
    return QString::number(value, 'g', 15).toUpper();
}

// The value as the script host's values read; false for values that are no plain value.
bool ValueText(const QJSValue& value, QString* text) {
    if (value.isUndefined())
        *text = QString();
    else if (value.isString())
        *text = value.toString();
    else if (value.isBool())
        *text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (value.isNumber())
        *text = NumberText(value.toNumber());
    else
        return false;
    return true;
}

// The answer to one text on `engine`: its value, or why it failed.
QByteArray Evaluate(QJSEngine& engine, const QString& text) {
    QStringList thrownAt;
    const QJSValue result = engine.evaluate(text, QString(), 1, &thrownAt);
    QString value;
    // A thrown value comes back as the value itself (`throw 'x'` gives "x"); only the
    // stack trace of the exception tells it apart from a returned value.
    if (!thrownAt.isEmpty() || result.isError())
        return engine::kFailureAnswer + engine::Utf16Bytes(result.toString());
    if (!ValueText(result, &value)) {
        return engine::kFailureAnswer +
               engine::Utf16Bytes(
                   QStringLiteral("the result is no plain value: %1").arg(result.toString()));
    }
    return engine::kValueAnswer + engine::Utf16Bytes(value);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QByteArray request;
    while (platform::helper::ReadMessage(0, &request)) {
        const QString text = engine::FromUtf16Bytes(request.constData(), request.size());
        request = QByteArray();
        // A fresh engine with the language's own globals only: no host objects, no
        // extensions, nothing kept from an earlier evaluation. It is ended after the answer
        // has gone: its end costs about as much as a small evaluation.
        QJSEngine engine;
        if (!platform::helper::WriteMessage(1, Evaluate(engine, text)))
            return 1;
    }
    return 0;
}
