#include "server/WorldServer.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "server/FileService.h"
#include "server/HttpServer.h"
#include "server/PathResolver.h"
#include "server/SearchService.h"
#include "server/WorldIndex.h"

namespace worlds {
namespace {

constexpr const char* kNoRoot = "not a folder: ";
constexpr const char* kCannotBind = "cannot listen on ";

HttpServer::Settings settingsOf(const WorldServer::Options& o) {
    HttpServer::Settings s;
    s.threads = o.threads != 0 ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    s.maxConnections = o.maxConnections;
    ConnectionSettings& c = s.connection;
    c.maxRequestsPerConnection = o.maxRequestsPerConnection;
    c.keepAliveTimeout = o.keepAliveTimeout;
    c.readTimeout = o.readTimeout;
    c.writeTimeout = o.writeTimeout;
    c.requestTimeout = o.requestTimeout;
    c.head.maxRequestLine = o.maxRequestLine;
    c.head.maxHeadBytes = o.maxHeadBytes;
    return s;
}

}  // namespace

struct WorldServer::Impl {
    explicit Impl(const Options& o)
        : log(o.log ? o.log : LogSink(writeToStandardError)),
          resolver(o.root),
          index(resolver, o.indexTimeToLive, o.maxWorlds),
          files(resolver),
          search(index),
          http(settingsOf(o), services()) {}

    ConnectionServices services() {
        ConnectionServices s;
        s.answer = [this](const Request& req) { return answer(req); };
        s.logged = [this](const std::string& ip, std::string_view line, int status, size_t bytes) {
            log(formatLogLine({ip, line, status, bytes, std::chrono::system_clock::now()}));
        };
        return s;
    }

    Response answer(const Request& req) {
        return req.url.path == kSearchPath ? search.handle(req) : files.handle(req);
    }

    LogSink log;
    PathResolver resolver;
    WorldIndex index;
    FileService files;
    SearchService search;
    HttpServer http;
};

WorldServer::WorldServer() = default;

WorldServer::~WorldServer() {
    stop();
}

bool WorldServer::start(const Options& options, std::string* error) {
    stop();
    std::error_code ec;
    if (!std::filesystem::is_directory(options.root, ec)) {
        if (error != nullptr) {
            *error = kNoRoot + options.root;
        }
        return false;
    }
    impl_ = std::make_unique<Impl>(options);
    std::string why;
    port_ = impl_->http.listen(options.address, options.port, &why);
    if (port_ <= 0) {
        if (error != nullptr) {
            *error =
                kCannotBind + options.address + ":" + std::to_string(options.port) + ": " + why;
        }
        impl_.reset();
        port_ = 0;
        return false;
    }
    impl_->http.start();
    return true;
}

void WorldServer::stop() {
    if (!impl_) {
        return;
    }
    impl_->http.stop();
    impl_.reset();
    port_ = 0;
}

bool WorldServer::running() const {
    return impl_ && impl_->http.running();
}

}  // namespace worlds
