#pragma once

#include <QByteArray>
#include <QtEndian>

namespace searchtest {

// The start of a 24-bit BMP file of width x height pixels: both headers, claiming the whole
// picture, and the first row of pixels; everything after it is cut off.
inline QByteArray CutBmp(int width, int height) {
    const quint32 rowBytes = (quint32(width) * 3 + 3) / 4 * 4;
    const quint32 dataOffset = 14 + 40;
    QByteArray bmp(dataOffset, '\0');
    auto* b = reinterpret_cast<uchar*>(bmp.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(dataOffset + rowBytes * quint32(height), b + 2);  // file size
    qToLittleEndian<quint32>(dataOffset, b + 10);
    qToLittleEndian<quint32>(40, b + 14);  // BITMAPINFOHEADER
    qToLittleEndian<qint32>(width, b + 18);
    qToLittleEndian<qint32>(height, b + 22);
    qToLittleEndian<quint16>(1, b + 26);   // planes
    qToLittleEndian<quint16>(24, b + 28);  // bits per pixel, no compression
    qToLittleEndian<quint32>(rowBytes * quint32(height), b + 34);
    bmp.append(QByteArray(rowBytes, '\x7f'));
    return bmp;
}

}  // namespace searchtest
