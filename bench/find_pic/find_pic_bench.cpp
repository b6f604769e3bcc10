// The picture search on 1920 x 1080 screens in memory, with the tolerance os.find_pic
// passes, against two references on the same screen and picture:
// - OpenCV's template matching on grey images (squared differences, then minMaxLoc), the
//   fastest way a user of OpenCV would look for a picture; the grey images are made before
//   the clock starts, and OpenCV runs on one thread, as ours does (its thread pool makes
//   its times swing with the machine's load). Printed as
//   "bench find_pic-<case>: ours=... ref=... ratio=... ref-is=opencv-grey-1-thread".
// - A plain loop of the same rule built at -O2 (plain_search.cpp). Printed as
//   "bench find_pic-<case>-plain: ...". Where the plain loop would run for more than a few
//   seconds (the dot grids of the larger pictures take minutes), it searches every Nth
//   offset row only (at least four rows spread over the search, and the row of the hit)
//   and its time is scaled by the rows it left out; the line then ends in
//   "ref-sampled=1/N". Its lines end in "ref-is=plain-loop".
// Every answer is checked before anything is timed: ours against the case's known answer
// and the plain loop's; OpenCV's must find an exact copy of the picture where ours finds
// the picture and no exact copy where ours finds nothing.
//
// The cases: four ordinary ones (a desktop without the picture, noise, the picture in the
// desktop's last corner, a uniform screen against a picture that differs in its last pixel)
// and, for pictures of 8x8, 40x30, 200x150 and 800x600, the screens on which filter pixels
// help least (tests/search/adversarial_screens.h): the dot grid, a screen tiled with copies
// that differ in one pixel each, a uniform picture on a screen of its colour, and a uniform
// picture that differs in its last pixel; and, for pictures of 100x100, 200x100, 300x200
// and 400x300, low-contrast noise on a screen of the same noise (bench::LowNoiseImage), on
// which every picture pixel lets through nearly every screen pixel and nothing is found.
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_report.h"
#include "desktop_image.h"
#include "engine/search/fast_search.h"
#include "engine/search/picture_pattern.h"
#include "plain_search.h"
#include "tests/search/adversarial_screens.h"

namespace {

using engine::SearchHit;
using platform::BgrxImage;
using Answer = std::optional<SearchHit>;

const engine::Rgb kTolerance{88, 221, 255};  // what os.find_pic passes
constexpr std::uint32_t kGrey = 0x808080;

double Ms(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The median of up to `runs` timed runs after one untimed run, fewer when one run is long.
double MedianMs(int runs, const std::function<void()>& work) {
    const double first = Ms(work);
    runs = std::clamp(static_cast<int>(2000 / std::max(first, 0.001)), 1, runs);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Ms(work));
    return bench::Median(times);
}

BgrxImage Filled(int w, int h, std::uint32_t pixel) {
    BgrxImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h, pixel);
    return image;
}

bool CornersDiffer(const BgrxImage& image) {
    const std::uint32_t c = image.at(0, 0) & 0xffffff;
    return (image.at(image.width - 1, 0) & 0xffffff) != c ||
           (image.at(0, image.height - 1) & 0xffffff) != c ||
           (image.at(image.width - 1, image.height - 1) & 0xffffff) != c;
}

// The w x h part of a desktop (above its task bar) with the most pixels of the text's colour;
// with `cornersDiffer` only parts whose corners differ, so that the whole part is compared.
BgrxImage TextPatch(const BgrxImage& desktop, int w, int h, bool cornersDiffer) {
    const int areaH = desktop.height - 40;
    // Dark pixels summed over every rectangle from the top-left corner.
    std::vector<int> sum(static_cast<std::size_t>(desktop.width + 1) * (areaH + 1), 0);
    auto S = [&](int x, int y) -> int& {
        return sum[static_cast<std::size_t>(y) * (desktop.width + 1) + x];
    };
    for (int y = 0; y < areaH; ++y) {
        for (int x = 0; x < desktop.width; ++x) {
            S(x + 1, y + 1) = S(x, y + 1) + S(x + 1, y) - S(x, y) +
                              ((desktop.at(x, y) & 0xffffff) == bench::kTextColour);
        }
    }
    const int step = std::max(1, std::min(w, h) / 2);
    int bestX = 0, bestY = 0, bestDark = -1;
    for (int y = 0; y + h <= areaH; y += step) {
        for (int x = 0; x + w <= desktop.width; x += step) {
            const int dark = S(x + w, y + h) - S(x, y + h) - S(x + w, y) + S(x, y);
            if (dark > bestDark &&
                (!cornersDiffer || CornersDiffer(bench::Crop(desktop, x, y, w, h)))) {
                bestDark = dark;
                bestX = x;
                bestY = y;
            }
        }
    }
    return bench::Crop(desktop, bestX, bestY, w, h);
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
    std::string name;
    BgrxImage screen;
    BgrxImage picture;
    Answer expected;  // the rule's first hit
    engine::PicturePattern pattern{};
};

// Where the picture's box lies when the picture's top-left corner is at (x, y).
Answer BoxAt(const BgrxImage& picture, int x, int y) {
    const engine::PicturePattern p = engine::MakePicturePattern(picture, kTolerance);
    return SearchHit{x + p.boxX, y + p.boxY};
}

std::vector<Case> MakeCases() {
    constexpr int kW = 1920, kH = 1080;
    std::vector<Case> cases;
    const BgrxImage desktop = bench::DesktopImage(1);
    const BgrxImage patch = TextPatch(bench::DesktopImage(2), 50, 50, false);
    cases.push_back({"desktop-absent", desktop, patch, std::nullopt});
    cases.push_back(
        {"noise-absent", bench::NoiseImage(kW, kH, 3), bench::NoiseImage(50, 50, 4), std::nullopt});
    {
        Case present{"desktop-present-bottom-right", desktop, patch, BoxAt(patch, 1860, 1020)};
        Paste(present.screen, patch, 1860, 1020);
        cases.push_back(std::move(present));
    }
    {
        // Every offset passes all pixels but the last, in comparison order.
        BgrxImage picture = Filled(50, 50, kGrey);
        picture.pixels.back() = 0x000000;
        cases.push_back(
            {"uniform-fails-at-last-pixel", Filled(kW, kH, kGrey), picture, std::nullopt});
    }

    const BgrxImage textDesktop = bench::DesktopImage(2);
    const int sizes[][2] = {{8, 8}, {40, 30}, {200, 150}, {800, 600}};
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1];
        const std::string tag = std::to_string(W) + "x" + std::to_string(H);
        cases.push_back({"dotgrid-" + tag, searchtest::DotGridScreen(kW, kH, W, H, kGrey, 0),
                         Filled(W, H, kGrey), std::nullopt});
        {
            // Every copy but the last whole one differs from the picture in one pixel.
            const BgrxImage picture = TextPatch(textDesktop, W, H, true);
            const int across = (kW + W - 1) / W;
            const int lastX = kW / W - 1, lastY = kH / H - 1;
            cases.push_back({"nearcopies-" + tag,
                             searchtest::NearCopiesScreen(picture, kW, kH, lastY * across + lastX),
                             picture, BoxAt(picture, lastX * W, lastY * H)});
        }
        cases.push_back(
            {"uniform-" + tag, Filled(kW, kH, kGrey), Filled(W, H, kGrey), SearchHit{0, 0}});
        BgrxImage lastPixel = Filled(W, H, kGrey);
        lastPixel.pixels.back() = 0x000000;
        cases.push_back(
            {"uniform-last-pixel-" + tag, Filled(kW, kH, kGrey), lastPixel, std::nullopt});
    }
    const BgrxImage lowNoise = bench::LowNoiseImage(kW, kH, 5);
    const int lowNoiseSizes[][2] = {{100, 100}, {200, 100}, {300, 200}, {400, 300}};
    for (const auto& size : lowNoiseSizes) {
        const int W = size[0], H = size[1];
        cases.push_back({"lownoise-" + std::to_string(W) + "x" + std::to_string(H), lowNoise,
                         bench::LowNoiseImage(W, H, 6 + W), std::nullopt});
    }
    for (Case& c : cases)
        c.pattern = engine::MakePicturePattern(c.picture, kTolerance);
    return cases;
}

std::string Text(const Answer& a) {
    return a ? std::to_string(a->x) + "," + std::to_string(a->y) : std::string("nothing");
}

bool Same(const Answer& a, const Answer& b) {
    return a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y));
}

Answer Ours(const Case& c) {
    return engine::FindPattern(c.screen, engine::MakePicturePattern(c.picture, kTolerance));
}

cv::Mat Grey(const BgrxImage& image) {
    const cv::Mat bgrx(image.height, image.width, CV_8UC4,
                       const_cast<std::uint32_t*>(image.pixels.data()));
    cv::Mat grey;
    cv::cvtColor(bgrx, grey, cv::COLOR_BGRA2GRAY);
    return grey;
}

struct CvAnswer {
    cv::Mat scores;  // squared differences per place of the picture's top-left corner
    double min = 0;
    cv::Point minAt;
};

CvAnswer OpenCvSearch(const cv::Mat& screen, const cv::Mat& picture) {
    CvAnswer a;
    cv::matchTemplate(screen, picture, a.scores, cv::TM_SQDIFF);
    cv::minMaxLoc(a.scores, &a.min, nullptr, &a.minAt, nullptr);
    return a;
}

// OpenCV agrees with ours: where ours finds the picture, OpenCV's best place is an exact
// copy there (or one as good: a uniform screen has exact copies everywhere); where ours
// finds nothing, OpenCV finds no exact copy anywhere. Exact means below the rounding of
// its float sums, far below one pixel off by a grey step of 64.
bool OpenCvAgrees(const Case& c, const Answer& ours, const CvAnswer& cv, std::string* why) {
    const cv::Mat picture = Grey(c.picture);
    const double sumSquares = cv::norm(picture, cv::NORM_L2SQR);
    const double exact = 1e-6 * sumSquares + 64;
    if (!ours) {
        *why = "OpenCV's best " + std::to_string(cv.min);
        return cv.min > exact;
    }
    const cv::Point at(ours->x - c.pattern.boxX, ours->y - c.pattern.boxY);
    const double there = cv.scores.at<float>(at);
    *why = "OpenCV's best " + std::to_string(cv.min) + " at " + std::to_string(cv.minAt.x) + "," +
           std::to_string(cv.minAt.y) + ", ours scores " + std::to_string(there);
    return there <= exact && (cv.minAt == at || there <= cv.min + exact);
}

// The plain loop over every offset row, or over every Nth row when that would take more
// than a few seconds: its time (scaled to all rows) and the N used.
struct PlainTiming {
    double ms = 0;
    int rowStep = 1;
};

PlainTiming TimePlain(const Case& c, const Answer& ours, bool* agrees) {
    const int rows = bench::OffsetRows(c.screen, c.pattern);
    const int hitRow = ours ? ours->y - c.pattern.boxY : -1;
    // The rows searched up to and with the hit row (or all rows): the plain loop stops at
    // its hit, so only they count.
    auto searched = [&](const bench::PlainRows& only) {
        const int last = hitRow >= 0 ? hitRow : rows - 1;
        int n = 0;
        for (int sy = 0; sy <= last; ++sy)
            n += only.Searched(sy);
        return std::max(n, 1);
    };
    const int all = searched({});
    Answer plain;
    // Milliseconds for every row, guessed from the rows `only` names.
    auto scaled = [&](const bench::PlainRows& only) {
        const double ms = Ms([&] {
            plain = bench::PlainFindPattern(
                c.screen, engine::MakePicturePattern(c.picture, kTolerance), only);
        });
        return ms * all / searched(only);
    };
    // Four rows spread over the search (with the hit row) for a first guess.
    const int pilotStep = std::max(1, rows / 4);
    const bench::PlainRows pilot{pilotStep, pilotStep / 2, hitRow};
    const double guess = scaled(pilot);
    PlainTiming t;
    if (guess <= 3000) {
        t.ms = MedianMs(guess < 700 ? 3 : 1, [&] { scaled({}); });
    } else {
        // Enough rows for about a second and a half, but no fewer than the four.
        t.rowStep = std::min(pilotStep, static_cast<int>(guess / 1500) + 1);
        t.ms = t.rowStep == pilotStep ? guess : scaled({t.rowStep, t.rowStep / 2, hitRow});
    }
    *agrees = Same(plain, ours);
    return t;
}

void Report(const std::string& name, double ours, double ref, const std::string& note) {
    std::printf("bench %s: ours=%.3fms ref=%.3fms ratio=%.5f%s\n", name.c_str(), ours, ref,
                ours / ref, note.c_str());
    std::fflush(stdout);
}

}  // namespace

// With an argument, only the cases whose name holds it.
int main(int argc, char** argv) {
    cv::setNumThreads(1);
    int status = 0;
    for (const Case& c : MakeCases()) {
        const std::string name = "find_pic-" + c.name;
        if (argc > 1 && name.find(argv[1]) == std::string::npos)
            continue;
        const Answer ours = Ours(c);
        if (!Same(ours, c.expected)) {
            std::fprintf(stderr, "bench %s: ours found %s where the picture is at %s\n",
                         name.c_str(), Text(ours).c_str(), Text(c.expected).c_str());
            status = 1;
            continue;
        }
        const cv::Mat screenGrey = Grey(c.screen), pictureGrey = Grey(c.picture);
        std::string why;
        if (!OpenCvAgrees(c, ours, OpenCvSearch(screenGrey, pictureGrey), &why)) {
            std::fprintf(stderr, "bench %s: OpenCV disagrees with %s: %s\n", name.c_str(),
                         Text(ours).c_str(), why.c_str());
            status = 1;
            continue;
        }
        bool plainAgrees = false;
        const PlainTiming plain = TimePlain(c, ours, &plainAgrees);
        if (!plainAgrees) {
            std::fprintf(stderr, "bench %s: the plain loop disagrees with %s\n", name.c_str(),
                         Text(ours).c_str());
            status = 1;
            continue;
        }

        const double oursMs = MedianMs(15, [&] { (void)Ours(c); });
        const double cvMs = MedianMs(3, [&] { (void)OpenCvSearch(screenGrey, pictureGrey); });
        Report(name, oursMs, cvMs, " ref-is=opencv-grey-1-thread");
        Report(name + "-plain", oursMs, plain.ms,
               (plain.rowStep == 1 ? "" : " ref-sampled=1/" + std::to_string(plain.rowStep)) +
                   " ref-is=plain-loop");
    }
    return status;
}
