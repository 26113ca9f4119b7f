#pragma once
// Device-independent bitmaps and the bitmap files written from them.
// A DIB block is a BITMAPINFOHEADER, its colour table and the pixel rows,
// little-endian, as one run of bytes.
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using DibBlock = std::vector<std::uint8_t>;

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint16_t kBitmapFileType = 0x4D42;  // "BM"

struct BitmapFileHeader {
    std::uint16_t bfType = kBitmapFileType;
    std::uint32_t bfSize = 0;
    std::uint16_t bfReserved1 = 0;
    std::uint16_t bfReserved2 = 0;
    std::uint32_t bfOffBits = 0;
};

// The file header for a block: bfSize the block's size + 14, bfOffBits
// 14 + biSize + 4 bytes for each colour-table entry (2^biBitCount of them
// up to 8 bits, none above). Nothing when the block is too short to hold
// biSize and biBitCount.
std::optional<BitmapFileHeader> FileHeaderFor(const DibBlock& dib);
std::array<std::uint8_t, kFileHeaderSize> EncodeFileHeader(const BitmapFileHeader& header);

// The block for image: a 40-byte header, no colour table, uncompressed
// rows of bitCount (24 or 32) bits, bottom row first, each padded to four
// bytes. Empty for a null image or another bit count.
DibBlock FormDib(const QImage& image, int bitCount);

// Writes the file header and then the whole block to path, whole or not at
// all. False when there is no block or the file cannot be created; a write
// that fails after that throws CFileException.
bool WriteDibFile(std::string path, const DibBlock* dib);
