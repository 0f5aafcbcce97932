#pragma once
// HttpClient — the one way the game fetches anything from the network: the remote configuration
// and the promotion images. Every request runs on a worker thread of its own, so a dead or
// hanging server never holds up a frame; the caller polls the returned call (or is told from
// the worker thread) and never blocks.
//
//     auto call = platform::httpClient().get(url, limits);
//     while (!call->done()) co_await NextFrame{};
//     const HttpResult& r = call->result();
//
// Every request is bounded: a connect time-out, a total time-out, a size cap on the body (a
// declared length over the cap is refused before a byte arrives), a few redirects at most and
// only to http or https, certificates checked. Destroying the client stops every call and
// waits for its threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dravio::platform {

struct HttpLimits {
    double connectSeconds = 5;   // to open the connection
    double totalSeconds = 20;    // for the whole transfer, body included
    int64_t maxBytes = 4 << 20;  // largest body accepted
    int maxRedirects = 3;
};

struct HttpResult {
    bool networkError = false;  // no answer: refused, timed out, too large, cancelled ...
    std::string error;          // what went wrong, when networkError
    long responseCode = 0;      // the server's status when it answered
    std::string body;           // the received bytes (empty after a network error)
};

// One request in flight.
class HttpCall {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // Read only once done() is true.
    const HttpResult& result() const { return result_; }
    const std::string& url() const { return url_; }

private:
    friend class HttpClient;
    std::string url_;
    HttpResult result_;
    std::atomic<bool> done_{false};
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpCall&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of `url` (http or https only; anything else fails at once as a network
    // error). `onDone`, when given, runs on the worker thread once the call is done.
    std::shared_ptr<HttpCall> get(const std::string& url, const HttpLimits& limits = {}, Callback onDone = {});

    // Calls not yet done.
    size_t inFlight() const;
    // Stops every call (each ends as a cancelled network error) and waits for the threads.
    void stopAll();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<HttpCall> call;
        std::shared_ptr<std::atomic<bool>> finished;  // the thread is past its callback
    };
    void reapFinished();  // with mutex_ held

    mutable std::mutex mutex_;
    std::vector<Worker> workers_;
    std::shared_ptr<std::atomic<bool>> stop_;
    bool closing_ = false;  // the client is going: new calls fail at once
};

// Whether `url` starts with the scheme (case-insensitive) followed by ':'.
bool hasScheme(const std::string& url, const char* scheme);

// ---- the process-wide client ----

// The client the game uses; made on first use.
HttpClient& httpClient();
// Replaces it (tests, shutdown); the old one's calls are stopped first.
void resetHttpClient();

}  // namespace dravio::platform
