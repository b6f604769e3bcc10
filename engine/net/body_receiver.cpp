#include "engine/net/body_receiver.h"

#include <algorithm>
#include <new>

#include "engine/net/content_decoder.h"
#include "engine/net/curl_library.h"
#include "engine/net/header_value.h"

namespace engine {
namespace {

// A slice of a compressed body: what comes out of it, and what goes in at most. A few
// milliseconds of decoding, so that events run often while a body decodes.
constexpr qsizetype kSliceOutput = qsizetype(4) << 20;
constexpr qsizetype kSliceInput = qsizetype(4) << 20;

// A length value as a number's digits, leading zeros dropped, so that "0100" and "100"
// compare equal; any other text as it stands.
QByteArray LengthValue(QByteArrayView value) {
    if (!std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return value.toByteArray();
    while (value.size() > 1 && value.front() == '0')
        value = value.sliced(1);
    return value.toByteArray();
}

}  // namespace

BodyReceiver::BodyReceiver(CURL* curl, qsizetype limit, ResponseBody& body)
    : curl_(curl), limit_(limit), body_(body) {}

BodyReceiver::~BodyReceiver() = default;

QString BodyReceiver::TooLarge(qsizetype limit) {
    return QStringLiteral("the response is larger than %1 bytes").arg(limit);
}

// No exception may cross libcurl: running out of memory, like a refusal, ends the transfer
// as a write error (a count other than the one passed).
template <bool (BodyReceiver::*take)(QByteArrayView)>
size_t BodyReceiver::Callback(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<BodyReceiver*>(user);
    const size_t bytes = size * count;
    try {
        return (self->*take)(QByteArrayView(data, qsizetype(bytes))) ? bytes : 0;
    } catch (...) {
        self->fail(QStringLiteral("out of memory"));
        return 0;
    }
}

void BodyReceiver::attach() {
    const CurlApi& curl = *Curl();
    curl.easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &BodyReceiver::Callback<&BodyReceiver::header>);
    curl.easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    curl.easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &BodyReceiver::Callback<&BodyReceiver::body>);
    curl.easy_setopt(curl_, CURLOPT_WRITEDATA, this);
}

bool BodyReceiver::header(QByteArrayView line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    line = TrimmedBlanks(line);
    if (line.startsWith("HTTP/")) {
        // The status line of another response (an interim one, or the next after a
        // redirect): its headers start afresh.
        length_.clear();
        codings_.clear();
        return true;
    }
    if (begun_)
        return true;  // trailers after a chunked body
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return true;
    const QByteArrayView name = TrimmedBlanks(line.first(colon));
    const QByteArrayView value = line.sliced(colon + 1);
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
        // Several lines, or a list in one, are allowed only when they all say the same.
        for (const QByteArrayView element : HeaderElements(value)) {
            const QByteArray length = LengthValue(element);
            if (length_.isEmpty()) {
                length_ = length;
            } else if (length != length_) {
                fail(QStringLiteral("the response has differing Content-Length headers"));
                return false;
            }
        }
    } else if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0) {
        for (const QByteArrayView element : HeaderElements(value))
            codings_.append(element.toByteArray().toLower());
    }
    return true;
}

bool BodyReceiver::begin() {
    begun_ = true;
    codings_.removeAll("identity");
    qsizetype expected = -1;
    if (codings_.isEmpty()) {
        curl_off_t announced = -1;
        Curl()->easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0 && announced <= limit_)
            expected = qsizetype(announced);
    } else if (codings_.size() == 1 && (codings_[0] == "gzip" || codings_[0] == "x-gzip")) {
        decoder_ = std::make_unique<ContentDecoder>(ContentDecoder::Format::Gzip);
    } else if (codings_.size() == 1 && codings_[0] == "deflate") {
        decoder_ = std::make_unique<ContentDecoder>(ContentDecoder::Format::Deflate);
    } else {
        fail(QStringLiteral("the response has an unsupported Content-Encoding: %1")
                 .arg(QString::fromLatin1(codings_.join(", "))));
        return false;
    }
    body_.begin(expected);
    return true;
}

bool BodyReceiver::body(QByteArrayView bytes) {
    if (!begun_ && !begin())
        return false;
    if (!decoder_)
        return deliver(bytes);
    // A compressed body longer than the bound can only decode to a longer one.
    if (bytes.size() > limit_ - received_) {
        fail(TooLarge(limit_));
        return false;
    }
    received_ += bytes.size();
    backlog_.append(bytes);
    needsMore_ = false;
    if (wake_)
        wake_();
    return true;
}

bool BodyReceiver::deliver(QByteArrayView bytes) {
    if (bytes.size() > limit_ - delivered_) {
        fail(TooLarge(limit_));
        return false;
    }
    body_.append(bytes);
    delivered_ += bytes.size();
    return true;
}

bool BodyReceiver::hasWork() const {
    return decoder_ && !failed() && !needsMore_ && !decoder_->failed() &&
           backlogAt_ < backlog_.size();
}

void BodyReceiver::work() {
    if (!hasWork())
        return;
    const QByteArrayView waiting = QByteArrayView(backlog_).sliced(backlogAt_);
    qsizetype taken = 0;
    try {
        taken = decoder_->decode(waiting.first(std::min(waiting.size(), kSliceInput)), kSliceOutput,
                                 [this](QByteArrayView chunk) { return deliver(chunk); });
    } catch (...) {
        fail(QStringLiteral("out of memory"));
        return;
    }
    backlogAt_ += taken;
    needsMore_ = taken == 0;
    if (backlogAt_ == backlog_.size()) {
        backlog_.resize(0);  // its room is kept for what arrives next
        backlogAt_ = 0;
    } else if (backlogAt_ >= kSliceInput) {
        backlog_.remove(0, backlogAt_);
        backlogAt_ = 0;
    }
    if (decoder_->failed() && !failed())
        fail(QStringLiteral("the compressed body is damaged"));
}

QString BodyReceiver::finish() const {
    if (failed())
        return failure_;
    if (decoder_ && decoder_->started() && !decoder_->ended())
        return QStringLiteral("the compressed body ends before its stream does");
    return {};
}

void BodyReceiver::fail(const QString& reason) {
    if (failure_.isEmpty())
        failure_ = reason;
}

}  // namespace engine
