#pragma once

#include <QByteArray>
#include <QString>

#include "engine/net/response_body.h"

typedef void CURL;
struct curl_slist;

namespace engine {

// The most a response body may grow to, counted on its bytes after content decoding (gzip,
// deflate): a larger body, announced or sent, ends the request as a failure, so neither an
// endless stream nor a small compressed bomb can take the machine's memory.
inline constexpr qsizetype kMaxResponseBytes = qsizetype(256) << 20;

// Time limits of every request: a connection must be made within `connectMs`; a transfer
// that moves less than `stallBytesPerSecond` for `stallSeconds` is abandoned (a real link
// never stays that slow for that long, a server dripping bytes does); and no request lasts
// longer than `deadlineSeconds` in all.
struct HttpTimeouts {
    int connectMs = 30000;
    int stallBytesPerSecond = 1024;
    int stallSeconds = 30;
    int deadlineSeconds = 600;
};

struct HttpResponse {
    long status = 0;
    QByteArray body;         // decompressed when the server sent it compressed; empty when
                             // the body went to a ResponseBody
    QByteArray contentType;  // the Content-Type header of the response; empty without one
};

// One synchronous HTTP request (libcurl): http and https only, redirects followed, gzip and
// deflate bodies asked for and decoded (see BodyReceiver), proxy settings taken from the
// environment. The only header it sets is the one given to setPostBody, besides
// Accept-Encoding. While the request waits, the program's events are handled
// (EventTransfer). A request takes the handle that the last one left, when it is free, so
// that its buffers are made once.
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

    // Lowers the bound of the response body below kMaxResponseBytes (a script source).
    void setBodyLimit(qsizetype bytes);

    // Sends the request and waits for the whole response; the status may be any status.
    // Throws ScriptError when no complete response arrived: a time limit passed, the body
    // outgrew its bound or ended before its compressed stream did, or the response's framing
    // was refused.
    HttpResponse send();
    // The same, the body handed to `body` while it arrives instead of kept in the response.
    HttpResponse send(ResponseBody& body);

    static HttpTimeouts Timeouts();
    // Tests shorten the limits; the defaults stand otherwise.
    static void SetTimeouts(const HttpTimeouts& timeouts);

private:
    CURL* curl_ = nullptr;
    QByteArray url_;
    QByteArray postBody_;
    curl_slist* headers_ = nullptr;
    qsizetype bodyLimit_ = kMaxResponseBytes;
};

}  // namespace engine
