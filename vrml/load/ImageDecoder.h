#pragma once
// Turns the bytes of an image file into the engine's image: every format
// the window system's image readers know (PNG, JPEG, GIF, BMP, TGA, TIFF,
// WebP ... with the image-format plug-ins), then those the engine's own
// image library reads (SGI RGB among them).
#include <QByteArray>
#include <memory>
#include <string>

class SbImage;

namespace vrml {

// Null when neither can read it; address (where the bytes came from) names
// the format when the bytes cannot.
std::unique_ptr<SbImage> decodeImage(const QByteArray& bytes, const std::string& address);

}  // namespace vrml
