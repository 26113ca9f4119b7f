#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/CompressBytes.h"
#include "support/TempDir.h"
#include "vrml/FetcherWait.h"

namespace {

const std::string kWorld = "#VRML V2.0 utf8\nShape { geometry Cone {} }\n";

TEST(FetcherLocal, ReadsPathsAndFileUrls) {
    qvtest::TempDir dir;
    const std::string plain = dir.write("my world.wrl", kWorld);
    const std::string gz = dir.write("w.wrl.gz", qvtest::gzipBytes(kWorld));
    const std::string bz = dir.write("w.wrl.bz2", qvtest::bzip2Bytes(kWorld));
    const std::string hashed = dir.write("v#2.wrl", kWorld);
    const std::vector<std::string> addresses = {
        plain,
        gz,
        bz,
        "file://" + dir.path() + "/my%20world.wrl#Entry",
        plain + "#Entry",  // a fragment on a path
        hashed,            // a '#' in the name
    };
    vrml::Fetcher fetcher;
    const auto results = qvtest::fetchAll(fetcher, addresses);
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i].ok) << results[i].error;
        EXPECT_EQ(results[i].data.toStdString(), kWorld) << addresses[i];
        EXPECT_EQ(results[i].address, addresses[i]);
        EXPECT_EQ(results[i].finalAddress, addresses[i]);
        EXPECT_EQ(results[i].httpStatus, 0);
    }
    EXPECT_EQ(results[0].contentType, "model/vrml");
}

TEST(FetcherLocal, ReportsWhatCannotBeRead) {
    qvtest::TempDir dir;
    const std::string big = dir.write("big.wrl", std::string(2 * 1024 * 1024, ' '));
    const std::string bomb =
        dir.write("bomb.wrl.gz", qvtest::gzipBytes(std::string(4 * 1024 * 1024, ' ')));
    std::string broken = qvtest::gzipBytes(kWorld);
    broken.resize(broken.size() / 2);
    const std::string cut = dir.write("cut.wrl.gz", broken);
    const std::string fifo = dir.file("pipe.wrl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string address;
        std::string reason;
    } cases[] = {
        {dir.file("missing.wrl"), "no such file"},
        {dir.file("missing/deeper.wrl"), "no such file"},
        {dir.path(), "is a folder"},
        {fifo, "not a regular file"},  // and opening it must not hang
        {big, "larger than 1 MB"},
        {bomb, "larger than 1 MB"},
        {cut, "incomplete gzip data"},
        {"ftp://127.0.0.1/w.wrl", "unsupported address"},
        {"file://elsewhere/w.wrl", "unsupported address"},
        {"http://", "not a valid address"},
        {"", "no address given"},
    };
    std::vector<std::string> addresses;
    for (const auto& c : cases) {
        addresses.push_back(c.address);
    }
    vrml::Fetcher fetcher(qvtest::quickLimits());
    const auto results = qvtest::fetchAll(fetcher, addresses);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_FALSE(results[i].ok) << addresses[i];
        EXPECT_EQ(results[i].error, "Could not load " + addresses[i] + ": " + cases[i].reason);
        EXPECT_TRUE(results[i].data.isEmpty()) << addresses[i];
    }
}

}  // namespace
