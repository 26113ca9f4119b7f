#include "vrml/load/ImageDecoder.h"

#include <Inventor/SbImage.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "vrml/fetch/Url.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kScaledDown = "Image %s is %s x %s pixels; it is drawn at %s x %s";
// The engine keeps an image's sides in 16 bits, and graphics cards seldom
// take more than this.
constexpr int kMaxImageSide = 8192;

// The file the engine's reader is given now, or empty.
QByteArray& ownFile() {
    static QByteArray path;
    return path;
}

// An image with no side longer than the engine and the graphics card take.
QImage fitted(const QImage& decoded) {
    if (decoded.width() <= kMaxImageSide && decoded.height() <= kMaxImageSide) {
        return decoded;
    }
    return decoded.scaled(std::min(decoded.width(), kMaxImageSide),
                          std::min(decoded.height(), kMaxImageSide), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

std::string sizeNote(const std::string& address, const QImage& decoded, const QImage& drawn) {
    if (decoded.size() == drawn.size()) {
        return {};
    }
    return fillIn(kScaledDown,
                  {address, std::to_string(decoded.width()), std::to_string(decoded.height()),
                   std::to_string(drawn.width()), std::to_string(drawn.height())});
}

std::size_t imageBytes(const SbImage& image) {
    SbVec3s size;
    int bpp = 0;
    image.getValue(size, bpp);
    return static_cast<std::size_t>(size[0]) * std::max<short>(size[1], 1) *
           std::max<short>(size[2], 1) * bpp;
}

// The engine's image library reads files only: the bytes go through a
// temporary file of the browser's own, named with the image's suffix (it
// tells TGA files, which have no mark of their own, by their name).
std::unique_ptr<SbImage> decodeWithEngine(const QByteArray& bytes, const QByteArray& suffix) {
    QString name = QDir::tempPath() + QStringLiteral("/quorvane-image-XXXXXX");
    const bool plain = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
    if (!suffix.isEmpty() && suffix.size() <= 8 && plain) {
        name += QLatin1Char('.') + QString::fromLatin1(suffix);
    }
    QTemporaryFile file(name);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        return nullptr;
    }
    auto image = std::make_unique<SbImage>();
    ownFile() = file.fileName().toLocal8Bit();
    const bool read = image->readFile(ownFile().constData()) && image->hasData();
    ownFile().clear();
    return read ? std::move(image) : nullptr;
}

}  // namespace

// The engine's image: rows bottom up, 3 or 4 bytes a pixel.
DecodedImage engineImage(const QImage& decoded, const std::string& address) {
    const QImage drawn = fitted(decoded);
    const bool alpha = drawn.hasAlphaChannel();
    const QImage img =
        drawn.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
            .mirrored(false, true);
    const int bpp = alpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(img.width()) * img.height() * bpp);
    for (int y = 0; y < img.height(); ++y) {
        std::memcpy(&bytes[static_cast<size_t>(y) * img.width() * bpp], img.constScanLine(y),
                    static_cast<size_t>(img.width()) * bpp);
    }
    DecodedImage out;
    out.image = std::make_unique<SbImage>();
    out.image->setValue(SbVec2s(static_cast<short>(img.width()), static_cast<short>(img.height())),
                        bpp, bytes.data());
    out.note = sizeNote(address, decoded, drawn);
    out.bytes = bytes.size();
    return out;
}

DecodedImage decodeImage(const QByteArray& bytes, const std::string& address) {
    QImage decoded;
    if (decoded.loadFromData(bytes) && !decoded.isNull()) {
        return engineImage(decoded, address);
    }
    // Some formats (TGA) cannot be told from their bytes: the name says.
    const QByteArray suffix = QFileInfo(QString::fromStdString(splitFragment(address).first))
                                  .suffix()
                                  .toLower()
                                  .toLatin1();
    if (!suffix.isEmpty() && decoded.loadFromData(bytes, suffix.constData()) && !decoded.isNull()) {
        return engineImage(decoded, address);
    }
    // A format the window system knows but could not read is broken; only
    // the others go to the engine's reader.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!QImageReader::imageFormat(&buffer).isEmpty()) {
        return {};
    }
    DecodedImage out;
    out.image = decodeWithEngine(bytes, suffix);
    if (out.image) {
        out.bytes = imageBytes(*out.image);
    }
    return out;
}

bool decodingOwnFile(const char* path) {
    return !ownFile().isEmpty() && ownFile() == path;
}

}  // namespace vrml
