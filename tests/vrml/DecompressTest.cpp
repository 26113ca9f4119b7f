#include <gtest/gtest.h>

#include <string>

#include "support/CompressBytes.h"
#include "vrml/fetch/Decompress.h"

namespace {

constexpr std::int64_t kMB = 1024 * 1024;

const std::string kWorld = "#VRML V2.0 utf8\nShape { geometry Box {} }\n";

struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Decompress, UndoesGzipAndBzip2AndLeavesPlainDataAlone) {
    const std::string big(3 * kMB, 'v');  // output larger than one chunk
    const Case cases[] = {
        {"plain", kWorld, kWorld},
        {"empty", "", ""},
        {"looks like bzip2", "BZhello", "BZhello"},
        {"gzip", qvtest::gzipBytes(kWorld), kWorld},
        {"gzip members", qvtest::gzipBytes("first ") + qvtest::gzipBytes("second"), "first second"},
        {"gzip, trailing zeros", qvtest::gzipBytes(kWorld) + std::string(8, '\0'), kWorld},
        {"gzip, big", qvtest::gzipBytes(big), big},
        {"bzip2", qvtest::bzip2Bytes(kWorld), kWorld},
        {"bzip2 streams", qvtest::bzip2Bytes("first ") + qvtest::bzip2Bytes("second"),
         "first second"},
        {"bzip2, big", qvtest::bzip2Bytes(big), big},
    };
    for (const auto& c : cases) {
        QByteArray data = QByteArray::fromStdString(c.input);
        std::string error;
        EXPECT_TRUE(vrml::decompressIfNeeded(data, 256 * kMB, &error)) << c.name << ": " << error;
        EXPECT_EQ(data.toStdString(), c.expected) << c.name;
    }
}

TEST(Decompress, RefusesDamagedAndIncompleteData) {
    std::string gzipDamaged = qvtest::gzipBytes(kWorld + kWorld);
    gzipDamaged[gzipDamaged.size() / 2] ^= 0x55;
    gzipDamaged[gzipDamaged.size() / 2 + 1] ^= 0x55;
    std::string bzip2Damaged = qvtest::bzip2Bytes(kWorld + kWorld);
    bzip2Damaged[bzip2Damaged.size() / 2] ^= 0x55;
    const std::string gz = qvtest::gzipBytes(kWorld);
    const std::string bz = qvtest::bzip2Bytes(kWorld);
    const Case cases[] = {
        {"gzip damaged", gzipDamaged, "damaged gzip data"},
        {"gzip header only", gz.substr(0, 10), "incomplete gzip data"},
        {"gzip cut short", gz.substr(0, gz.size() - 6), "incomplete gzip data"},
        {"bzip2 damaged", bzip2Damaged, "damaged bzip2 data"},
        {"bzip2 cut short", bz.substr(0, bz.size() - 8), "incomplete bzip2 data"},
    };
    for (const auto& c : cases) {
        QByteArray data = QByteArray::fromStdString(c.input);
        std::string error;
        EXPECT_FALSE(vrml::decompressIfNeeded(data, 256 * kMB, &error)) << c.name;
        EXPECT_EQ(error, c.expected) << c.name;
        EXPECT_EQ(data.toStdString(), c.input) << c.name << ": data kept on failure";
    }
}

TEST(Decompress, StopsAtTheLimit) {
    const std::string zeros(64 * kMB, '\0');  // a bomb: 64 MB from a few KB
    const std::string exact(kMB, 'x');
    const struct {
        const char* name;
        std::string input;
        bool ok;
    } cases[] = {
        {"gzip bomb", qvtest::gzipBytes(zeros), false},
        {"bzip2 bomb", qvtest::bzip2Bytes(zeros), false},
        {"plain over", exact + "x", false},
        {"gzip exactly at the limit", qvtest::gzipBytes(exact), true},
        {"bzip2 exactly at the limit", qvtest::bzip2Bytes(exact), true},
    };
    for (const auto& c : cases) {
        QByteArray data = QByteArray::fromStdString(c.input);
        std::string error;
        EXPECT_EQ(vrml::decompressIfNeeded(data, kMB, &error), c.ok) << c.name;
        EXPECT_EQ(error, c.ok ? "" : "larger than 1 MB") << c.name;
    }
}

}  // namespace
