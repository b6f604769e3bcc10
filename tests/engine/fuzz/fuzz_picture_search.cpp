// Fuzz target of a picture file (packages bring pictures): the file is decoded as the
// picture search loads it, twice, with the same outcome both times; a picture that loads is
// made into its search pattern and looked for on a small synthetic screen with every search
// kernel the processor runs, with and without sieving first, each of which must give the
// answer of the oracle kept with the search tests.
//
// Input: bytes 0-2 the tolerance (red, green, blue), byte 3 where the screen holds a copy of
// the picture and how its other pixels are made; the rest is the picture file.
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "engine/script_error.h"
#include "engine/search/fast_search.h"
#include "engine/search/picture_file.h"
#include "engine/search/picture_pattern.h"
#include "tests/engine/fuzz/fuzz_support.h"
#include "tests/search/oracle.h"

namespace {

using enginefuzz::Check;

QString g_path;

// The outcome of loading the file: its pixels, or nothing when it fails.
std::optional<platform::BgrxImage> Load() {
    try {
        return engine::LoadPicture(g_path);
    } catch (const engine::ScriptError&) {
        return std::nullopt;
    }
}

// A screen of 40 x 24 pixels: random colours, a few colours, or low-contrast noise (every
// channel in 96-159) from the seed, and the picture pasted at a place the seed gives when it
// fits, so that hits are found as well as missed.
platform::BgrxImage Screen(const platform::BgrxImage& picture, uint8_t seed) {
    platform::BgrxImage screen;
    screen.width = 40;
    screen.height = 24;
    screen.pixels.resize(std::size_t(screen.width) * screen.height);
    std::uint32_t state = 0x9E3779B9u * (seed + 1u);
    for (std::uint32_t& p : screen.pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p = (seed & 1)      ? state
            : (seed & 0x80) ? 0x60606060u + (state & 0x3f3f3f3fu)
                            : (state & 0x03030303u) * 0x55;
    }
    const int x = seed >> 1 & 7, y = seed >> 4 & 7;
    for (int py = 0; py < picture.height && y + py < screen.height; ++py) {
        for (int px = 0; px < picture.width && x + px < screen.width; ++px)
            screen.pixels[std::size_t(y + py) * screen.width + x + px] = picture.at(px, py);
    }
    return screen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    enginefuzz::MakeApplication();
    // Pictures whose headers announce gigapixels are refused by the decoders at this size.
    QImageReader::setAllocationLimit(16);
    static QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("picture"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    {
        QFile file(g_path);
        Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data) + 4, qint64(size - 4));
    }
    const std::optional<platform::BgrxImage> picture = Load();
    const std::optional<platform::BgrxImage> again = Load();
    Check(picture.has_value() == again.has_value());
    if (!picture)
        return 0;
    Check(picture->width > 0 && picture->height > 0 && again->pixels == picture->pixels);
    if (picture->width > 48 || picture->height > 32)
        return 0;  // the oracle compares every pixel at every offset: small pictures only

    const engine::Rgb tolerance{data[0], data[1], data[2]};
    const platform::BgrxImage screen = Screen(*picture, data[3]);
    const QString expected =
        searchtest::OracleFindPicture(*picture, screen, tolerance.r, tolerance.g, tolerance.b);
    const engine::PicturePattern pattern = engine::MakePicturePattern(*picture, tolerance);
    for (engine::SearchKernel kernel : {engine::SearchKernel::Scalar, engine::SearchKernel::Sse2,
                                        engine::SearchKernel::Avx2, engine::SearchKernel::Auto}) {
        if (!engine::KernelAvailable(kernel))
            continue;
        // Also with the offsets sieved before any is tried, so that every input takes the
        // sieves.
        for (engine::SieveUse sieve : {engine::SieveUse::Auto, engine::SieveUse::Always}) {
            const auto hit = engine::FindPattern(screen, pattern, kernel, sieve);
            const QString text = hit ? QStringLiteral("%1,%2").arg(hit->x).arg(hit->y) : QString();
            Check(text == expected);
        }
    }
    return 0;
}
