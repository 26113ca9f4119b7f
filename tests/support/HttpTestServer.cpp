#include "support/HttpTestServer.h"

#include "support/CompressBytes.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qvtest {
namespace {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

constexpr std::size_t kThreads = 32;   // each stalled handler holds one
constexpr time_t kTimeoutSeconds = 1;  // a silent client holds the stop at most this long
constexpr std::int64_t kStallLength = 1000;

std::string contentTypeFor(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".wrl", "model/vrml"}, {".wrz", "model/vrml"}, {".gz", "application/gzip"},
        {".png", "image/png"},  {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},  {".html", "text/html"}, {".txt", "text/plain"},
    };
    for (const auto& [ext, type] : kTypes) {
        const std::string e = ext;
        if (path.size() >= e.size() &&
            strcasecmp(path.c_str() + path.size() - e.size(), ext) == 0) {
            return type;
        }
    }
    return "application/octet-stream";
}

bool hasDotDot(const std::string& path) {
    std::istringstream in(path);
    std::string segment;
    while (std::getline(in, segment, '/')) {
        if (segment == "..") {
            return true;
        }
    }
    return false;
}

bool readWholeFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *bytes = s.str();
    return true;
}

void applyReply(const HttpReply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) {
        res.set_header(name, value);
    }
    res.set_content(reply.body, reply.contentType);
}

HttpRequest toRequest(const httplib::Request& req) {
    HttpRequest r;
    r.path = req.path;
    const auto q = req.target.find('?');
    r.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers) {
        r.headers.emplace_back(name, value);
    }
    return r;
}

// A fresh key and self-signed certificate for 127.0.0.1.
struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;

    Certificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(
            X509_get_serialNumber(cert),
            static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() &
                              0x7fffffff));
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
        X509_sign(cert, key, EVP_sha256());
        pem = toPem(cert);
    }
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    static std::string toPem(X509* cert) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        std::string out(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return out;
    }
};

}  // namespace

std::string HttpRequest::header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (strcasecmp(n.c_str(), name.c_str()) == 0) {
            return v;
        }
    }
    return {};
}

struct HttpTestServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    std::string certificatePem;

    mutable std::mutex mutex;
    std::map<std::string, Handler> routes;
    std::map<std::string, int> counts;
    std::string folder;

    std::mutex stopMutex;
    std::condition_variable stopCv;
    bool stopping = false;

    // Waits up to ms (forever when negative); true once the server stops.
    bool waitForStop(int ms) {
        std::unique_lock<std::mutex> lock(stopMutex);
        if (ms < 0) {
            stopCv.wait(lock, [this] { return stopping; });
            return true;
        }
        return stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    void add(const std::string& path, Handler handler) {
        const std::lock_guard<std::mutex> lock(mutex);
        routes[path] = std::move(handler);
    }

    void dispatch(const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        std::string root;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            const auto it = routes.find(req.path);
            if (it != routes.end()) {
                handler = it->second;
            }
            root = folder;
        }
        if (handler) {
            handler(req, res);
        } else {
            serveFile(root, req.path, res);
        }
    }

    static void serveFile(const std::string& root, const std::string& path,
                          httplib::Response& res) {
        std::string bytes;
        if (root.empty() || hasDotDot(path) || !readWholeFile(root + path, &bytes)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(bytes, contentTypeFor(path));
    }

    // Sends the whole stream on the first call; later calls (the client was
    // promised more) end the connection.
    bool writeStream(const HttpStream& s, std::size_t offset, httplib::DataSink& sink) {
        if (offset > 0) {
            return false;
        }
        const auto bodySize = static_cast<std::int64_t>(s.body.size());
        const std::int64_t total = bodySize + s.fillBytes;
        std::string piece;
        for (std::int64_t sent = 0; sent < total;) {
            const auto n =
                std::min<std::int64_t>(static_cast<std::int64_t>(s.chunkBytes), total - sent);
            piece = sent < bodySize
                        ? s.body.substr(static_cast<std::size_t>(sent), static_cast<std::size_t>(n))
                        : std::string();
            piece.append(static_cast<std::size_t>(n) - piece.size(), ' ');
            if (!sink.write(piece.data(), piece.size())) {
                return false;
            }
            sent += n;
            if (s.pauseMs > 0 && sent < total && waitForStop(s.pauseMs)) {
                return false;
            }
        }
        return true;
    }

    void start(Tls mode) {
        if (mode == Tls::On) {
            const Certificate cert;
            server = std::make_unique<httplib::SSLServer>(cert.cert, cert.key);
            certificatePem = cert.pem;
            tls = true;
        } else {
            server = std::make_unique<httplib::Server>();
        }
        configure();
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            throw std::runtime_error("HttpTestServer: cannot bind a port");
        }
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void configure() {
        server->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        server->set_tcp_nodelay(true);
        // Every answer closes its connection, so no idle client holds the stop.
        server->set_keep_alive_max_count(1);
        server->set_keep_alive_timeout(kTimeoutSeconds);
        server->set_read_timeout(kTimeoutSeconds, 0);
        server->set_write_timeout(kTimeoutSeconds, 0);
        server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            const std::lock_guard<std::mutex> lock(mutex);
            ++counts[req.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            dispatch(req, res);
        });
    }

    void stop() {
        {
            const std::lock_guard<std::mutex> lock(stopMutex);
            stopping = true;
        }
        stopCv.notify_all();
        server->stop();
        if (thread.joinable()) {
            thread.join();
        }
    }
};

HttpTestServer::HttpTestServer(Tls tls) : state_(std::make_unique<State>()) {
    state_->start(tls);
}

HttpTestServer::~HttpTestServer() {
    state_->stop();
}

int HttpTestServer::port() const {
    return state_->port;
}

std::string HttpTestServer::baseUrl() const {
    return std::string(state_->tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(state_->port);
}

std::string HttpTestServer::url(const std::string& path) const {
    return baseUrl() + path;
}

std::string HttpTestServer::certificatePem() const {
    return state_->certificatePem;
}

void HttpTestServer::serveFolder(const std::string& folder) {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    state_->folder = folder;
}

void HttpTestServer::on(const std::string& path, HttpReply reply) {
    state_->add(path, [reply = std::move(reply)](const httplib::Request&, httplib::Response& res) {
        applyReply(reply, res);
    });
}

void HttpTestServer::on(const std::string& path,
                        std::function<HttpReply(const HttpRequest&)> handler) {
    state_->add(
        path, [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            applyReply(handler(toRequest(req)), res);
        });
}

void HttpTestServer::onRedirect(const std::string& path, const std::string& location, int status) {
    state_->add(path, [location, status](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(location, status);
    });
}

void HttpTestServer::onGzipEncoded(const std::string& path, const std::string& contentType,
                                   const std::string& body) {
    on(path, HttpReply{200, contentType, gzipBytes(body), {{"Content-Encoding", "gzip"}}});
}

void HttpTestServer::onStream(const std::string& path, HttpStream stream) {
    State* st = state_.get();
    state_->add(path, [st, stream = std::move(stream)](const httplib::Request&,
                                                       httplib::Response& res) {
        const std::string type = "model/vrml";
        const auto truth = static_cast<std::int64_t>(stream.body.size()) + stream.fillBytes;
        if (stream.announced == -1) {
            res.set_chunked_content_provider(
                type, [st, stream](std::size_t offset, httplib::DataSink& sink) {
                    const bool ok = st->writeStream(stream, offset, sink);
                    if (ok) {
                        sink.done();
                    }
                    return ok;
                });
            return;
        }
        const auto length =
            static_cast<std::size_t>(stream.announced == -2 ? truth : stream.announced);
        res.set_content_provider(
            length, type, [st, stream](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return st->writeStream(stream, offset, sink);
            });
    });
}

void HttpTestServer::onStall(const std::string& path, HttpStall how) {
    State* st = state_.get();
    state_->add(path, [st, how](const httplib::Request&, httplib::Response& res) {
        if (how == HttpStall::NoAnswer) {
            st->waitForStop(-1);
            res.status = 503;
            return;
        }
        res.set_content_provider(static_cast<std::size_t>(kStallLength), "model/vrml",
                                 [st](std::size_t, std::size_t, httplib::DataSink&) {
                                     st->waitForStop(-1);
                                     return false;
                                 });
    });
}

int HttpTestServer::requestCount(const std::string& path) const {
    const std::lock_guard<std::mutex> lock(state_->mutex);
    const auto it = state_->counts.find(path);
    return it == state_->counts.end() ? 0 : it->second;
}

}  // namespace qvtest
