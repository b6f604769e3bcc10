// The reference of the start-up benchmark: the least a Qt Widgets program does to show a
// window with a focused line edit ("reference: line edit focused" on stderr once it has
// the focus), or, with --exit, to start and end as soon as its event loop runs. It ends
// the way tarnevik_one ends a script run: output flushed, then _exit, without tearing the
// application down.

#include <unistd.h>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class FocusReporter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn && edit->isActiveWindow()) {
            std::fprintf(stderr, "reference: line edit focused\n");
            std::fflush(stderr);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--exit") == 0) {
        QTimer::singleShot(0, &app, [] {
            std::fflush(nullptr);
            _exit(0);
        });
        return app.exec();
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    layout->addWidget(edit);
    FocusReporter reporter;
    edit->installEventFilter(&reporter);
    window.resize(444, 210);
    window.show();
    edit->setFocus();
    return app.exec();
}
