// A window for the desktop tests. It reports what reaches it, one line per event on its
// standard output, so that a test can check what the X server delivered:
//   ready <window id>                 once the window is shown and painted
//   focus                             the window became the active window
//   press|dblclick|release <button> <x> <y> <time>   mouse buttons, root pixels, X time
//   keydown|keyup <keysym hex> <text as UTF-8 hex> <time>
//   text <UTF-8 hex>                  the text field's content changed (with --text)
// Options: --title T, --rect x,y,w,h, --text (a text field fills the window).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

void Report(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* ButtonEventName(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
            return "press";
        case QEvent::MouseButtonDblClick:
            return "dblclick";
        default:
            return "release";
    }
}

int ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        case Qt::RightButton:
            return 3;
        default:
            return 0;
    }
}

// Reports the events of the window and of its text field.
class Recorder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const QPoint at = mouse->globalPosition().toPoint();
                Report(QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(QLatin1String(ButtonEventName(event->type())))
                           .arg(ButtonNumber(mouse->button()))
                           .arg(at.x())
                           .arg(at.y())
                           .arg(mouse->timestamp()));
                break;
            }
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* key = static_cast<QKeyEvent*>(event);
                Report(QStringLiteral("%1 %2 %3 %4")
                           .arg(event->type() == QEvent::KeyPress ? u"keydown" : u"keyup")
                           .arg(key->nativeVirtualKey(), 0, 16)
                           .arg(QString::fromLatin1(key->text().toUtf8().toHex()))
                           .arg(key->timestamp()));
                break;
            }
            case QEvent::WindowActivate:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    Report(QStringLiteral("focus"));
                break;
            default:
                break;
        }
        return false;
    }
};

class TestWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!reported_) {
            reported_ = true;
            // Let the window manager finish framing before the test looks.
            QTimer::singleShot(200, this,
                               [this] { Report(QStringLiteral("ready %1").arg(winId())); });
        }
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString title = QStringLiteral("Tarnevik test window");
    QRect geometry(200, 150, 400, 300);
    bool textField = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--title" && i + 1 < args.size()) {
            title = args[++i];
        } else if (args[i] == u"--rect" && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(u',');
            if (parts.size() == 4)
                geometry =
                    QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        } else if (args[i] == u"--text") {
            textField = true;
        }
    }

    Recorder recorder;
    TestWindow window;
    window.setWindowTitle(title);
    window.setFocusPolicy(Qt::StrongFocus);
    window.installEventFilter(&recorder);
    if (textField) {
        auto* layout = new QVBoxLayout(&window);
        auto* field = new QLineEdit(&window);
        layout->addWidget(field);
        field->installEventFilter(&recorder);
        QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
            Report(QStringLiteral("text %1").arg(QString::fromLatin1(text.toUtf8().toHex())));
        });
        field->setFocus();
    }
    window.setGeometry(geometry);
    window.show();
    return app.exec();
}
