/*
 * Finds the first pixel, in row-major order, whose red, green and blue equal a colour exactly, in
 * an image or in a captured screen rectangle. Each row is scanned by FindInRow, which can skip
 * whole 16-pixel blocks with SSE2 and then checks pixels one by one from the first block that may
 * hold the colour.
 */
#include "engine/search/find_color.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/search/search_area.h"

namespace engine {

namespace {

// The first pixel of one row that has the colour, or -1.
int FindInRow(const std::uint32_t* p, int count, std::uint32_t target) {
    int i = 0;
#if defined(__SSE2__)
    // Sixteen pixels per step; a step that holds the colour is searched again one by one.
    const __m128i mask = _mm_set1_epi32(0xffffff);
    const __m128i want = _mm_set1_epi32(static_cast<int>(target));
    auto equal = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        return _mm_cmpeq_epi32(_mm_and_si128(v, mask), want);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i any = _mm_or_si128(_mm_or_si128(equal(i), equal(i + 4)),
                                         _mm_or_si128(equal(i + 8), equal(i + 12)));
        // The scan stops at the first block holding a match. The scalar loop below resumes at that
        // block's start, so it returns the exact first matching pixel; it also covers a tail of
        // fewer than 16 pixels.
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    for (; i < count; ++i) {
        if ((p[i] & 0xffffff) == target)
            return i;
    }
    return -1;
}

}  // namespace

std::optional<SearchHit> FindColorInImage(const platform::PixelView& image, Rgb colour) {
    // The target is packed red, green, blue from the high byte down; e.g. r 0x12, g 0x34, b 0x56
    // gives 0x123456.
    const std::uint32_t target = static_cast<std::uint32_t>(colour.r) << 16 |
                                 static_cast<std::uint32_t>(colour.g) << 8 |
                                 static_cast<std::uint32_t>(colour.b);
    for (int y = 0; y < image.height; ++y) {
        const int x = FindInRow(image.pixels + y * image.stride, image.width, target);
        if (x >= 0)
            return SearchHit{x, y};
    }
    return std::nullopt;
}

std::optional<SearchHit> FindColorInImage(const platform::BgrxImage& image, Rgb colour) {
    return FindColorInImage(platform::ViewOf(image), colour);
}

QString FindColorOnScreen(platform::Desktop& desktop, int x, int y, int w, int h,
                          const QString& colour) {
    const Rgb rgb = ParseColourText(colour);
    // The rectangle is checked before the screen is captured.
    CheckSearchArea(w, h);
    const std::unique_ptr<platform::ScreenPixels> screen = desktop.grabScreen(x, y, w, h);
    if (const auto hit = FindColorInImage(screen->view(), rgb))
        return HitText(*hit);
    return {};
}

}  // namespace engine
