#pragma once

#include <QByteArrayView>
#include <QImage>

namespace engine {

// Checks that a picture file holds its whole picture. The picture decoders forgive a file
// that is cut short: a JPEG or GIF decoder fills what is missing with a plain colour and a
// BMP decoder leaves the missing rows as they were in memory, and none of them says so. A
// search for such a picture would find it, or not, at random.

// Whether the JPEG stream runs from its start-of-image marker through complete segments and
// scans to its end-of-image marker.
bool JpegIsWhole(QByteArrayView data);

// Whether the GIF stream's header, colour tables and blocks are complete up to and including
// the data of its first image (the frame the search reads).
bool GifFirstImageIsWhole(QByteArrayView data);

// Whether `first` and `second` (same size and format) hold the same pixels; the padding at
// the end of a row is not compared.
bool SamePixels(const QImage& first, const QImage& second);

// A copy of `image` in which every byte is inverted: decoded again over it, a picture gives
// the same pixels only where the decoder wrote every one of them.
QImage InvertedCopy(const QImage& image);

}  // namespace engine
