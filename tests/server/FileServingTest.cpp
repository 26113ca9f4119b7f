// Files of the root folder over GET and HEAD, the addresses the program
// builds, refusals of every path that would leave the root, and the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "ServerFixture.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using servertest::RunningServer;

struct PathCase {
    const char* target;
    const char* file;
    const char* type;
};

TEST(FileServing, AddressesOfTheProgramAnswerWithTheFileAndItsType) {
    RunningServer server(servertest::optionsFor(servertest::bundledRoot()));
    const PathCase cases[] = {
        {"/plat/mp3.wrl", "plat/mp3.wrl", "model/vrml"},
        {"/plat/avatar.wrl", "plat/avatar.wrl", "model/vrml"},
        {"/plat/avatar1.wrl", "plat/avatar1.wrl", "model/vrml"},
        {"/plat/avatar4.wrl", "plat/avatar4.wrl", "model/vrml"},
        {"/plat/avatar7.wrl", "plat/avatar7.wrl", "model/vrml"},
        {"/vrml/wrl/index.wrl", "vrml/wrl/index.wrl", "model/vrml"},
        {"/vrml/wrl/index.wrl?t=1735000000", "vrml/wrl/index.wrl", "model/vrml"},
        {"/vrml/wrl/index.wrl?t=-12", "vrml/wrl/index.wrl", "model/vrml"},
        {"/hud.wrl", "hud.wrl", "model/vrml"},
        {"/welcome.wrl", "welcome.wrl", "model/vrml"},
        {"/textures/grass.jpg", "textures/grass.jpg", "image/jpeg"},
        {"/plat//mp3.wrl", "plat/mp3.wrl", "model/vrml"},
    };
    auto client = server.client();
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string bytes = qvtest::readFile(servertest::bundledRoot() + "/" + c.file);
        const auto get = client.Get(c.target);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->status, 200);
        EXPECT_EQ(get->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(get->body, bytes);
        const auto head = client.Head(c.target);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_EQ(head->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(bytes.size()));
        EXPECT_TRUE(head->body.empty());
    }
}

TEST(FileServing, LargeFilesAreStreamedWhole) {
    qvtest::TempDir root;
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 % 251);
    }
    root.write("big.wrl", big);
    RunningServer server(servertest::optionsFor(root.path()));
    const auto res = server.client().Get("/big.wrl");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, big);
}

// Files both served from memory (small ones) and sent from disk.
class Ranges : public ::testing::TestWithParam<size_t> {
  protected:
    void SetUp() override {
        file_.resize(GetParam());
        for (size_t i = 0; i < file_.size(); ++i) {
            file_[i] = static_cast<char>(i * 13 % 251);
        }
        root_.write("f.bin", file_);
        server_ = std::make_unique<RunningServer>(servertest::optionsFor(root_.path()));
    }

    httplib::Result get(const std::string& range) {
        return server_->client().Get("/f.bin", {{"Range", range}});
    }

    qvtest::TempDir root_;
    std::string file_;
    std::unique_ptr<RunningServer> server_;
};

TEST_P(Ranges, OneRangeIsAnsweredWithItsBytes) {
    const size_t size = file_.size();
    const struct {
        std::string range;
        size_t first, length;
    } cases[] = {
        {"bytes=0-99", 0, 100},
        {"bytes=1000-", 1000, size - 1000},
        {"bytes=-7", size - 7, 7},
        {"bytes=5-" + std::to_string(size * 2), 5, size - 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const auto res = get(c.range);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 206);
        EXPECT_EQ(res->body, file_.substr(c.first, c.length));
        EXPECT_EQ(res->get_header_value("Content-Range"),
                  "bytes " + std::to_string(c.first) + "-" +
                      std::to_string(c.first + c.length - 1) + "/" + std::to_string(size));
    }
    const auto past = get("bytes=" + std::to_string(size) + "-");
    ASSERT_TRUE(past);
    EXPECT_EQ(past->status, 416);
    EXPECT_EQ(past->get_header_value("Content-Range"), "bytes */" + std::to_string(size));
}

TEST_P(Ranges, ManyOverlappingRangesGetTheFileOnceOnEveryConnection) {
    std::string many = "bytes=0-";
    for (int i = 1; i < 800; ++i) {
        many += ",0-" + std::to_string(i);
    }
    std::vector<std::thread> clients;
    std::atomic<int> whole{0};
    for (int c = 0; c < 6; ++c) {
        clients.emplace_back([&] {
            auto client = server_->client();
            for (int i = 0; i < 5; ++i) {
                const auto res = client.Get("/f.bin", {{"Range", many}});
                whole += res && res->status == 200 && res->body == file_ ? 1 : 0;
            }
        });
    }
    for (std::thread& t : clients) {
        t.join();
    }
    EXPECT_EQ(whole.load(), 30);
}

INSTANTIATE_TEST_SUITE_P(InMemoryAndStreamed, Ranges,
                         ::testing::Values(size_t{40000}, size_t{3 * 1024 * 1024 + 5}));

TEST(FileServing, AChangedFileIsServedAnew) {
    qvtest::TempDir root;
    root.write("w.wrl", "#VRML V2.0 utf8\n# one\n");
    RunningServer server(servertest::optionsFor(root.path()));
    auto client = server.client();
    ASSERT_EQ(client.Get("/w.wrl")->body, "#VRML V2.0 utf8\n# one\n");
    fs::remove(root.file("w.wrl"));
    root.write("w.wrl", "#VRML V2.0 utf8\n# two, longer\n");
    EXPECT_EQ(client.Get("/w.wrl")->body, "#VRML V2.0 utf8\n# two, longer\n");
}

// A root with a file inside, a secret beside it, and links in and out.
class Traversal : public ::testing::Test {
  protected:
    void SetUp() override {
        top_.write("secret.txt", "secret");
        top_.write("root/inside.wrl", "#VRML V2.0 utf8\n");
        top_.write("root/sub/deeper.wrl", "#VRML V2.0 utf8\n");
        top_.write("root/.hidden/x.wrl", "#VRML V2.0 utf8\n");
        fs::create_symlink(top_.file("secret.txt"), top_.file("root/out.txt"));
        fs::create_directory_symlink(top_.path(), top_.file("root/updir"));
        fs::create_symlink(top_.file("root/inside.wrl"), top_.file("root/alias.wrl"));
        server_ = std::make_unique<RunningServer>(servertest::optionsFor(top_.file("root")));
    }

    int rawStatus(const std::string& target) {
        const auto reply = servertest::rawExchange(
            server_->port(), "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(reply.bytes.find("secret\n"), std::string::npos);
        EXPECT_EQ(reply.bytes.find("\r\n\r\nsecret"), std::string::npos);
        return servertest::statusOf(reply.bytes);
    }

    qvtest::TempDir top_;
    std::unique_ptr<RunningServer> server_;
};

TEST_F(Traversal, PathsLeavingTheRootAreRefused) {
    const char* refused[] = {
        "/../secret.txt",
        "/sub/../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/sub/%2e%2e/%2e%2e/secret.txt",
        "/..%2fsecret.txt",
        "/out.txt",
        "/updir/secret.txt",
        "/.hidden/x.wrl",
        "/sub",
        "/",
        "/inside.wrl%00.jpg",
    };
    for (const char* target : refused) {
        SCOPED_TRACE(target);
        EXPECT_EQ(rawStatus(target), 403);
    }
}

TEST_F(Traversal, AbsoluteAndMissingPathsFindNothingOutside) {
    EXPECT_EQ(rawStatus("//etc/passwd"), 404);
    EXPECT_EQ(rawStatus(top_.file("secret.txt")), 404);
    EXPECT_EQ(rawStatus("/nothing.wrl"), 404);
    EXPECT_EQ(rawStatus("http://x/inside.wrl"), 403);
}

TEST_F(Traversal, LinksThatStayInsideAreServed) {
    EXPECT_EQ(rawStatus("/alias.wrl"), 200);
    EXPECT_EQ(rawStatus("/sub/deeper.wrl"), 200);
    EXPECT_EQ(rawStatus("/sub/./deeper.wrl"), 403);
}

TEST(AccessLog, OneEscapedLinePerRequest) {
    RunningServer server(servertest::optionsFor(servertest::bundledRoot()));
    auto client = server.client();
    client.Get("/plat/mp3.wrl");
    client.Head("/hud.wrl");
    client.Get("/missing.wrl");
    servertest::rawExchange(server.port(),
                            "GET /a%22b\x1b[31m HTTP/1.1\r\nConnection: close\r\n\r\n");
    const auto lines = server.logLines(4);
    ASSERT_EQ(lines.size(), 4u);
    // Each request's line is written by its own connection's thread, so the
    // order may differ from the order of the requests.
    const auto lineWith = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(lineWith("127.0.0.1 - - ["), 4);
    EXPECT_EQ(lineWith("\"GET /plat/mp3.wrl HTTP/1.1\" 200 "), 1);
    EXPECT_EQ(lineWith("\"HEAD /hud.wrl HTTP/1.1\" 200 0\n"), 1);
    EXPECT_EQ(lineWith("\"GET /missing.wrl HTTP/1.1\" 404 "), 1);
    EXPECT_EQ(lineWith("\\x1B[31m"), 1);
    EXPECT_EQ(lineWith("\x1b"), 0);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), line.size() - 1);
    }
}

TEST(Start, FailsWithAReasonForABadRootOrABusyPort) {
    worlds::WorldServer server;
    std::string error;
    auto options = servertest::optionsFor("/nonexistent/folder");
    EXPECT_FALSE(server.start(options, &error));
    EXPECT_NE(error.find("/nonexistent/folder"), std::string::npos);

    RunningServer first(servertest::optionsFor(servertest::bundledRoot()));
    options = servertest::optionsFor(servertest::bundledRoot());
    options.port = first.port();
    EXPECT_FALSE(server.start(options, &error));
    EXPECT_NE(error.find(std::to_string(first.port())), std::string::npos);
    EXPECT_FALSE(server.running());
}

}  // namespace
