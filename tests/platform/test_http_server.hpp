#pragma once
// The tests' own HTTP server on 127.0.0.1 (a free port), in a thread of its own. Nothing else
// is ever reached by a test. Besides the documents a test puts up, it answers:
//
//   /missing          404
//   /slow             200, a body that trickles out one byte every 50 ms, without end
//   /hang             accepts the request and never answers
//   /truncated        declares 1000 bytes, sends 10 and closes
//   /huge             declares 2 GB
//   /redirect/N       302 to /redirect/N-1; /redirect/0 answers 200 "arrived"
//   /redirect-file    302 to file:///etc/passwd
//   /doc/...          the documents put up with put(), after delayDocuments' delay
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace dravio::testing {

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Serves `body` with 200 at "/doc" + `path` and returns its address.
    std::string put(const std::string& path, std::string body, std::string contentType = "application/octet-stream");
    std::string url(const std::string& path) const;
    // Every document is answered this many seconds after its request came (0: at once).
    void delayDocuments(double seconds);
    // Requests that reached `path` so far.
    int hits(const std::string& path) const;
    int port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::shared_ptr<std::atomic<bool>> stopping_;
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, std::string>> documents_;
    std::map<std::string, int> hits_;
    double delay_ = 0;
};

}  // namespace dravio::testing
