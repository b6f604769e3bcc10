#include "tests/desktop/desktop_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include "engine/engine.h"
#include "platform/x11_desktop.h"

namespace desktoptest {

QString TestProgram(const QString& name) {
    return QStringLiteral(TARNEVIK_TEST_PROGRAM_DIR) + u'/' + name;
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// Handles events until `done` holds or the time is up.
static bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

Peer::~Peer() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

bool Peer::start(const QString& program, const QStringList& arguments, const QByteArray& input,
                 bool closeInput) {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->start(program, arguments);
    if (!process_->waitForStarted(5000))
        return false;
    if (!input.isEmpty())
        process_->write(input);
    if (closeInput)
        process_->closeWriteChannel();
    return true;
}

void Peer::collect() const {
    if (!process_)
        return;
    pending_ += process_->readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

bool Peer::waitForLine(const std::function<bool(const QString&)>& match, int timeoutMs) {
    return PumpUntil(
        [&] {
            collect();
            for (const QString& line : lines_)
                if (match(line))
                    return true;
            return false;
        },
        timeoutMs);
}

bool Peer::waitForLineStartingWith(const QString& prefix, int timeoutMs) {
    return waitForLine([&](const QString& line) { return line.startsWith(prefix); }, timeoutMs);
}

bool Peer::waitForExit(int timeoutMs) {
    return PumpUntil([&] { return !running(); }, timeoutMs);
}

bool Peer::running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

QStringList Peer::linesStartingWith(const QString& prefix) const {
    collect();
    QStringList out;
    for (const QString& line : lines_)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

QStringList Peer::lines() const {
    collect();
    return lines_;
}

qint64 Peer::pid() const {
    return process_ ? process_->processId() : 0;
}

bool TestWindow::open(const QStringList& arguments) {
    if (!start(TestProgram(QStringLiteral("desktop_test_window")), arguments))
        return false;
    if (!waitForLineStartingWith(QStringLiteral("ready "), 10000))
        return false;
    const QString line = linesStartingWith(QStringLiteral("ready ")).first();
    id_ = line.mid(6).toULong();
    return id_ != 0;
}

bool TestWindow::focus() {
    RunAndRead(QStringLiteral("xdotool"),
               {QStringLiteral("windowactivate"), QStringLiteral("--sync"), idText()});
    return waitForLine([](const QString& l) { return l == u"focus"; }, 5000) &&
           ActiveWindowId() == id_;
}

QList<ButtonEvent> ButtonEvents(const Peer& window) {
    QList<ButtonEvent> out;
    for (const QString& line : window.lines()) {
        const QStringList p = line.split(u' ');
        if (p.size() == 5 && (p[0] == u"press" || p[0] == u"dblclick" || p[0] == u"release"))
            out.append({p[0], p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toLongLong()});
    }
    return out;
}

QList<KeyEvent> KeyEvents(const Peer& window) {
    QList<KeyEvent> out;
    for (const QString& line : window.lines()) {
        const QStringList p = line.split(u' ');
        if (p.size() == 4 && (p[0] == u"keydown" || p[0] == u"keyup"))
            out.append({p[0], p[1].toULong(nullptr, 16),
                        QString::fromUtf8(QByteArray::fromHex(p[2].toLatin1())),
                        p[3].toLongLong()});
    }
    return out;
}

QString FieldText(const Peer& window) {
    QString text;
    for (const QString& line : window.lines()) {
        if (line == u"text")
            text.clear();
        if (line.startsWith(u"text "))
            text = QString::fromUtf8(QByteArray::fromHex(line.mid(5).toLatin1()));
    }
    return text;
}

QByteArray RunAndRead(const QString& program, const QStringList& arguments, const QByteArray& input,
                      int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return {};
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    QByteArray out;
    PumpUntil(
        [&] {
            out += process.readAllStandardOutput();
            return process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
    }
    out += process.readAllStandardOutput();
    return out;
}

Point PointerPosition() {
    const QString out =
        QString::fromUtf8(RunAndRead(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"),
                                                                 QStringLiteral("--shell")}));
    Point p;
    for (const QString& line : out.split(u'\n')) {
        if (line.startsWith(u"X="))
            p.x = line.mid(2).toInt();
        if (line.startsWith(u"Y="))
            p.y = line.mid(2).toInt();
    }
    return p;
}

unsigned long ActiveWindowId() {
    return QString::fromUtf8(
               RunAndRead(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}))
        .trimmed()
        .toULong();
}

Geometry ClientGeometry(unsigned long id) {
    const QString out = QString::fromUtf8(
        RunAndRead(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)}));
    Geometry g;
    auto number = [&](const QString& label) {
        const QRegularExpression re(QRegularExpression::escape(label) +
                                    QStringLiteral(":\\s*(-?\\d+)"));
        const auto m = re.match(out);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    g.x = number(QStringLiteral("Absolute upper-left X"));
    g.y = number(QStringLiteral("Absolute upper-left Y"));
    g.width = number(QStringLiteral("Width"));
    g.height = number(QStringLiteral("Height"));
    g.viewable = out.contains(u"Map State: IsViewable");
    return g;
}

QString Property(unsigned long id, const QString& property) {
    return QString::fromUtf8(RunAndRead(QStringLiteral("xprop"),
                                        {QStringLiteral("-id"), QString::number(id), property}));
}

QList<int> FrameExtents(unsigned long id) {
    const QString out = Property(id, QStringLiteral("_NET_FRAME_EXTENTS"));
    QList<int> values;
    const qsizetype eq = out.indexOf(u'=');
    if (eq < 0)
        return {0, 0, 0, 0};
    for (const QString& part : out.mid(eq + 1).split(u','))
        values << part.trimmed().toInt();
    return values.size() == 4 ? values : QList<int>{0, 0, 0, 0};
}

bool WindowExists(unsigned long id) {
    QProcess process;
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    process.waitForFinished(5000);
    return process.exitCode() == 0;
}

bool OfferClipboard(Peer& owner, const QByteArray& data, const QString& target) {
    // -quiet keeps xclip in the foreground, so the test owns its process.
    if (!owner.start(QStringLiteral("xclip"),
                     {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                      QStringLiteral("clipboard"), QStringLiteral("-t"), target},
                     data))
        return false;
    // xclip owns the selection once it has read its input: the clipboard then reads back
    // as `data`. Each read runs to its end, however slow a loaded machine makes it (a large
    // text comes in pieces); the limits only rescue a test whose xclip never gets there.
    return PumpUntil([&] { return ReadClipboard(target) == data; }, 60000);
}

QByteArray ReadClipboard(const QString& target) {
    return RunAndRead(QStringLiteral("xclip"),
                      {QStringLiteral("-o"), QStringLiteral("-selection"),
                       QStringLiteral("clipboard"), QStringLiteral("-t"), target},
                      {}, 30000);
}

namespace {
engine::Variables g_snapshot;
void SnapshotVariables(engine::RunContext& run, const QString&, const QString&) {
    g_snapshot = run.variables;
}
}  // namespace

platform::Desktop& ServerDesktop() {
    static platform::X11Desktop desktop;
    return desktop;
}

engine::Variables RunScript(const QStringList& lines, engine::EngineHost* host) {
    return RunScript(lines, ServerDesktop(), host);
}

engine::Variables RunScript(const QStringList& lines, platform::Desktop& desktop,
                            engine::EngineHost* host) {
    engine::Engine engine;
    engine.InstallDesktop(desktop);
    if (host)
        engine.InstallHost(*host);
    // The last line hands the variables to a recorder in place of the print word, before
    // the end of the run empties them.
    for (auto& entry : engine.Commands())
        if (QStringView(entry.word) == u"print")
            entry.handler = SnapshotVariables;
    g_snapshot = engine::Variables();
    engine.Start({lines + QStringList{QStringLiteral("print.snapshot")}, QString(),
                  engine::RunMode::Launcher, QString()});
    return g_snapshot;
}

}  // namespace desktoptest
