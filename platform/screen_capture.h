#pragma once

#include "platform/pixels.h"

namespace platform {

// The size of the X screen (the root window) in physical pixels; false without an X server.
bool ScreenSize(int* width, int* height);

enum class CaptureMethod {
    Auto,      // shared memory when the server offers it, else a plain image request
    Shm,       // shared memory only (the benchmark compares the two)
    GetImage,  // the plain image request only
};

// Copies the rectangle (x, y, w, h) of the screen, w and h greater than 0. The part that
// lies outside the screen is black; a rectangle wholly off the screen, a missing X server
// or a failed request gives black pixels and never ends the process.
BgrxImage CaptureScreen(int x, int y, int w, int h, CaptureMethod method = CaptureMethod::Auto);

// The rectangle (x, y, w, h) of the screen for reading where it lies: when the rectangle is
// wholly on the screen and the server writes the shared-memory segment in the layout of
// BgrxImage, the view is the segment itself and nothing is copied; otherwise it is a copy
// made by CaptureScreen. The server writes the segment only while a capture request waits
// for its reply, so the pixels hold still while the object lives; meanwhile other captures
// leave the segment alone (they copy through the plain image request).
class ScreenCapture : public ScreenPixels {
public:
    ScreenCapture(int x, int y, int w, int h);
    ~ScreenCapture() override;
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    const PixelView& view() const override { return view_; }
    // Whether the view is the shared segment.
    bool inPlace() const { return inPlace_; }

private:
    BgrxImage copy_;
    PixelView view_;
    bool inPlace_ = false;
};

}  // namespace platform
