// Filtering the library on a keystroke: from the key press in the keyword box to the match
// list filled and laid out, against the plain QString::contains loop over the same rows that
// the filtering cannot do without. Rows are workflow names of mixed ASCII and CJK text;
// the keystroke turns an empty keyword into "7", which about four rows in ten contain.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_report.h"
#include "engine/engine.h"
#include "library/library.h"
#include "library/package_installer.h"
#include "platform/file_write.h"
#include "platform/program_folder.h"
#include "shell/launcher_window.h"
#include "shell/list_box.h"

namespace {

QStringList MakeRows(int count) {
    static const char16_t* words[] = {u"report", u"备份", u"mail", u"截图", u"build", u"整理文件"};
    QRandomGenerator random(42);
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows << QStringLiteral("%1-%2")
                    .arg(QString::fromUtf16(words[random.bounded(6)]))
                    .arg(random.bounded(100000), 5, 10, QChar(u'0'));
    }
    return rows;
}

void Key(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Milliseconds from the keystroke until the match list is filled, laid out and painted.
double Keystroke(QLineEdit* keywordBox) {
    Key(keywordBox, Qt::Key_Backspace, QString());  // back to the empty keyword
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    Key(keywordBox, Qt::Key_7, QStringLiteral("7"));
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

double ContainsLoop(const QStringList& rows, QStringList& out) {
    QElapsedTimer timer;
    timer.start();
    out.clear();
    const QString keyword = QStringLiteral("7");
    for (const QString& row : rows) {
        if (row.contains(keyword))
            out.append(row);
    }
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    platform::SetProgramFolderForTesting(folder.path());
    engine::Engine engine;
    library::Library library;
    library::PackageInstaller installer(library);
    shell::LauncherWindow launcher(engine, library, installer);
    launcher.show();
    auto* keywordBox = launcher.findChild<QLineEdit*>(QStringLiteral("keywordBox"));
    keywordBox->setFocus();

    const struct {
        const char* name;
        int rows;
    } cases[] = {{"filter-1k", 1000}, {"filter-10k", 10000}, {"filter-100k", 100000}};
    for (const auto& c : cases) {
        const QStringList rows = MakeRows(c.rows);
        // The library as the launcher reads it: its order file.
        QByteArray order;
        for (const QString& row : rows)
            order += row.toUtf8() + "\r\n";
        QDir().mkpath(folder.path() + QStringLiteral("/config/load"));
        platform::WriteFileBytes(folder.path() + QStringLiteral("/config/load/config.txt"), order,
                                 platform::WriteMode::Overwrite);
        library.Load();
        keywordBox->setText(QStringLiteral("x"));
        std::vector<double> ours, ref;
        QStringList matches;
        for (int i = 0; i < 15; ++i) {
            ours.push_back(Keystroke(keywordBox));
            ref.push_back(ContainsLoop(rows, matches));
        }
        if (launcher.MatchList()->Rows() != matches) {
            std::fprintf(stderr, "%s: the match list differs from the reference\n", c.name);
            return 1;
        }
        bench::ReportMs(c.name, bench::Median(ours), bench::Median(ref), 3);
    }
    return 0;
}
