#include "engine/net/http_request.h"

#include <QUrl>
#include <algorithm>
#include <utility>

#include "engine/net/body_receiver.h"
#include "engine/net/curl_library.h"
#include "engine/net/event_transfer.h"
#include "engine/script_error.h"
#include "engine/wait.h"
#include "platform/large_pages.h"

namespace engine {
namespace {

HttpTimeouts g_timeouts;

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(reason);
}

const CurlApi& CurlOrFail() {
    const CurlApi* api = Curl();
    if (!api)
        Fail(QStringLiteral("libcurl cannot be loaded"));
    return *api;
}

// The body as bytes: room for the announced length made at once, so that a large page is not
// copied while it grows; after that the room at most doubles and never passes the bound, so
// the memory held stays near the bound even for a body that reaches it.
class BodyBytes final : public ResponseBody {
public:
    explicit BodyBytes(qsizetype limit) : limit_(limit) {}

    void begin(qsizetype expected) override {
        if (expected > 0) {
            bytes.reserve(std::min(expected, limit_));
            platform::PreferLargePages(bytes.data(), size_t(bytes.capacity()));
        }
    }

    void append(QByteArrayView chunk) override {
        const qsizetype needed = bytes.size() + chunk.size();
        if (needed > bytes.capacity())
            bytes.reserve(std::min(limit_, std::max(needed, bytes.capacity() * 2)));
        bytes.append(chunk);
    }

    QByteArray bytes;

private:
    qsizetype limit_;
};

// The handle of the last request, kept for the next one: its receive buffer and the rest of
// its state are made once. A request made while another runs makes a handle of its own.
thread_local CURL* t_idleHandle = nullptr;

// The options that every request shares, set once on a new handle.
void SetSharedOptions(CURL* curl) {
    const CurlApi& api = *Curl();
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
    // The body is decoded here, not by libcurl, so that a stream cut short is seen and a
    // large one is decoded in slices.
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    api.easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Large reads: a page of many megabytes arrives in few calls.
    api.easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
}

CURL* TakeHandle() {
    if (CURL* handle = std::exchange(t_idleHandle, nullptr))
        return handle;
    CURL* handle = Curl()->easy_init();
    if (handle)
        SetSharedOptions(handle);
    return handle;
}

void KeepHandle(CURL* handle) {
    if (!t_idleHandle)
        t_idleHandle = handle;
    else
        Curl()->easy_cleanup(handle);
}

QByteArray EncodedAddress(const QString& url) {
    // Blanks and non-ASCII letters in a typed address are percent-encoded, as browsers do.
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        Fail(QStringLiteral("not an http or https address: %1").arg(url));
    }
    return parsed.toEncoded();
}

}  // namespace

HttpRequest::HttpRequest(const QString& url) : url_(EncodedAddress(url)) {
    CurlOrFail();
    curl_ = TakeHandle();
    if (!curl_)
        Fail(QStringLiteral("no request could be made"));
    // Every option that a request may change is set here, so a kept handle starts as a new
    // one would: a GET without headers of ours.
    Curl()->easy_setopt(curl_, CURLOPT_URL, url_.constData());
    Curl()->easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDS, nullptr);
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(-1));
    Curl()->easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    Curl()->easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(g_timeouts.connectMs));
    Curl()->easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, long(g_timeouts.stallBytesPerSecond));
    Curl()->easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(g_timeouts.stallSeconds));
    Curl()->easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(g_timeouts.deadlineSeconds) * 1000);
    setBodyLimit(kMaxResponseBytes);
}

HttpRequest::~HttpRequest() {
    if (curl_)
        KeepHandle(curl_);
    if (headers_)
        Curl()->slist_free_all(headers_);
}

void HttpRequest::setPostBody(const QByteArray& body, const QByteArray& contentType) {
    postBody_ = body;
    // An empty "Expect:" stops libcurl from asking for "100 Continue" before a large body:
    // servers that do not answer it would hold every upload back for a second.
    headers_ = Curl()->slist_append(headers_, ("Content-Type: " + contentType).constData());
    headers_ = Curl()->slist_append(headers_, "Expect:");
    Curl()->easy_setopt(curl_, CURLOPT_POST, 1L);
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody_.size()));
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDS, postBody_.constData());
    Curl()->easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

void HttpRequest::setBodyLimit(qsizetype bytes) {
    bodyLimit_ = std::min(bytes, kMaxResponseBytes);
    // A longer announced length is refused before any of the body arrives.
    Curl()->easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(bodyLimit_));
}

HttpResponse HttpRequest::send() {
    BodyBytes body(bodyLimit_);
    HttpResponse response = send(body);
    response.body = std::move(body.bytes);
    return response;
}

HttpResponse HttpRequest::send(ResponseBody& body) {
    BodyReceiver receiver(curl_, bodyLimit_, body);
    receiver.attach();
    char error[CURL_ERROR_SIZE] = {};
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    CURLcode code = CURLE_OK;
    {
        EventTransfer transfer(curl_);
        receiver.onWork([&transfer] { transfer.wake(); });
        // A compressed body is decoded a slice at a time, the program's events running
        // between slices, while the transfer goes on bringing more.
        while (!receiver.failed()) {
            if (receiver.hasWork()) {
                receiver.work();
                HandlePendingEvents();
            } else if (transfer.finished()) {
                break;
            } else {
                transfer.wait();
            }
        }
        code = transfer.finished() ? transfer.result() : CURLE_OK;
    }  // a transfer that has not finished (its response refused) is abandoned here
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    if (receiver.failed())
        Fail(receiver.failure());
    if (code == CURLE_FILESIZE_EXCEEDED)
        Fail(BodyReceiver::TooLarge(bodyLimit_));
    if (code != CURLE_OK)
        Fail(QString::fromUtf8(error[0] ? error : Curl()->easy_strerror(code)));
    if (const QString reason = receiver.finish(); !reason.isEmpty())
        Fail(reason);
    HttpResponse response;
    Curl()->easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response.status);
    const char* type = nullptr;
    Curl()->easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &type);
    if (type)
        response.contentType = type;
    return response;
}

HttpTimeouts HttpRequest::Timeouts() {
    return g_timeouts;
}

void HttpRequest::SetTimeouts(const HttpTimeouts& timeouts) {
    g_timeouts = timeouts;
}

}  // namespace engine
