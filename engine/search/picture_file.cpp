#include "engine/search/picture_file.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <cstring>

#include "engine/script_error.h"

namespace engine {
namespace {
// The code of the error "invalid picture".
constexpr int kInvalidPicture = 481;
}  // namespace

bool PictureFileExists(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.fileName().startsWith(u'.');
}

platform::BgrxImage LoadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        throw ScriptError(
            kInvalidPicture, QStringLiteral("FindPictureOnScreen"),
            QStringLiteral("The picture %1 cannot be read: %2").arg(path, reader.errorString()));
    }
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

void ShowMissingPictureBox(const QString& path) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ERR : Wrong !"),
                    QStringLiteral("image") + path + QStringLiteral("can not finf"),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

}  // namespace engine
