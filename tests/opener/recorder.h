#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace testopener {

// Recorder programs that stand in for programs which must not really start here (the
// browser, the download program, xdg-open through TARNEVIK_OPEN_RUNNER). Each start of a
// recorder leaves one record: the path it was started as, then its arguments.
class Recorder {
public:
    Recorder();
    ~Recorder();

    // Writes a recorder program at `path` (folders made as needed); returns `path`.
    QString install(const QString& path);
    // The next record to arrive (waiting up to 10 s), removed once read.
    std::optional<QStringList> next();
    // True when no record arrives within `ms` milliseconds.
    bool noneWithin(int ms);

private:
    QStringList takeRecord();
    QTemporaryDir records_;
};

}  // namespace testopener
