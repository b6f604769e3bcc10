#include "engine/search/find_pic.h"

#include "engine/script_error.h"
#include "engine/search/fast_search.h"
#include "engine/search/picture_file.h"
#include "engine/search/picture_pattern.h"
#include "engine/search/search_area.h"

namespace engine {

QString FindPictureOnScreen(RunContext& run, int x, int y, int w, int h, const QString& file,
                            const QString& tolerance) {
    const Rgb tol = ParseColourText(tolerance);
    CheckSearchArea(w, h);
    if (file.isEmpty()) {
        throw ScriptError(QStringLiteral("No picture file is given"));
    }
    if (!PictureFileExists(file)) {
        ShowMissingPictureBox(run.host(), file);
        return {};
    }
    // A picture larger than the screen can never be on it; it is refused from its header
    // before it is decoded, which for such a picture (or a cut file claiming such a size)
    // takes seconds.
    platform::Desktop& desktop = run.desktop();
    const QSize screenSize = desktop.screenSize().value_or(QSize());
    const PicturePattern pattern = MakePicturePattern(LoadPicture(file, screenSize), tol);
    const std::unique_ptr<platform::ScreenPixels> screen = desktop.grabScreen(x, y, w, h);
    if (const auto hit = FindPattern(screen->view(), pattern))
        return HitText(*hit);
    return {};
}

}  // namespace engine
