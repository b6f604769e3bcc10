/*
 * Rejects empty or oversized search rectangles and formats a hit as "x,y".
 */
#include "engine/search/search_area.h"

#include "engine/script_error.h"

namespace engine {

void CheckSearchArea(int w, int h) {
    if (w <= 0 || h <= 0) {
        throw ScriptError(QStringLiteral("The search rectangle %1 x %2 is empty").arg(w).arg(h));
    }
    // The product is taken in long long so that, for example, 65536 x 65536 cannot overflow int
    // before the comparison.
    if (static_cast<long long>(w) * h > kMaxSearchPixels) {
        throw ScriptError(
            QStringLiteral("The search rectangle %1 x %2 is too large").arg(w).arg(h));
    }
}

QString HitText(const SearchHit& hit) {
    return QStringLiteral("%1,%2").arg(hit.x).arg(hit.y);
}

}  // namespace engine
