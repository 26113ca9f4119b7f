#pragma once
// Turns the bytes of an image file into the engine's image: every format
// the window system's image readers know (PNG, JPEG, GIF, BMP, TGA, TIFF,
// WebP ... with the image-format plug-ins), then those the engine's own
// image library reads (SGI RGB among them). An image larger than the engine
// and graphics cards take is scaled down, with a note saying so.
#include <QByteArray>
#include <memory>
#include <string>

class QImage;
class SbImage;

namespace vrml {

struct DecodedImage {
    std::unique_ptr<SbImage> image;  // null when neither could read it
    std::string note;                // set when it was scaled down
    std::size_t bytes = 0;           // of the engine's image
};

// address (where the bytes came from) names the format when the bytes cannot.
DecodedImage decodeImage(const QByteArray& bytes, const std::string& address);
// An image the window system read already.
DecodedImage engineImage(const QImage& decoded, const std::string& address);
// The engine's reader is reading a file of the decoder's own at path.
bool decodingOwnFile(const char* path);

}  // namespace vrml
