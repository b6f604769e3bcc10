#include "engine/search/find_color.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/search/search_area.h"

namespace engine {

std::optional<SearchHit> FindColorInImage(const platform::BgrxImage& image, Rgb colour) {
    const std::uint32_t target = static_cast<std::uint32_t>(colour.r) << 16 |
                                 static_cast<std::uint32_t>(colour.g) << 8 |
                                 static_cast<std::uint32_t>(colour.b);
    const std::uint32_t* p = image.pixels.data();
    const std::size_t count = image.pixels.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels per step; a step that holds the colour is searched again one by one.
    const __m128i mask = _mm_set1_epi32(0xffffff);
    const __m128i want = _mm_set1_epi32(static_cast<int>(target));
    auto equal = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return _mm_cmpeq_epi32(_mm_and_si128(v, mask), want);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i any = _mm_or_si128(_mm_or_si128(equal(i), equal(i + 4)),
                                         _mm_or_si128(equal(i + 8), equal(i + 12)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    for (; i < count; ++i) {
        if ((p[i] & 0xffffff) == target) {
            return SearchHit{static_cast<int>(i % static_cast<std::size_t>(image.width)),
                             static_cast<int>(i / static_cast<std::size_t>(image.width))};
        }
    }
    return std::nullopt;
}

QString FindColorOnScreen(int x, int y, int w, int h, const QString& colour) {
    const QString origin = QStringLiteral("FindColorOnScreen");
    const Rgb rgb = ParseColourText(colour, origin);
    CheckSearchArea(w, h, origin);
    const platform::BgrxImage screen = platform::CaptureScreen(x, y, w, h);
    if (const auto hit = FindColorInImage(screen, rgb))
        return HitText(*hit);
    return {};
}

}  // namespace engine
