#include "engine/net/event_transfer.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/net/curl_library.h"
#include "platform/socket_watch.h"

namespace engine {
namespace {

// The program's multi handle and what drives it. libcurl says which sockets to watch for what
// (its socket callback) and when it wants to be called again (its timer callback, which also
// carries the time limits). The sockets are watched through one SocketWatch, whose descriptor
// a socket notifier of the event loop watches for good, and a timer of the event loop stands
// for libcurl's; they call libcurl back in whichever event loop runs: a request's wait, a
// nested one, or the program's own between requests. The thread sleeps meanwhile, waking only
// for transfers and the program's events. Keeping the handle keeps its connection cache: a
// second request to a host reuses the connection the first one left open.
class SharedMulti {
public:
    // The multi handle of this thread, made on first use and kept (never destroyed, so that
    // nothing of it runs while the program tears its event loop down); null without an
    // application object or when no handle can be made.
    static SharedMulti* Get() {
        thread_local SharedMulti* multi = nullptr;
        if (!multi && QCoreApplication::instance()) {
            auto sockets = std::make_unique<platform::SocketWatch>();
            CURLM* handle = sockets->valid() ? Curl()->multi_init() : nullptr;
            if (handle)
                multi = new SharedMulti(handle, std::move(sockets));
        }
        return multi;
    }

    bool add(CURL* easy, EventTransfer* transfer) {
        transfers_[easy] = transfer;
        if (Curl()->multi_add_handle(multi_, easy) != CURLM_OK) {
            transfers_.erase(easy);
            return false;
        }
        return true;
    }

    // Lets libcurl start what is due at once (a transfer just added) rather than after a
    // pass of the event loop, and go on at once where its sockets are ready already (a
    // connection to this machine is made as it is asked for).
    void kick() {
        act(CURL_SOCKET_TIMEOUT, 0);
        actOnReady();
    }

    void remove(CURL* easy) {
        transfers_.erase(easy);
        Curl()->multi_remove_handle(multi_, easy);
    }

private:
    SharedMulti(CURLM* multi, std::unique_ptr<platform::SocketWatch> sockets)
        : multi_(multi),
          sockets_(std::move(sockets)),
          notifier_(sockets_->fd(), QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { actOnReady(); });
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
        const CurlApi& curl = *Curl();
        curl.multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &SharedMulti::OnSocket);
        curl.multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
        curl.multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &SharedMulti::OnTimer);
        curl.multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    }

    // Lets libcurl work on what is ready, then tells the transfers that have ended. Their
    // handles leave the multi handle at once, their connections going back to its cache.
    void act(curl_socket_t socket, int events) {
        int running = 0;
        const CURLMcode code = Curl()->multi_socket_action(multi_, socket, events, &running);
        std::vector<std::pair<CURL*, CURLcode>> ended;
        int queued = 0;
        while (CURLMsg* message = Curl()->multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE)
                ended.emplace_back(message->easy_handle, message->data.result);
        }
        // A socket that is gone by the time its notice is handled is no failure; running out
        // of memory inside libcurl leaves no transfer that can be trusted to go on.
        if (code == CURLM_OUT_OF_MEMORY || code == CURLM_INTERNAL_ERROR) {
            for (const auto& entry : transfers_)
                ended.emplace_back(entry.first, CURLE_FAILED_INIT);
        }
        for (const auto& [easy, result] : ended) {
            const auto found = transfers_.find(easy);
            if (found == transfers_.end())
                continue;
            EventTransfer* transfer = found->second;
            remove(easy);
            transfer->finish(result);
        }
    }

    void actOnReady() {
        for (const platform::SocketWatch::Ready& ready : sockets_->ready()) {
            act(ready.socket, (ready.read ? CURL_CSELECT_IN : 0) |
                                  (ready.write ? CURL_CSELECT_OUT : 0) |
                                  (ready.failed ? CURL_CSELECT_ERR : 0));
        }
    }

    static int OnSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
        const bool read = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
        const bool write = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
        static_cast<SharedMulti*>(user)->sockets_->watch(socket, read, write);
        return 0;
    }

    static int OnTimer(CURLM*, long timeoutMs, void* user) {
        auto* self = static_cast<SharedMulti*>(user);
        if (timeoutMs < 0)
            self->timer_.stop();
        else
            self->timer_.start(int(std::min<long>(timeoutMs, 1 << 30)));
        return 0;
    }

    CURLM* multi_;
    std::unique_ptr<platform::SocketWatch> sockets_;
    QSocketNotifier notifier_;
    QTimer timer_;
    std::map<CURL*, EventTransfer*> transfers_;
};

}  // namespace

EventTransfer::EventTransfer(CURL* easy) : easy_(easy) {
    SharedMulti* multi = SharedMulti::Get();
    if (!multi)
        return;  // performed in wait()
    running_ = multi->add(easy_, this);
    if (running_)
        multi->kick();
    else
        finish(CURLE_FAILED_INIT);
}

EventTransfer::~EventTransfer() {
    if (running_)
        SharedMulti::Get()->remove(easy_);
}

void EventTransfer::wait() {
    if (finished_)
        return;
    if (!running_) {
        finish(Curl()->easy_perform(easy_));
        return;
    }
    wait_.Wait();
}

void EventTransfer::finish(CURLcode result) {
    running_ = false;
    finished_ = true;
    result_ = result;
    wait_.End();
}

}  // namespace engine
