#include "engine/net/http_request.h"

#include <QUrl>
#include <algorithm>
#include <utility>

#include "engine/net/curl_library.h"
#include "engine/net/event_transfer.h"
#include "engine/script_error.h"
#include "platform/large_pages.h"

namespace engine {
namespace {

HttpTimeouts g_timeouts;

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(kHttpRequestFailed, QStringLiteral("HttpRequest"), reason);
}

const CurlApi& CurlOrFail() {
    const CurlApi* api = Curl();
    if (!api)
        Fail(QStringLiteral("libcurl cannot be loaded"));
    return *api;
}

struct Receiver {
    CURL* curl;
    QByteArray* body;
    qsizetype limit;
    bool overLimit = false;
};

// Collects the body, up to its limit. The first call reserves the announced length so that
// a large page is not copied while it grows; after that the room at most doubles and never
// passes the limit, so the memory held stays near the bound even for a body that hits it.
// No exception may cross libcurl: running out of memory, like passing the limit, ends the
// transfer as a write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* receiver = static_cast<Receiver*>(user);
    QByteArray& body = *receiver->body;
    const qsizetype bytes = qsizetype(size * count);
    try {
        if (bytes > receiver->limit - body.size()) {
            receiver->overLimit = true;
            return 0;
        }
        if (body.isEmpty()) {
            curl_off_t announced = -1;
            Curl()->easy_getinfo(receiver->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            if (announced > 0 && announced <= receiver->limit) {
                body.reserve(qsizetype(announced));
                platform::PreferLargePages(body.data(), size_t(announced));
            }
        }
        const qsizetype needed = body.size() + bytes;
        if (needed > body.capacity())
            body.reserve(std::min(receiver->limit, std::max(needed, body.capacity() * 2)));
        body.append(data, bytes);
    } catch (...) {
        return 0;
    }
    return size_t(bytes);
}

// The buffer that bodies are received into, kept from one request to the next (up to
// kKeptBuffer): the memory of a large page is then reused instead of coming fresh from the
// system each time, which on many machines costs more than the transfer itself. A request
// takes it while it runs, so a request made while another waits gets a buffer of its own.
constexpr qsizetype kKeptBuffer = qsizetype(64) << 20;

thread_local QByteArray t_keptBuffer;

QByteArray TakeReceiveBuffer() {
    QByteArray buffer = std::exchange(t_keptBuffer, QByteArray());
    buffer.resize(0);  // keeps the memory unless a response still holds it
    return buffer;
}

void KeepReceiveBuffer(const QByteArray& buffer) {
    if (buffer.capacity() <= kKeptBuffer)
        t_keptBuffer = buffer;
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
    curl_ = Curl()->easy_init();
    if (!curl_)
        Fail(QStringLiteral("no request could be made"));
    Curl()->easy_setopt(curl_, CURLOPT_URL, url_.constData());
    Curl()->easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl()->easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl()->easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    Curl()->easy_setopt(curl_, CURLOPT_MAXREDIRS, 20L);
    Curl()->easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "");
    Curl()->easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // Large reads: a page of many megabytes arrives in few calls.
    Curl()->easy_setopt(curl_, CURLOPT_BUFFERSIZE, 512L * 1024);
    Curl()->easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(g_timeouts.connectMs));
    Curl()->easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, long(g_timeouts.stallBytesPerSecond));
    Curl()->easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(g_timeouts.stallSeconds));
    Curl()->easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(g_timeouts.deadlineSeconds) * 1000);
    setBodyLimit(kMaxResponseBytes);
}

HttpRequest::~HttpRequest() {
    if (curl_)
        Curl()->easy_cleanup(curl_);
    if (headers_)
        Curl()->slist_free_all(headers_);
}

void HttpRequest::setPostBody(const QByteArray& body, const QByteArray& contentType) {
    body_ = body;
    // An empty "Expect:" stops libcurl from asking for "100 Continue" before a large body:
    // servers that do not answer it would hold every upload back for a second.
    headers_ = Curl()->slist_append(headers_, ("Content-Type: " + contentType).constData());
    headers_ = Curl()->slist_append(headers_, "Expect:");
    Curl()->easy_setopt(curl_, CURLOPT_POST, 1L);
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
    Curl()->easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.constData());
    Curl()->easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

void HttpRequest::setBodyLimit(qsizetype bytes) {
    bodyLimit_ = std::min(bytes, kMaxResponseBytes);
    // A longer announced length is refused before any of the body arrives.
    Curl()->easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(bodyLimit_));
}

HttpResponse HttpRequest::send() {
    HttpResponse response;
    QByteArray body = TakeReceiveBuffer();
    Receiver receiver{curl_, &body, bodyLimit_};
    char error[CURL_ERROR_SIZE] = {};
    Curl()->easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &WriteBody);
    Curl()->easy_setopt(curl_, CURLOPT_WRITEDATA, &receiver);
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = PerformHandlingEvents(curl_);
    Curl()->easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        body.resize(0);
        KeepReceiveBuffer(body);
        if (receiver.overLimit || code == CURLE_FILESIZE_EXCEEDED)
            Fail(QStringLiteral("the response is larger than %1 bytes").arg(bodyLimit_));
        Fail(QString::fromUtf8(error[0] ? error : Curl()->easy_strerror(code)));
    }
    Curl()->easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response.status);
    const char* type = nullptr;
    Curl()->easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &type);
    if (type)
        response.contentType = type;
    KeepReceiveBuffer(body);
    response.body = std::move(body);  // shared with the kept buffer: no copy
    return response;
}

HttpTimeouts HttpRequest::Timeouts() {
    return g_timeouts;
}

void HttpRequest::SetTimeouts(const HttpTimeouts& timeouts) {
    g_timeouts = timeouts;
}

}  // namespace engine
