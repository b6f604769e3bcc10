#include "engine/search/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "engine/host.h"
#include "engine/script_error.h"
#include "engine/search/whole_picture.h"

namespace engine {
namespace {

[[noreturn]] void CannotRead(const QString& path, const QString& reason) {
    throw ScriptError(QStringLiteral("The picture %1 cannot be read: %2").arg(path, reason));
}

// Throws when the picture is wider or higher than `largest` (when that is given).
void RefuseLargerThan(const QString& path, QSize size, QSize largest) {
    if (!largest.isValid() ||
        (size.width() <= largest.width() && size.height() <= largest.height()))
        return;
    throw ScriptError(QStringLiteral("The picture %1 is %2 x %3 pixels, larger than the screen "
                                     "%4 x %5")
                          .arg(path)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(largest.width())
                          .arg(largest.height()));
}

// Whether the file holds its whole picture, as far as the format tells. The PNG decoder
// checks its own stream and fails on a cut one; JPEG and GIF streams are walked to their end
// here; for the other formats (BMP among them) the picture is decoded a second time over
// the inverse of the first result, so any pixel the decoder did not write shows as a
// difference.
bool HoldsWholePicture(const QString& path, const QByteArray& format, const QImage& decoded) {
    if (format == "png")
        return true;
    if (format == "jpeg" || format == "gif") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const uchar* mapped = file.map(0, file.size());
        const QByteArray read = mapped ? QByteArray() : file.readAll();
        const QByteArrayView data =
            mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(read);
        return format == "jpeg" ? JpegIsWhole(data) : GifFirstImageIsWhole(data);
    }
    QImageReader again(path, format);
    again.setAutoTransform(false);
    QImage second = InvertedCopy(decoded);
    return again.read(&second) && SamePixels(decoded, second);
}

}  // namespace

bool PictureFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(u'.');
}

platform::BgrxImage LoadPicture(const QString& path, QSize largest) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // Asked before the read: afterwards the reader no longer knows them.
    const QByteArray format = reader.format();
    const QSize announced = reader.size();
    if (announced.isValid())
        RefuseLargerThan(path, announced, largest);
    QImage image;
    // A decoder that gives up part way may still hand back a picture: only a read that
    // succeeds, at the size the file announces, over the whole file, counts.
    if (!reader.read(&image) || image.isNull())
        CannotRead(path, reader.errorString());
    if ((announced.isValid() && image.size() != announced) ||
        !HoldsWholePicture(path, format, image)) {
        CannotRead(path, QStringLiteral("the file is damaged or cut short"));
    }
    RefuseLargerThan(path, image.size(), largest);  // a format whose header tells no size
    // RGB32 holds 0xffRRGGBB per pixel: blue, green, red and a reserved byte in memory.
    image = image.convertToFormat(QImage::Format_RGB32);
    platform::BgrxImage picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    image.constScanLine(y), static_cast<std::size_t>(picture.width) * 4);
    }
    return picture;
}

void ShowMissingPictureBox(EngineHost& host, const QString& path) {
    host.showMessage(QStringLiteral("image") + path + QStringLiteral("can not finf"),
                     QStringLiteral("ERR : Wrong !"), EngineHost::MessageIcon::Error);
}

}  // namespace engine
