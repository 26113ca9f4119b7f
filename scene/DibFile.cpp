#include "scene/DibFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "view/FileError.h"

namespace {

constexpr std::size_t kBitCountOffset = 14;
constexpr int kMaxPaletteBits = 8;
constexpr std::uint32_t kPaletteEntrySize = 4;
constexpr std::uint32_t kRowAlignment = 4;

std::uint32_t Read32(const DibBlock& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t Read16(const DibBlock& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

template <class Out>
void Put16(Out& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

template <class Out>
void Put32(Out& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t PaletteEntries(std::uint16_t bitCount) {
    return bitCount <= kMaxPaletteBits ? 1u << bitCount : 0u;
}

std::uint32_t RowBytes(int width, int bitCount) {
    const std::uint32_t bits = static_cast<std::uint32_t>(width) * bitCount;
    return (bits + 8 * kRowAlignment - 1) / (8 * kRowAlignment) * kRowAlignment;
}

void PutInfoHeader(DibBlock& dib, const QImage& image, int bitCount, std::uint32_t imageBytes) {
    Put32(dib, 0, kInfoHeaderSize);
    Put32(dib, 4, static_cast<std::uint32_t>(image.width()));
    Put32(dib, 8, static_cast<std::uint32_t>(image.height()));  // positive: bottom-up
    Put16(dib, 12, 1);                                          // planes
    Put16(dib, kBitCountOffset, static_cast<std::uint16_t>(bitCount));
    Put32(dib, 16, 0);  // uncompressed
    Put32(dib, 20, imageBytes);
    Put32(dib, 24, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    Put32(dib, 28, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    // Colours used and important stay 0.
}

// 24 bits: the rows of a BGR picture as they are, bottom row first.
void PutRows24(DibBlock& dib, const QImage& image, std::uint32_t rowBytes) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    const std::size_t used = std::size_t(bgr.width()) * 3;
    const int height = bgr.height();
    for (int y = 0; y < height; ++y) {
        std::memcpy(dib.data() + kInfoHeaderSize + std::size_t(y) * rowBytes,
                    bgr.constScanLine(height - 1 - y), used);
    }
}

// 32 bits: blue, green, red and an unused byte, bottom row first.
void PutRows32(DibBlock& dib, const QImage& image, std::uint32_t rowBytes) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int height = rgb.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(height - 1 - y));
        std::uint8_t* out = dib.data() + kInfoHeaderSize + std::size_t(y) * rowBytes;
        for (int x = 0; x < rgb.width(); ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(qBlue(src[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(src[x]));
            out[2] = static_cast<std::uint8_t>(qRed(src[x]));
            out[3] = 0xFF;
        }
    }
}

[[noreturn]] void ThrowWriteError(QSaveFile& file, const std::string& path) {
    const int error = errno;
    file.cancelWriting();
    throw CFileException(FileErrorText(error, path));
}

}  // namespace

std::optional<BitmapFileHeader> FileHeaderFor(const DibBlock& dib) {
    if (dib.size() < kBitCountOffset + 2) {
        return std::nullopt;
    }
    BitmapFileHeader header;
    header.bfSize = static_cast<std::uint32_t>(dib.size()) + kFileHeaderSize;
    header.bfOffBits = kFileHeaderSize + Read32(dib, 0) +
                       kPaletteEntrySize * PaletteEntries(Read16(dib, kBitCountOffset));
    return header;
}

std::array<std::uint8_t, kFileHeaderSize> EncodeFileHeader(const BitmapFileHeader& header) {
    std::array<std::uint8_t, kFileHeaderSize> bytes{};
    Put16(bytes, 0, header.bfType);
    Put32(bytes, 2, header.bfSize);
    Put16(bytes, 6, header.bfReserved1);
    Put16(bytes, 8, header.bfReserved2);
    Put32(bytes, 10, header.bfOffBits);
    return bytes;
}

DibBlock FormDib(const QImage& image, int bitCount) {
    if (image.isNull() || (bitCount != 24 && bitCount != 32)) {
        return {};
    }
    const std::uint32_t rowBytes = RowBytes(image.width(), bitCount);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(image.height());
    DibBlock dib(kInfoHeaderSize + imageBytes, 0);
    PutInfoHeader(dib, image, bitCount, imageBytes);
    if (bitCount == 24) {
        PutRows24(dib, image, rowBytes);
    } else {
        PutRows32(dib, image, rowBytes);
    }
    return dib;
}

bool WriteDibFile(std::string path, const DibBlock* dib) {
    if (dib == nullptr) {
        return false;
    }
    const std::optional<BitmapFileHeader> header = FileHeaderFor(*dib);
    if (!header) {
        return false;
    }
    // Unbuffered: every short write shows in the count written.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const auto head = EncodeFileHeader(*header);
    const auto size = static_cast<qint64>(dib->size());
    if (file.write(reinterpret_cast<const char*>(head.data()), kFileHeaderSize) !=
            kFileHeaderSize ||
        file.write(reinterpret_cast<const char*>(dib->data()), size) != size) {
        ThrowWriteError(file, path);
    }
    if (!file.commit()) {
        throw CFileException(FileErrorText(errno, path));
    }
    return true;
}
