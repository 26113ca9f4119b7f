// Bitmap files: the file header by the colour-table rule, blocks formed from
// pictures, and files that an independent reader decodes to the same pixels.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "SmallFiles.h"
#include "scene/DibFile.h"
#include "support/TempDir.h"
#include "view/FileError.h"

namespace {

constexpr int kWidth = 5;  // odd, so that rows need padding
constexpr int kHeight = 3;

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return v;
}

void Put32(DibBlock& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

QRgb PaletteColour(int index) {
    return qRgb((index * 37) % 256, (index * 91 + 20) % 256, (index * 151 + 40) % 256);
}

int IndexAt(int x, int y, int bits) {
    return (x * 3 + y * 7 + 1) % (1 << bits);
}

// A palette block as the platform would give one: 40-byte header, a full
// colour table, bottom-up rows of packed indices padded to four bytes.
DibBlock PaletteDib(int bits) {
    const int entries = 1 << bits;
    const std::size_t rowBytes = (kWidth * bits + 31) / 32 * 4;
    DibBlock dib(kInfoHeaderSize + 4 * entries + rowBytes * kHeight, 0);
    Put32(dib, 0, kInfoHeaderSize);
    Put32(dib, 4, kWidth);
    Put32(dib, 8, kHeight);
    dib[12] = 1;
    dib[14] = static_cast<std::uint8_t>(bits);
    for (int i = 0; i < entries; ++i) {
        const QRgb c = PaletteColour(i);
        const std::size_t at = kInfoHeaderSize + 4 * i;
        dib[at] = qBlue(c);
        dib[at + 1] = qGreen(c);
        dib[at + 2] = qRed(c);
    }
    const std::size_t pixels = kInfoHeaderSize + 4 * entries;
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            const int bit = x * bits;
            const int shift = 8 - bits - bit % 8;
            dib[pixels + row * rowBytes + bit / 8] |=
                static_cast<std::uint8_t>(IndexAt(x, kHeight - 1 - row, bits) << shift);
        }
    }
    return dib;
}

QImage Picture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.setPixel(x, y, qRgb(40 * x + 10, 60 * y + 5, 200 - 30 * x - 10 * y));
        }
    }
    return image;
}

void ExpectSamePixels(const QImage& read, const QImage& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            ASSERT_EQ(read.pixel(x, y) | 0xFF000000u, expected.pixel(x, y) | 0xFF000000u)
                << "at " << x << "," << y;
        }
    }
}

struct HeaderCase {
    int bits;
    std::uint32_t offBits;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.bits << " bits, bfOffBits " << c.offBits;
}

class BitmapHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BitmapHeaderTest, FileHeaderThenTheWholeBlockAndTheReaderAgrees) {
    const auto [bits, offBits] = GetParam();
    qvtest::TempDir dir;
    QImage expected;
    DibBlock dib;
    if (bits <= 8) {
        dib = PaletteDib(bits);
        expected = QImage(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                expected.setPixel(x, y, PaletteColour(IndexAt(x, y, bits)));
            }
        }
    } else {
        expected = Picture();
        dib = FormDib(expected, bits);
    }
    const std::string path = dir.file("shot.BMP");
    ASSERT_TRUE(WriteDibFile(path, &dib));

    const std::string bytes = qvtest::readFile(path);
    ASSERT_EQ(bytes.size(), dib.size() + 14);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bytes, 2), dib.size() + 14);  // bfSize
    EXPECT_EQ(Le32(bytes, 6), 0u);               // both reserved words
    EXPECT_EQ(Le32(bytes, 10), offBits);         // bfOffBits
    EXPECT_EQ(bytes.substr(14), std::string(dib.begin(), dib.end()));
    ExpectSamePixels(QImage(QString::fromStdString(path), "BMP"), expected);
}

INSTANTIATE_TEST_SUITE_P(BitCounts, BitmapHeaderTest,
                         ::testing::Values(HeaderCase{1, 62}, HeaderCase{4, 118},
                                           HeaderCase{8, 1078}, HeaderCase{24, 54},
                                           HeaderCase{32, 54}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "Bits"; });

TEST(FormDib, BottomUpUncompressedRowsPaddedToFourBytes) {
    const QImage picture = Picture();
    const DibBlock dib = FormDib(picture, 24);
    const std::string head(dib.begin(), dib.begin() + kInfoHeaderSize);
    EXPECT_EQ(Le32(head, 0), 40u);
    EXPECT_EQ(Le32(head, 4), static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(Le32(head, 8), static_cast<std::uint32_t>(kHeight));  // positive: bottom-up
    EXPECT_EQ(Le32(head, 16), 0u);                                  // uncompressed
    const std::size_t rowBytes = 16;                                // 5 * 3 rounded up to 4
    EXPECT_EQ(Le32(head, 20), rowBytes * kHeight);
    ASSERT_EQ(dib.size(), kInfoHeaderSize + rowBytes * kHeight);
    const QRgb bottomLeft = picture.pixel(0, kHeight - 1);  // the first pixel of the block
    EXPECT_EQ(dib[kInfoHeaderSize], qBlue(bottomLeft));
    EXPECT_EQ(dib[kInfoHeaderSize + 1], qGreen(bottomLeft));
    EXPECT_EQ(dib[kInfoHeaderSize + 2], qRed(bottomLeft));
    EXPECT_TRUE(FormDib(QImage(), 24).empty());
    EXPECT_TRUE(FormDib(picture, 16).empty());
}

TEST(WriteDibFile, NoBlockOrNoFileIsFalseAndWritesNothing) {
    qvtest::TempDir dir;
    const DibBlock dib = FormDib(Picture(), 24);
    EXPECT_FALSE(WriteDibFile(dir.file("a.BMP"), nullptr));
    const DibBlock tooShort(10, 0);
    EXPECT_FALSE(WriteDibFile(dir.file("b.BMP"), &tooShort));
    EXPECT_FALSE(WriteDibFile(dir.file("missing/c.BMP"), &dib));
    EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).isEmpty());
}

// A write that fails once the file exists: the old file stays as it was and
// no partial file is left behind.
TEST(WriteDibFile, AFailedWriteThrowsAndLeavesTheOldFileWhole) {
    qvtest::TempDir dir;
    const std::string path = dir.write("sc_1001.BMP", "old picture");
    QImage big(200, 200, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const DibBlock dib = FormDib(big, 24);

    bool threw = false;
    scenetest::WithSmallFiles([&] {
        try {
            WriteDibFile(path, &dib);
        } catch (const CFileException&) {
            threw = true;
        }
    });

    EXPECT_TRUE(threw);
    EXPECT_EQ(qvtest::readFile(path), "old picture");
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{"sc_1001.BMP"});
}

}  // namespace
