#pragma once
// Small image files of one colour, for textures that must really load.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <string>

namespace qvtest {

inline std::string pngBytes(QRgb colour, int side = 4) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace qvtest
