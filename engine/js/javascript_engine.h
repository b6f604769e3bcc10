#pragma once

#include <QString>
#include <QtPlugin>
#include <chrono>

namespace engine {

// The JavaScript engine as the plugin "tarnevik_javascript.so" of the program folder
// supplies it. tarnevik_one does not link the toolkit's script engine (with the libraries
// it needs, it would be loaded and linked at every start-up): the plugin is loaded the
// first time a script evaluates JavaScript.
class JavaScriptEngine {
public:
    virtual ~JavaScriptEngine() = default;

    // Evaluates `text` on a fresh bare engine and returns true with `*value` set to the
    // value of its last expression as text; returns false with `*failure` set when the text
    // does not compile, a value is thrown, the value is no plain value or the evaluation
    // outlasts `limit`, after which it is interrupted.
    virtual bool Evaluate(const QString& text, std::chrono::milliseconds limit, QString* value,
                          QString* failure) = 0;
};

inline constexpr char kJavaScriptPluginFile[] = "tarnevik_javascript.so";

}  // namespace engine

#define TARNEVIK_JAVASCRIPT_ENGINE_IID "tarnevik.engine.JavaScriptEngine/1"
Q_DECLARE_INTERFACE(engine::JavaScriptEngine, TARNEVIK_JAVASCRIPT_ENGINE_IID)
