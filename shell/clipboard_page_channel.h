#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace store {
class StoreWindow;
}

namespace shell {

// The clipboard page channel: another program hands an HTML page to the store window by
// putting a marker text on the clipboard, which is polled every 500 ms while the channel
// listens. Made switched off; file.call switches it on, hiding the store window off.
class PageChannel : public QObject {
    Q_OBJECT

public:
    // `storeWindow` gives the store window, made on first use.
    PageChannel(std::function<store::StoreWindow&()> storeWindow, QObject* parent);

    void Start();
    void Stop();
    bool IsListening() const;
    int IntervalMs() const;

    // One poll: takes a marker text from the clipboard into the store window.
    void Poll();

private:
    std::function<store::StoreWindow&()> storeWindow_;
    QTimer* timer_;
};

}  // namespace shell
