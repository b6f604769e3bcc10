#include "engine/net/event_transfer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "engine/net/curl_library.h"

namespace engine {
namespace {

// One transfer on a multi handle of its own. libcurl says which sockets to watch for what
// (its socket callback) and when it wants to be called again (its timer callback, which also
// carries the time limits); socket notifiers and a timer of the event loop call it back.
// The thread sleeps in the event loop meanwhile, waking only for the transfer and for the
// program's own events.
class EventTransfer {
public:
    // Takes `multi`, which is cleaned up (its connections closed, the callbacks told) while
    // the notifiers still exist.
    EventTransfer(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
        const CurlApi& curl = *Curl();
        curl.multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &EventTransfer::OnSocket);
        curl.multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curl.multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &EventTransfer::OnTimer);
        curl.multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    }

    ~EventTransfer() { Curl()->multi_cleanup(multi_); }
    EventTransfer(const EventTransfer&) = delete;
    EventTransfer& operator=(const EventTransfer&) = delete;

    CURLcode run() {
        if (Curl()->multi_add_handle(multi_, easy_) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // An event loop can be ended from outside (an application quit ends them all); the
        // wait then simply goes on in it.
        while (!done_)
            loop_.exec(QEventLoop::AllEvents);
        Curl()->multi_remove_handle(multi_, easy_);
        return result_;
    }

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    // Lets libcurl work on what is ready, then looks whether the transfer has ended.
    void act(curl_socket_t socket, int events) {
        if (done_)
            return;
        int running = 0;
        const CURLMcode code = Curl()->multi_socket_action(multi_, socket, events, &running);
        int queued = 0;
        while (CURLMsg* message = Curl()->multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
                done_ = true;
                result_ = message->data.result;
            }
        }
        // A socket that is gone by the time its notice is handled is no failure.
        if (!done_ && (code == CURLM_OUT_OF_MEMORY || code == CURLM_INTERNAL_ERROR)) {
            done_ = true;
            result_ = CURLE_FAILED_INIT;
        }
        if (done_)
            loop_.quit();
    }

    // A notifier that is no longer wanted is switched off, not destroyed: it may be the one
    // whose signal is running. It is used again when the socket number comes back.
    QSocketNotifier* notifier(std::unique_ptr<QSocketNotifier>& slot, curl_socket_t socket,
                              QSocketNotifier::Type type, int events) {
        if (!slot) {
            slot = std::make_unique<QSocketNotifier>(socket, type);
            QObject::connect(slot.get(), &QSocketNotifier::activated,
                             [this, socket, events] { act(socket, events); });
        }
        return slot.get();
    }

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
        auto* self = static_cast<EventTransfer*>(user);
        Watch& watch = self->watches_[socket];
        const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        if (read || watch.read) {
            self->notifier(watch.read, socket, QSocketNotifier::Read, CURL_CSELECT_IN)
                ->setEnabled(read);
        }
        if (write || watch.write) {
            self->notifier(watch.write, socket, QSocketNotifier::Write, CURL_CSELECT_OUT)
                ->setEnabled(write);
        }
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* user) {
        auto* self = static_cast<EventTransfer*>(user);
        if (timeoutMs < 0)
            self->timer_.stop();
        else
            self->timer_.start(int(std::min<long>(timeoutMs, 1 << 30)));
        return 0;
    }

    CURLM* multi_;
    CURL* easy_;
    QEventLoop loop_;
    QTimer timer_;
    std::map<curl_socket_t, Watch> watches_;
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
};

}  // namespace

CURLcode PerformHandlingEvents(CURL* easy) {
    const CurlApi& curl = *Curl();
    CURLM* multi = QCoreApplication::instance() ? curl.multi_init() : nullptr;
    if (!multi)
        return curl.easy_perform(easy);
    return EventTransfer(multi, easy).run();
}

}  // namespace engine
