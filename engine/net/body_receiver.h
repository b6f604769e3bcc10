#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "engine/net/response_body.h"

typedef void CURL;

namespace engine {

class ContentDecoder;

// What a transfer's callbacks feed: the header lines and the body bytes of its responses as
// they arrive, libcurl's own content decoding switched off. It refuses a response whose
// Content-Length headers differ (RFC 9112, 6.3: its framing cannot be trusted), undoes a
// gzip or deflate Content-Encoding, and hands the body to a ResponseBody, which never grows
// past `limit` bytes.
//
// A compressed body is kept as it arrives and decoded in slices by work(), between which the
// program's events run: a small body that decodes to hundreds of megabytes neither freezes
// the program nor grows past the bound, which ends it at once. A compressed body must end its
// stream: one cut short is a failed transfer, as a plain body shorter than its announced
// length is.
class BodyReceiver {
public:
    BodyReceiver(CURL* curl, qsizetype limit, ResponseBody& body);
    ~BodyReceiver();
    BodyReceiver(const BodyReceiver&) = delete;
    BodyReceiver& operator=(const BodyReceiver&) = delete;

    // Sets the header and write callbacks of `curl` to this receiver.
    void attach();
    // Called, from inside the transfer's callbacks, when compressed bytes wait for work().
    void onWork(std::function<void()> wake) { wake_ = std::move(wake); }

    bool hasWork() const;
    // Decodes the next slice of a compressed body.
    void work();

    // Whether the response is refused (see failure()); the transfer is to be abandoned.
    bool failed() const { return !failure_.isEmpty(); }
    QString failure() const { return failure_; }
    // Once the transfer has succeeded and no work is left: "" when the body came whole, else
    // why it did not.
    QString finish() const;

    // The reason given for a body past the bound.
    static QString TooLarge(qsizetype limit);

private:
    // The header or write callback that hands its bytes to `take`.
    template <bool (BodyReceiver::*take)(QByteArrayView)>
    static size_t Callback(char* data, size_t size, size_t count, void* user);
    bool header(QByteArrayView line);
    bool body(QByteArrayView bytes);
    bool begin();
    bool deliver(QByteArrayView bytes);
    void fail(const QString& reason);

    CURL* curl_;
    qsizetype limit_;
    ResponseBody& body_;
    std::function<void()> wake_;
    QString failure_;

    // The headers of the response being received (a new status line starts another).
    QByteArray length_;  // the Content-Length value, leading zeros dropped
    QList<QByteArray> codings_;
    bool begun_ = false;  // its body has begun: later header lines are trailers

    std::unique_ptr<ContentDecoder> decoder_;
    QByteArray backlog_;  // compressed bytes not yet decoded, from backlogAt_ on
    qsizetype backlogAt_ = 0;
    bool needsMore_ = false;   // the decoder can do nothing until more bytes arrive
    qsizetype received_ = 0;   // compressed bytes received
    qsizetype delivered_ = 0;  // bytes handed to body_
};

}  // namespace engine
