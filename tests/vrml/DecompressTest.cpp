#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>

#include "support/HttpTestServer.h"
#include "vrml/Decompress.h"

namespace {

constexpr std::int64_t kMB = 1024 * 1024;

std::string bzip2Bytes(const std::string& bytes) {
    std::string out(bytes.size() + bytes.size() / 100 + 1024, '\0');
    auto outLen = static_cast<unsigned int>(out.size());
    BZ2_bzBuffToBuffCompress(out.data(), &outLen, const_cast<char*>(bytes.data()),
                             static_cast<unsigned int>(bytes.size()), 9, 0, 0);
    out.resize(outLen);
    return out;
}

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
        {"bzip2", bzip2Bytes(kWorld), kWorld},
        {"bzip2 streams", bzip2Bytes("first ") + bzip2Bytes("second"), "first second"},
        {"bzip2, big", bzip2Bytes(big), big},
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
    std::string bzip2Damaged = bzip2Bytes(kWorld + kWorld);
    bzip2Damaged[bzip2Damaged.size() / 2] ^= 0x55;
    const std::string gz = qvtest::gzipBytes(kWorld);
    const std::string bz = bzip2Bytes(kWorld);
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
        {"bzip2 bomb", bzip2Bytes(zeros), false},
        {"plain over", exact + "x", false},
        {"gzip exactly at the limit", qvtest::gzipBytes(exact), true},
        {"bzip2 exactly at the limit", bzip2Bytes(exact), true},
    };
    for (const auto& c : cases) {
        QByteArray data = QByteArray::fromStdString(c.input);
        std::string error;
        EXPECT_EQ(vrml::decompressIfNeeded(data, kMB, &error), c.ok) << c.name;
        EXPECT_EQ(error, c.ok ? "" : "larger than 1 MB") << c.name;
    }
}

}  // namespace
