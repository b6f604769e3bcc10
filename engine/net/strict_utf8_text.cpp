#include "engine/net/strict_utf8_text.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/net/utf8_fast_path.h"
#include "platform/large_pages.h"

namespace engine {
namespace {

using Byte = unsigned char;

// Below this size one thread decodes alone: starting threads would cost more than it saves.
constexpr qsizetype kStretchMin = qsizetype(2) << 20;
constexpr unsigned kMaxThreads = 4;

bool IsContinuation(Byte b) {
    return (b & 0xC0) == 0x80;
}

// One character per byte that is no continuation byte.
qsizetype CountCharacters(const Byte* p, const Byte* end) {
    qsizetype count = end - p;
#if defined(__SSE2__)
    // Continuation bytes are counted in byte lanes (each compare gives -1), summed up
    // before a lane can overflow.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        __m128i lanes = zero;
        for (int round = 0; round < 255 && end - p >= 16; ++round, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(char(0xC0))),
                                                       _mm_set1_epi8(char(0x80))));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count -= _mm_cvtsi128_si64(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; p < end; ++p)
        count -= IsContinuation(*p);
    return count;
}

// Decodes the stretch [p, end) into [out, outEnd), the places counted for it; false at the
// first sequence that is not proper UTF-8 of at most three bytes (a sequence cut by `end`
// included).
bool DecodeStretch(const Byte* p, const Byte* const end, char16_t* out,
                   const char16_t* const outEnd) {
    while (p < end) {
        DecodeUtf8FastPath(p, end, out, outEnd);
        if (p == end)
            break;
        if (out == outEnd)
            return false;  // more characters than lead bytes: broken text
        const unsigned b = *p;
        const qsizetype left = end - p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            p += 1;
        } else if ((b & 0xE0) == 0xC0) {
            if (left < 2 || !IsContinuation(p[1]) || b < 0xC2)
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

// Runs job(0) .. job(count - 1), all but the first on threads of their own; where no
// thread can be started the jobs run here one after another.
template <typename Job>
void RunAll(unsigned count, const Job& job) {
    std::vector<std::thread> threads;
    unsigned started = 1;
    try {
        for (; started < count; ++started)
            threads.emplace_back(job, started);
    } catch (...) {
    }
    job(0);
    for (auto& thread : threads)
        thread.join();
    for (unsigned k = started; k < count; ++k)
        job(k);
}

}  // namespace

std::optional<QString> StrictUtf8Text(const QByteArray& bytes, QString recycled) {
    const Byte* begin = reinterpret_cast<const Byte*>(bytes.constData());
    const Byte* const end = begin + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        begin += 3;
    const qsizetype size = end - begin;

    const unsigned threads = unsigned(std::clamp<qsizetype>(
        std::min<qsizetype>(size / kStretchMin, std::thread::hardware_concurrency()), 1,
        kMaxThreads));
    // Stretch k is [cut[k], cut[k + 1]); a cut moves past continuation bytes to the next lead.
    std::vector<const Byte*> cut(threads + 1);
    cut[0] = begin;
    cut[threads] = end;
    for (unsigned k = 1; k < threads; ++k) {
        const Byte* p = begin + size / threads * k;
        for (int step = 0; step < 3 && p < end && IsContinuation(*p); ++step)
            ++p;
        cut[k] = p;
    }

    std::vector<qsizetype> offset(threads + 1, 0);
    if (threads > 1) {
        RunAll(threads, [&](unsigned k) { offset[k + 1] = CountCharacters(cut[k], cut[k + 1]); });
        for (unsigned k = 0; k < threads; ++k)
            offset[k + 1] += offset[k];
    } else {
        offset[1] = CountCharacters(begin, end);
    }

    const qsizetype length = offset[threads];
    QString text;
    if (recycled.isDetached() && recycled.capacity() >= length &&
        recycled.capacity() / 2 <= length) {
        text = std::move(recycled);
    }
    recycled = QString();
    text.resize(length);
    platform::PreferLargePages(text.data(), size_t(text.size()) * sizeof(char16_t));
    char16_t* const out = reinterpret_cast<char16_t*>(text.data());
    std::atomic<bool> proper = true;
    RunAll(threads, [&](unsigned k) {
        if (!DecodeStretch(cut[k], cut[k + 1], out + offset[k], out + offset[k + 1])) {
            proper = false;
        }
    });
    if (!proper)
        return std::nullopt;
    return text;
}

}  // namespace engine
