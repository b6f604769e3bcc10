/*
 * Builds one text from the script source, a call of the function and its argument, sends it as
 * UTF-16 to a helper process kept between calls, and waits up to g_limit for the answer. The
 * answer's first byte tells a value from a failure reason, and every failure, a timeout included,
 * is thrown as a ScriptError.
 */
#include "engine/js/eval_javascript.h"

#include "engine/js/javascript_helper.h"
#include "engine/script_error.h"
#include "platform/helper_process.h"
#include "platform/program_folder.h"

namespace engine {
namespace {

// 30 seconds; only SetJavaScriptTimeLimit changes it.
std::chrono::milliseconds g_limit{30000};

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(reason);
}

// The helper of the program folder, started on the first evaluation and kept; it is
// started afresh after an evaluation that had to be ended.
platform::HelperProcess& Helper() {
    static auto* helper = new platform::HelperProcess(platform::ProgramFolder() + u'/' +
                                                      QLatin1String(kJavaScriptHelperFile));
    return *helper;
}

}  // namespace

QString EvalJavaScript(const QString& source, const QString& func, const QString& args) {
    if (source.size() + func.size() + args.size() > kMaxJavaScriptSource)
        Fail(QStringLiteral("the JavaScript text is longer than %1 characters")
                 .arg(kMaxJavaScriptSource));
    // The argument text is copied before its backslashes become slashes, so args "C:\a" with func
    // "f" ends the text with f(C:/a);.
    QString text = source + func + u'(' + QString(args).replace(u'\\', u'/') + QStringLiteral(");");
    text.remove(QStringLiteral("\r\n"));

    QByteArray answer;
    QString failure;
    switch (Helper().Ask(Utf16Bytes(text), g_limit, &answer, &failure)) {
        case platform::HelperProcess::Outcome::Answered:
            break;
        case platform::HelperProcess::Outcome::TimedOut:
            Fail(QStringLiteral("the evaluation ran too long"));
        case platform::HelperProcess::Outcome::Failed:
            Fail(QStringLiteral("the JavaScript engine failed: ") + failure);
    }
    if (answer.isEmpty())
        Fail(QStringLiteral("the JavaScript engine gave no answer"));
    // The text after the marker byte is the value on success and the reason on failure.
    const QString said = FromUtf16Bytes(answer.constData() + 1, answer.size() - 1);
    if (answer.front() != kValueAnswer)
        Fail(said);
    return said;
}

void SetJavaScriptTimeLimit(std::chrono::milliseconds limit) {
    g_limit = limit;
}

}  // namespace engine
