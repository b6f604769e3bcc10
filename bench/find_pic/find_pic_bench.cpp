// The picture search on 1920 x 1080 screens in memory against OpenCV's template matching
// (squared differences, then the minimum's place) on the same images. Each case checks
// our answer before it is timed, and prints
// "bench find_pic-<case>: ours=<ms>ms ref=<ms>ms ratio=<ours/ref>".
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "desktop_image.h"
#include "engine/search/fast_search.h"
#include "engine/search/picture_pattern.h"

namespace {

using platform::BgrxImage;

const engine::Rgb kTolerance{88, 221, 255};  // what os.find_pic passes

double MedianMs(int runs, const std::function<void()>& work) {
    work();  // warm caches and pages
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

cv::Mat AsMat(const BgrxImage& image) {
    return cv::Mat(image.height, image.width, CV_8UC4,
                   const_cast<std::uint32_t*>(image.pixels.data()));
}

// The 50 x 50 part of a desktop with the most text in it.
BgrxImage TextPatch(const BgrxImage& desktop) {
    int bestX = 0, bestY = 0, bestDark = -1;
    for (int y = 0; y + 50 <= desktop.height - 40; y += 25) {
        for (int x = 0; x + 50 <= desktop.width; x += 25) {
            int dark = 0;
            for (int yy = 0; yy < 50; yy += 2) {
                for (int xx = 0; xx < 50; xx += 2)
                    dark += (desktop.at(x + xx, y + yy) & 0xff) < 40;
            }
            if (dark > bestDark) {
                bestDark = dark;
                bestX = x;
                bestY = y;
            }
        }
    }
    return bench::Crop(desktop, bestX, bestY, 50, 50);
}

void Paste(BgrxImage& screen, const BgrxImage& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
        std::copy_n(
            picture.pixels.begin() + static_cast<std::ptrdiff_t>(row) * picture.width,
            picture.width,
            screen.pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * screen.width + x);
    }
}

struct Case {
    const char* name;
    BgrxImage screen;
    BgrxImage picture;
    std::optional<engine::SearchHit> expected;  // where the picture lies, if anywhere
};

std::optional<engine::SearchHit> Ours(const Case& c) {
    return engine::FindPattern(c.screen, engine::MakePicturePattern(c.picture, kTolerance));
}

}  // namespace

int main() {
    std::vector<Case> cases;
    const BgrxImage desktop = bench::DesktopImage(1);
    const BgrxImage patch = TextPatch(bench::DesktopImage(2));
    cases.push_back({"desktop-absent", desktop, patch, std::nullopt});
    cases.push_back({"noise-absent", bench::NoiseImage(1920, 1080, 3), bench::NoiseImage(50, 50, 4),
                     std::nullopt});
    {
        Case present{"desktop-present-bottom-right", desktop, patch, std::nullopt};
        Paste(present.screen, patch, 1860, 1020);
        const engine::PicturePattern pattern = engine::MakePicturePattern(patch, kTolerance);
        present.expected = engine::SearchHit{1860 + pattern.boxX, 1020 + pattern.boxY};
        cases.push_back(std::move(present));
    }
    {
        // Every offset passes all pixels but the last, in comparison order.
        Case uniform{"uniform-fails-at-last-pixel", {}, {}, std::nullopt};
        uniform.screen.width = 1920;
        uniform.screen.height = 1080;
        uniform.screen.pixels.assign(1920 * 1080, 0x808080);
        uniform.picture.width = 50;
        uniform.picture.height = 50;
        uniform.picture.pixels.assign(50 * 50, 0x808080);
        uniform.picture.pixels.back() = 0x008080;  // red 128 -> 0: beyond the tolerance
        cases.push_back(std::move(uniform));
    }

    int status = 0;
    for (const Case& c : cases) {
        const auto hit = Ours(c);
        const bool right = hit.has_value() == c.expected.has_value() &&
                           (!hit || (hit->x == c.expected->x && hit->y == c.expected->y));
        if (!right) {
            std::fprintf(stderr, "bench find_pic-%s: wrong answer %s\n", c.name,
                         hit ? "(a hit)" : "(nothing)");
            status = 1;
            continue;
        }
        const double ours = MedianMs(15, [&] { (void)Ours(c); });
        const cv::Mat screen = AsMat(c.screen), picture = AsMat(c.picture);
        const double ref = MedianMs(3, [&] {
            cv::Mat result;
            cv::matchTemplate(screen, picture, result, cv::TM_SQDIFF);
            double minValue = 0, maxValue = 0;
            cv::Point minAt, maxAt;
            cv::minMaxLoc(result, &minValue, &maxValue, &minAt, &maxAt);
        });
        std::printf("bench find_pic-%s: ours=%.3fms ref=%.1fms ratio=%.5f\n", c.name, ours, ref,
                    ours / ref);
        std::fflush(stdout);
    }
    return status;
}
