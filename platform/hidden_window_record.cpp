#include "platform/hidden_window_record.h"

// Qt headers (through x11_connection.h) must come before Xlib's.
#include <cstdint>

#include "platform/x11_connection.h"
#include "platform/x11_properties.h"

#include <X11/Xatom.h>

namespace platform::windows {
namespace {

using namespace platform::x11;

constexpr const char* kProperty = "_TARNEVIK_HIDDEN_WINDOW";

// The property's items, each a signed 32-bit INTEGER: left, top, right, bottom, frame left,
// frame top, minimised (0 or 1), then the state atoms. Atoms are the server's own numbers,
// which stay valid as long as the window (and so the record) exists.
enum Item { kLeft, kTop, kRight, kBottom, kFrameLeft, kFrameTop, kMinimised, kStates };

int Signed32(long item) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(item));
}

}  // namespace

void WriteHiddenRecord(Display* d, Window w, const HiddenRecord& record) {
    std::vector<long> items = {record.outer.left,         record.outer.top, record.outer.right,
                               record.outer.bottom,       record.frameLeft, record.frameTop,
                               record.minimised ? 1L : 0L};
    items.insert(items.end(), record.states.begin(), record.states.end());
    XChangeProperty(d, w, AtomFor(d, kProperty), XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
}

std::optional<HiddenRecord> ReadHiddenRecord(Display* d, Window w) {
    const std::vector<long> items = LongProperty(d, w, kProperty);
    if (items.size() < kStates)
        return std::nullopt;
    HiddenRecord record;
    record.outer = Rect{Signed32(items[kLeft]), Signed32(items[kTop]), Signed32(items[kRight]),
                        Signed32(items[kBottom])};
    record.frameLeft = Signed32(items[kFrameLeft]);
    record.frameTop = Signed32(items[kFrameTop]);
    const long minimised = items[kMinimised];
    if (record.outer.right < record.outer.left || record.outer.bottom < record.outer.top ||
        (minimised != 0 && minimised != 1))
        return std::nullopt;
    record.minimised = minimised == 1;
    record.states.assign(items.begin() + kStates, items.end());
    return record;
}

void RemoveHiddenRecord(Display* d, Window w) {
    XDeleteProperty(d, w, AtomFor(d, kProperty));
}

}  // namespace platform::windows
