#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace engine {

// Error codes carried by ScriptError, after the conversion and file failures they stand for.
enum ErrorCode : int {
    kInvalidCall = 5,
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kPathAccess = 75,
    kPathNotFound = 76,
};

// A failing step of a statement. The interpreter catches it per statement: the statement
// is abandoned and the run goes on with the next line. Handlers that skip failing steps
// catch it themselves.
class ScriptError : public std::exception {
public:
    ScriptError(int code, QString origin, QString reason)
        : code_(code),
          origin_(std::move(origin)),
          reason_(std::move(reason)),
          what_(reason_.toUtf8()) {}

    int code() const { return code_; }
    const QString& origin() const { return origin_; }
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    int code_;
    QString origin_;
    QString reason_;
    QByteArray what_;
};

}  // namespace engine
