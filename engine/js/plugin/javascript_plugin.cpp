// The JavaScript engine plugin: evaluations on the toolkit's script engine. It is the only
// part of tarnevik_one that links it, and it is loaded only when a script first evaluates
// JavaScript.

#include <QJSEngine>
#include <QObject>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/js/javascript_engine.h"

namespace {

// Interrupts the engine from a thread of its own when the evaluation outlasts the limit;
// the evaluation itself blocks the user-interface thread, so no timer there could fire.
class Watchdog {
public:
    Watchdog(QJSEngine& engine, std::chrono::milliseconds limit)
        : thread_([this, &engine, limit] {
              std::unique_lock lock(mutex_);
              if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
                  engine.setInterrupted(true);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    std::thread thread_;  // last: starts once the members above exist
};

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

class JavaScriptPlugin : public QObject, public engine::JavaScriptEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARNEVIK_JAVASCRIPT_ENGINE_IID)
    Q_INTERFACES(engine::JavaScriptEngine)

public:
    bool Evaluate(const QString& text, std::chrono::milliseconds limit, QString* value,
                  QString* failure) override {
        // A fresh engine with the language's own globals only: no host objects, no
        // extensions, nothing kept from an earlier evaluation.
        QJSEngine engine;
        QStringList thrownAt;
        QJSValue result;
        {
            Watchdog watchdog(engine, limit);
            result = engine.evaluate(text, QString(), 1, &thrownAt);
        }
        if (engine.isInterrupted()) {
            *failure = QStringLiteral("the evaluation ran too long");
            return false;
        }
        // A thrown value comes back as the value itself (`throw 'x'` gives "x"); only the
        // stack trace of the exception tells it apart from a returned value.
        if (!thrownAt.isEmpty() || result.isError()) {
            *failure = result.toString();
            return false;
        }
        if (!ValueText(result, value)) {
            *failure = QStringLiteral("the result is no plain value: %1").arg(result.toString());
            return false;
        }
        return true;
    }
};

}  // namespace

#include "javascript_plugin.moc"
