#include "vrml/load/ImageDecoder.h"

#include <Inventor/SbImage.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>
#include <cstring>
#include <vector>

#include "vrml/fetch/Url.h"

namespace vrml {
namespace {

// The engine's image: rows bottom up, 3 or 4 bytes a pixel.
std::unique_ptr<SbImage> toEngineImage(const QImage& decoded) {
    const bool alpha = decoded.hasAlphaChannel();
    QImage img = decoded.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                     .mirrored(false, true);
    const int bpp = alpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(img.width()) * img.height() * bpp);
    for (int y = 0; y < img.height(); ++y) {
        std::memcpy(&bytes[static_cast<size_t>(y) * img.width() * bpp], img.constScanLine(y),
                    static_cast<size_t>(img.width()) * bpp);
    }
    auto out = std::make_unique<SbImage>();
    out->setValue(SbVec2s(static_cast<short>(img.width()), static_cast<short>(img.height())), bpp,
                  bytes.data());
    return out;
}

// The engine's image library reads files only: the bytes go through a
// temporary file of the browser's own.
std::unique_ptr<SbImage> decodeWithEngine(const QByteArray& bytes) {
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        return nullptr;
    }
    auto image = std::make_unique<SbImage>();
    if (!image->readFile(file.fileName().toLocal8Bit().constData()) || !image->hasData()) {
        return nullptr;
    }
    return image;
}

}  // namespace

std::unique_ptr<SbImage> decodeImage(const QByteArray& bytes, const std::string& address) {
    QImage decoded;
    if (decoded.loadFromData(bytes) && !decoded.isNull()) {
        return toEngineImage(decoded);
    }
    // Some formats (TGA) cannot be told from their bytes: the name says.
    const QByteArray suffix = QFileInfo(QString::fromStdString(splitFragment(address).first))
                                  .suffix()
                                  .toLower()
                                  .toLatin1();
    if (!suffix.isEmpty() && decoded.loadFromData(bytes, suffix.constData()) && !decoded.isNull()) {
        return toEngineImage(decoded);
    }
    // A format the window system knows but could not read is broken; only
    // the others go to the engine's reader.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader::imageFormat(&buffer).isEmpty()) {
        return nullptr;
    }
    return decodeWithEngine(bytes);
}

}  // namespace vrml
