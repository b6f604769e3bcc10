#include "engine/js/eval_javascript.h"

#include <QPluginLoader>

#include "engine/js/javascript_engine.h"
#include "engine/script_error.h"
#include "platform/program_folder.h"

namespace engine {
namespace {

std::chrono::milliseconds g_limit{30000};

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(kInvalidCall, QStringLiteral("EvalJavaScript"), reason);
}

// The engine plugin of the program folder, loaded on the first evaluation and kept.
JavaScriptEngine& LoadedEngine() {
    static JavaScriptEngine* loaded = nullptr;
    if (!loaded) {
        QPluginLoader loader(platform::ProgramFolder() + u'/' +
                             QLatin1String(kJavaScriptPluginFile));
        loaded = qobject_cast<JavaScriptEngine*>(loader.instance());
        if (!loaded)
            Fail(QStringLiteral("the JavaScript engine cannot be loaded: ") + loader.errorString());
    }
    return *loaded;
}

}  // namespace

QString EvalJavaScript(const QString& source, const QString& func, const QString& args) {
    if (source.size() + func.size() + args.size() > kMaxJavaScriptSource)
        Fail(QStringLiteral("the JavaScript text is longer than %1 characters")
                 .arg(kMaxJavaScriptSource));
    QString text = source + func + u'(' + QString(args).replace(u'\\', u'/') + QStringLiteral(");");
    text.remove(QStringLiteral("\r\n"));

    QString value, failure;
    if (!LoadedEngine().Evaluate(text, g_limit, &value, &failure))
        Fail(failure);
    return value;
}

void SetJavaScriptTimeLimit(std::chrono::milliseconds limit) {
    g_limit = limit;
}

}  // namespace engine
