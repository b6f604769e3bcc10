#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace engine {

// A failing step of a statement. The interpreter catches it per statement: the statement
// is abandoned and the run goes on with the next line, and the trace shows the reason.
// Handlers that skip failing steps catch it themselves.
class ScriptError : public std::exception {
public:
    // What a handler tells apart when it catches; every other failure is a Failure.
    enum class Kind {
        Failure,
        // An argument names a mode that the command does not know.
        UnknownMode,
    };

    explicit ScriptError(QString reason, Kind kind = Kind::Failure)
        : kind_(kind), reason_(std::move(reason)), what_(reason_.toUtf8()) {}

    Kind kind() const { return kind_; }
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    Kind kind_;
    QString reason_;
    QByteArray what_;
};

}  // namespace engine
