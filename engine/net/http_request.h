#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;
struct curl_slist;

namespace engine {

// The error code of a request that got no response (bad address, no connection, name not
// found, a time limit passed).
inline constexpr int kHttpRequestFailed = 440;

// Time limits of every request: a connection must be made within `connectMs`, and a
// transfer that moves less than 1 byte a second for `stallSeconds` is abandoned, so a
// server that stops answering never freezes the program.
struct HttpTimeouts {
    int connectMs = 30000;
    int stallSeconds = 60;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;         // decompressed when the server sent it compressed
    QByteArray contentType;  // the Content-Type header of the response; empty without one
};

// One synchronous HTTP request (libcurl's easy interface): http and https only, redirects
// followed, compressed bodies decoded, proxy settings taken from the environment. The only
// header it sets is the one given to setPostBody.
class HttpRequest {
public:
    // Throws ScriptError when the address is no http or https address or no request can be
    // made.
    explicit HttpRequest(const QString& url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Makes the request a POST of `body` with the Content-Type `contentType`. The body is
    // sent at once, without waiting for "100 Continue".
    void setPostBody(const QByteArray& body, const QByteArray& contentType);

    // Sends the request and waits for the whole response; the status may be any status.
    // Throws ScriptError when no complete response arrived.
    HttpResponse send();

    static HttpTimeouts Timeouts();
    // Tests shorten the limits; the defaults stand otherwise.
    static void SetTimeouts(const HttpTimeouts& timeouts);

private:
    CURL* curl_ = nullptr;
    QByteArray url_;
    QByteArray body_;
    curl_slist* headers_ = nullptr;
};

}  // namespace engine
