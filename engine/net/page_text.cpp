#include "engine/net/page_text.h"

#include <QStringDecoder>
#include <algorithm>

#include "engine/net/is_utf8.h"
#include "engine/net/utf8_fast_path.h"
#include "platform/large_pages.h"

namespace engine {
namespace {

using Byte = unsigned char;

bool IsContinuation(Byte b) {
    return (b & 0xC0) == 0x80;
}

// The length of the proper sequence that `lead` begins: 1 to 3, or 0 for a byte that begins
// none (a continuation byte, an over-long two-byte lead, a four-byte lead or worse).
int SequenceLength(Byte lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 0;
}

// Decodes [p, end) into `out`, which has room for a unit per byte; false at the first
// sequence that is not proper UTF-8 of at most three bytes (a sequence cut by `end`
// included). Advances `out`.
bool DecodeProper(const Byte* p, const Byte* const end, char16_t*& out) {
    const char16_t* const outEnd = out + (end - p);
    while (p < end) {
        DecodeUtf8FastPath(p, end, out, outEnd);
        if (p == end)
            break;
        const unsigned b = *p;
        const qsizetype left = end - p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            p += 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (left < 2 || !IsContinuation(p[1]))
                return false;
            *out++ = char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
                return false;
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            *out++ = c;
            p += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Where the proper sequences of [p, end) end when the last one may be cut by `end`: before a
// lead among the last two bytes whose sequence needs more bytes than are left.
const Byte* CutAt(const Byte* p, const Byte* end) {
    for (const Byte* q = end; q > p && end - q < 3;) {
        --q;
        if (!IsContinuation(*q))
            return SequenceLength(*q) > end - q ? q : end;
    }
    return end;
}

// The text of bytes by IsUtf8's choice: UTF-8 (a leading byte-order mark dropped), else
// "GB2312", read as GB18030 so that every GBK character decodes too.
QString LooseText(const QByteArray& bytes) {
    if (IsUtf8(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);  // the default flags drop a leading BOM
        return utf8.decode(bytes);
    }
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder gb18030("GB18030");
    if (!gb18030.isValid())
        return QString::fromLatin1(bytes);
    return gb18030.decode(bytes);
}

}  // namespace

PageText::PageText(QString recycled) : recycled_(std::move(recycled)) {}

void PageText::clear() {
    recycled_ = QString();
    text_ = QString();
    length_ = 0;
    cutSize_ = 0;
    proper_ = true;
    raw_ = QByteArray();
    bytes_ = 0;
}

void PageText::begin(qsizetype expected) {
    if (expected > 0) {
        if (recycled_.isDetached() && recycled_.capacity() >= expected &&
            recycled_.capacity() / 2 <= expected) {
            text_ = std::move(recycled_);
            text_.resize(text_.capacity());
        } else {
            text_.reserve(expected);
            text_.resize(expected);
            platform::PreferLargePages(text_.data(), size_t(expected) * sizeof(char16_t));
        }
    }
    recycled_ = QString();
}

void PageText::makeRoom(qsizetype units) {
    if (units <= text_.size())
        return;
    // The block grows geometrically, and when large it is moved, not copied. Large pages are
    // asked for only where the length is known at once: a block that grows with them takes
    // its whole new room at each move.
    text_.resize(units);
    text_.resize(text_.capacity());
}

void PageText::append(QByteArrayView bytes) {
    bytes_ += bytes.size();
    if (!proper_) {
        raw_.append(bytes);
        return;
    }
    const auto* p = reinterpret_cast<const Byte*>(bytes.data());
    const Byte* const end = p + bytes.size();
    const QByteArrayView held(reinterpret_cast<const char*>(cut_), cutSize_);
    const qsizetype kept = length_;
    makeRoom(length_ + cutSize_ + bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text_.data()) + length_;
    if (cutSize_ > 0) {
        // The sequence cut by the end of the last chunk goes on in this one.
        const int length = SequenceLength(cut_[0]);
        while (cutSize_ < length && p < end)
            cut_[cutSize_++] = *p++;
        if (cutSize_ < length)
            return;  // a chunk shorter than the rest of the sequence
        if (!DecodeProper(cut_, cut_ + cutSize_, out))
            return fallBack(kept, held, bytes);
        cutSize_ = 0;
    }
    const Byte* const cut = CutAt(p, end);
    if (!DecodeProper(p, cut, out))
        return fallBack(kept, held, bytes);
    length_ = out - reinterpret_cast<const char16_t*>(text_.constData());
    cutSize_ = int(end - cut);
    std::copy(cut, end, cut_);
}

void PageText::fallBack(qsizetype keptUnits, QByteArrayView held, QByteArrayView chunk) {
    raw_ = QStringView(text_.constData(), keptUnits).toUtf8();
    raw_.append(held).append(chunk);
    proper_ = false;
    text_ = QString();
    length_ = 0;
    cutSize_ = 0;
}

QString PageText::take() {
    QString text;
    if (proper_ && cutSize_ == 0 && bytes_ >= 3) {
        text_.resize(length_);
        // Only a body that begins with the byte-order mark begins with U+FEFF here.
        if (text_.startsWith(QChar(0xFEFF)))
            text_.remove(0, 1);
        if (text_.capacity() - text_.size() > text_.size() / 2)
            text_.squeeze();
        text = std::move(text_);
    } else {
        if (proper_) {
            raw_ = QStringView(text_.constData(), length_).toUtf8();
            raw_.append(reinterpret_cast<const char*>(cut_), cutSize_);
        }
        text = LooseText(raw_);
    }
    clear();
    return text;
}

}  // namespace engine
