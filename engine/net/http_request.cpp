#include "engine/net/http_request.h"

#include <curl/curl.h>

#include <QUrl>
#include <mutex>

#include "engine/script_error.h"
#include "platform/large_pages.h"

namespace engine {
namespace {

HttpTimeouts g_timeouts;

[[noreturn]] void Fail(const QString& reason) {
    throw ScriptError(kHttpRequestFailed, QStringLiteral("HttpRequest"), reason);
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Receiver {
    CURL* curl;
    QByteArray* body;
};

// Reserving more than this for an announced length is left to growth: a server cannot make
// the program claim memory for a body it never sends.
constexpr curl_off_t kMaxReserve = curl_off_t(256) << 20;

// Collects the body; the first call reserves the announced length so that a large page is
// not copied while it grows. No exception may cross libcurl: running out of memory ends
// the transfer as a write error.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* receiver = static_cast<Receiver*>(user);
    const qsizetype bytes = qsizetype(size * count);
    try {
        if (receiver->body->isEmpty()) {
            curl_off_t announced = -1;
            curl_easy_getinfo(receiver->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            if (announced > 0 && announced <= kMaxReserve) {
                receiver->body->reserve(qsizetype(announced));
                platform::PreferLargePages(receiver->body->data(), size_t(announced));
            }
        }
        receiver->body->append(data, bytes);
    } catch (...) {
        return 0;
    }
    return size_t(bytes);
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
    InitCurlOnce();
    curl_ = curl_easy_init();
    if (!curl_)
        Fail(QStringLiteral("no request could be made"));
    curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, 20L);
    curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // Large reads: a page of many megabytes arrives in few calls.
    curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(g_timeouts.connectMs));
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(g_timeouts.stallSeconds));
}

HttpRequest::~HttpRequest() {
    if (curl_)
        curl_easy_cleanup(curl_);
    if (headers_)
        curl_slist_free_all(headers_);
}

void HttpRequest::setPostBody(const QByteArray& body, const QByteArray& contentType) {
    body_ = body;
    // An empty "Expect:" stops libcurl from asking for "100 Continue" before a large body:
    // servers that do not answer it would hold every upload back for a second.
    headers_ = curl_slist_append(headers_, ("Content-Type: " + contentType).constData());
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body_.size()));
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.constData());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
}

HttpResponse HttpRequest::send() {
    HttpResponse response;
    Receiver receiver{curl_, &response.body};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &receiver);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(curl_);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, nullptr);
    if (code != CURLE_OK) {
        Fail(QString::fromUtf8(error[0] ? error : curl_easy_strerror(code)));
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &response.status);
    const char* type = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &type);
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
