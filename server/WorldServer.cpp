#include "server/WorldServer.h"

#include <filesystem>
#include <system_error>

#include "server/FileService.h"
#include "server/HttpServer.h"
#include "server/PathResolver.h"
#include "server/SearchService.h"
#include "server/WorldIndex.h"

namespace worlds {
namespace {

constexpr const char* kNoRoot = "not a folder: ";
constexpr const char* kCannotBind = "cannot listen on ";
constexpr const char* kMethodNotAllowed = "Only GET and HEAD are served\n";

HttpServer::Tuning tuningOf(const WorldServer::Options& o) {
    HttpServer::Tuning t;
    t.threads = o.threads;
    t.maxRequestsPerConnection = o.maxRequestsPerConnection;
    t.keepAliveTimeout = o.keepAliveTimeout;
    t.limits.readTimeout = o.readTimeout;
    t.limits.writeTimeout = o.writeTimeout;
    t.limits.requestTimeout = o.requestTimeout;
    t.limits.maxRequestLine = o.maxRequestLine;
    t.limits.maxHeadBytes = o.maxHeadBytes;
    return t;
}

const char* reasonOf(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        default:
            return "Error";
    }
}

// A short text body for error answers that have none.
httplib::Server::HandlerResponse fillErrorBody(const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
        res.set_content(std::to_string(res.status) + " " + reasonOf(res.status) + "\n",
                        "text/plain");
    }
    return httplib::Server::HandlerResponse::Handled;
}

}  // namespace

struct WorldServer::Impl {
    explicit Impl(const Options& o)
        : options(o),
          log(o.log ? o.log : LogSink(writeToStandardError)),
          resolver(o.root),
          index(resolver, o.indexTimeToLive, o.maxWorlds),
          files(resolver),
          search(index),
          http(tuningOf(o),
               [this](int status, const std::string& ip) { logRejected(status, ip); }) {
        routes();
    }

    void routes();
    void logRequest(const httplib::Request& req, const httplib::Response& res) const;
    void logRejected(int status, const std::string& ip) const;

    Options options;
    LogSink log;
    PathResolver resolver;
    WorldIndex index;
    FileService files;
    SearchService search;
    HttpServer http;
};

void WorldServer::Impl::routes() {
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" || req.method == "HEAD") {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        res.set_header("Connection", "close");
        res.set_content(kMethodNotAllowed, "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    http.Get(kSearchPattern, [this](const httplib::Request& req, httplib::Response& res) {
        search.handle(req, res);
    });
    http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        files.handle(req, res);
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse(fillErrorBody));
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        logRequest(req, res);
    });
}

void WorldServer::Impl::logRequest(const httplib::Request& req,
                                   const httplib::Response& res) const {
    const std::string line = req.method + " " + req.target + " " + req.version;
    const size_t bytes = req.method == "HEAD" ? 0 : res.body.size() + res.content_length_;
    log(formatLogLine(
        {req.remote_addr, line, res.status, bytes, std::chrono::system_clock::now()}));
}

void WorldServer::Impl::logRejected(int status, const std::string& ip) const {
    log(formatLogLine({ip, "-", status, 0, std::chrono::system_clock::now()}));
}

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
    const bool anyPort = options.port == 0;
    port_ = anyPort ? impl_->http.bind_to_any_port(options.address)
                    : (impl_->http.bind_to_port(options.address, options.port) ? options.port : -1);
    if (port_ <= 0) {
        if (error != nullptr) {
            *error = kCannotBind + options.address + ":" + std::to_string(options.port);
        }
        impl_.reset();
        port_ = 0;
        return false;
    }
    impl_->http.raiseBacklog();
    thread_ = std::thread([this] { impl_->http.listen_after_bind(); });
    // The library ignores a stop that comes before it runs, so wait for it.
    while (!impl_->http.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WorldServer::stop() {
    if (!impl_) {
        return;
    }
    impl_->http.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    impl_.reset();
    port_ = 0;
}

bool WorldServer::running() const {
    return impl_ && impl_->http.is_running();
}

}  // namespace worlds
