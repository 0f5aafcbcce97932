/*
 * Runs each GET on its own thread and keeps that thread with its call until it can be joined. get
 * hands back the shared call at once and also joins workers that finished earlier. Stopping raises
 * a flag shared by the running workers, then joins them without holding the lock.
 */
#include "platform/http/http_client.hpp"

#include <cctype>
#include <mutex>

#include "platform/http/http_transfer.hpp"

namespace dravio::platform {

bool hasScheme(const std::string& url, const char* scheme) {
    size_t i = 0;
    for (; scheme[i]; ++i)
        if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return i < url.size() && url[i] == ':';
}

HttpClient::HttpClient() : stop_(std::make_shared<std::atomic<bool>>(false)) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set before stopAll, so a callback that calls get cannot add workers and keep its loop
        // going.
        closing_ = true;
    }
    stopAll();
}

std::shared_ptr<HttpCall> HttpClient::get(const std::string& url, const HttpLimits& limits, Callback onDone) {
    auto call = std::make_shared<HttpCall>();
    call->url_ = url;
    std::lock_guard lock(mutex_);
    reapFinished();
    if (closing_) {
        call->result_.networkError = true;
        call->result_.error = "cancelled";
        call->done_.store(true, std::memory_order_release);
        return call;
    }
    auto stop = stop_;
    Worker w;
    w.call = call;
    w.finished = std::make_shared<std::atomic<bool>>(false);
    w.thread = std::thread([call, limits, stop, finished = w.finished, onDone = std::move(onDone)] {
        performTransfer(call->url_, limits, stop, call->result_);
        // The release store pairs with the acquire in done(), so the result must be complete
        // before it.
        call->done_.store(true, std::memory_order_release);
        if (onDone) onDone(*call);
        finished->store(true, std::memory_order_release);
    });
    workers_.push_back(std::move(w));
    return call;
}

void HttpClient::reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        // Only threads past their callback: a callback may itself start a call.
        if (it->finished->load(std::memory_order_acquire)) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t HttpClient::inFlight() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& w : workers_)
        if (!w.call->done()) ++n;
    return n;
}

void HttpClient::stopAll() {
    // A callback of a stopped call may start another one: go round until none is left.
    for (;;) {
        std::vector<Worker> workers;
        {
            std::lock_guard lock(mutex_);
            if (workers_.empty()) return;
            stop_->store(true);
            workers.swap(workers_);
            // Calls started after the swap get a fresh flag and are not cancelled with the old
            // ones.
            stop_ = std::make_shared<std::atomic<bool>>(false);
        }
        for (auto& w : workers)
            if (w.thread.joinable()) w.thread.join();
    }
}

namespace {
std::mutex gClientMutex;
std::unique_ptr<HttpClient> gClient;
}  // namespace

HttpClient& httpClient() {
    std::lock_guard lock(gClientMutex);
    if (!gClient) gClient = std::make_unique<HttpClient>();
    return *gClient;
}

void resetHttpClient() {
    std::unique_ptr<HttpClient> old;
    {
        std::lock_guard lock(gClientMutex);
        // Destroyed outside the lock, because the destructor waits for callbacks that may call
        // httpClient().
        old = std::move(gClient);
    }
    old.reset();
}

}  // namespace dravio::platform
