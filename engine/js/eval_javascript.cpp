#include "engine/js/eval_javascript.h"

#include <QJSEngine>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/script_error.h"

namespace engine {
namespace {

std::chrono::milliseconds g_limit{30000};

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(kInvalidCall, QStringLiteral("EvalJavaScript"), reason);
}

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

QString ValueText(const QJSValue& value) {
    if (value.isUndefined())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.isNumber())
        return NumberText(value.toNumber());
    Fail(QStringLiteral("the result is no plain value: %1").arg(value.toString()));
}

}  // namespace

QString EvalJavaScript(const QString& source, const QString& func, const QString& args) {
    QString text = source + func + u'(' + QString(args).replace(u'\\', u'/') + QStringLiteral(");");
    text.remove(QStringLiteral("\r\n"));

    QJSEngine engine;
    QStringList thrownAt;
    QJSValue result;
    {
        Watchdog watchdog(engine, g_limit);
        result = engine.evaluate(text, QString(), 1, &thrownAt);
    }
    if (engine.isInterrupted())
        Fail(QStringLiteral("the evaluation ran too long"));
    // A thrown value comes back as the value itself (`throw 'x'` gives "x"); only the stack
    // trace of the exception tells it apart from a returned value.
    if (!thrownAt.isEmpty() || result.isError())
        Fail(result.toString());
    return ValueText(result);
}

void SetJavaScriptTimeLimit(std::chrono::milliseconds limit) {
    g_limit = limit;
}

}  // namespace engine
