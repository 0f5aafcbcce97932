/*
 * Builds the test server on httplib: the constructor registers the routes, binds a free port and
 * returns once a thread of its own is listening. Handlers run on the server's threads while the
 * test calls put, delayDocuments and hits, so the documents, the counts and the delay are shared
 * under one mutex. A separate stopping flag ends the handlers that would otherwise wait or send
 * for long, which lets the destructor join the thread.
 */
#include "test_http_server.hpp"

#include <httplib.h>

#include <chrono>

namespace dravio::testing {

namespace {
// Waits in small steps so that a stopping server is not held up.
bool napUnlessStopping(const std::atomic<bool>& stopping, int ms) {
    // Whole steps of 10 ms: 50 gives five, and anything under 10 gives none.
    for (int i = 0; i < ms / 10; ++i) {
        if (stopping.load()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping.load();
}
}  // namespace

TestHttpServer::TestHttpServer()
    : server_(std::make_unique<httplib::Server>()), stopping_(std::make_shared<std::atomic<bool>>(false)) {
    auto& s = *server_;
    // The endless handlers hold their own share of the flag instead of the server object.
    auto stopping = stopping_;
    // One request per connection, so no server thread is held by an idle client.
    s.set_keep_alive_max_count(1);
    // Counted as a request arrives, before any answer reaches the client.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        // Hands the request on to the routes below; a path without a route has been counted as
        // well.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    s.Get("/slow", [stopping](const httplib::Request&, httplib::Response& res) {
        // Chunked, so no length is declared. The provider is called again for as long as it
        // returns true, and a failed write ends it too.
        res.set_chunked_content_provider("image/png", [stopping](size_t, httplib::DataSink& sink) {
            if (!napUnlessStopping(*stopping, 50)) return false;
            return sink.write("x", 1);
        });
    });
    s.Get("/hang", [stopping](const httplib::Request&, httplib::Response& res) {
        while (napUnlessStopping(*stopping, 100)) {}
        res.status = 503;
    });
    s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
        // The first call, at offset 0, sends 10 bytes; the second, at offset 10, sends none and
        // returns false, leaving the body 990 bytes short.
        res.set_content_provider(1000, "image/png", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) sink.write("0123456789", 10);
            return offset == 0;  // false ends the connection short of the declared length
        });
    });
    s.Get("/huge", [stopping](const httplib::Request&, httplib::Response& res) {
        // The shift is done in size_t because 2^31 does not fit a 32-bit int. It equals 32768
        // blocks of 64 KB, so the writes end exactly at the declared length.
        res.set_content_provider(size_t(2) << 30, "image/png", [stopping](size_t, size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'x');
            if (stopping->load()) return false;
            return sink.write(block.data(), block.size());
        });
    });
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // /redirect/2 takes two redirects and three requests, each counted under its own path.
        const int n = std::stoi(req.matches[1]);
        if (n <= 0)
            res.set_content("arrived", "text/plain");
        else
            res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    s.Get("/redirect-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get(R"(/doc/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        double delay;
        {
            // The lock is released before the wait, so that put, hits and other requests are not
            // held up by a delayed document.
            std::lock_guard lock(mutex_);
            delay = delay_;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
        while (std::chrono::steady_clock::now() < until && !stopping_->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(mutex_);
        // Looked up after the delay, so a document put up during the wait is the one served.
        auto it = documents_.find(req.path);
        if (it == documents_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second.first, it->second.second);
    });
    // Binding comes before the thread starts, so the port is known to url from then on.
    port_ = s.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    // The flag goes first, since the join has to wait for handlers still running.
    stopping_->store(true);
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string TestHttpServer::put(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    documents_["/doc" + path] = {std::move(body), std::move(contentType)};
    // Called with the mutex held, so url must not lock it.
    return url("/doc" + path);
}

void TestHttpServer::delayDocuments(double seconds) {
    std::lock_guard lock(mutex_);
    delay_ = seconds;
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // Keys are full request paths, such as "/doc/remote.json" for a document put at
    // "/remote.json".
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

}  // namespace dravio::testing
