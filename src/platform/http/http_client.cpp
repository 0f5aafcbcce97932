#include "platform/http/http_client.hpp"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "engine/core/log.hpp"

namespace dravio::platform {

namespace {

struct Transfer {
    HttpCall* call;
    HttpResult* result;
    int64_t maxBytes;
    bool tooLarge = false;
    std::shared_ptr<std::atomic<bool>> stop;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<int64_t>(t->result->body.size() + n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->result->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stop->load(std::memory_order_relaxed) ? 1 : 0;
}

void curlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void perform(const std::string& url, const HttpLimits& limits, const std::shared_ptr<std::atomic<bool>>& stop,
             HttpResult& r) {
    // On the call's thread: the library's start-up loads the TLS libraries, which would cost
    // the first download's frame several milliseconds on the main thread.
    curlOnce();
    if (!hasScheme(url, "https") && !hasScheme(url, "http")) {
        r.networkError = true;
        r.error = "only http and https addresses can be fetched";
        return;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.networkError = true;
        r.error = "the HTTP library could not start a request";
        return;
    }
    Transfer t{nullptr, &r, limits.maxBytes, false, stop};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // The loopback never goes through a proxy of the environment.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Dravio");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    r.responseCode = code;
    if (rc != CURLE_OK) {
        r.networkError = true;
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            r.error = "cancelled";
        else
            r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        r.body.clear();
        r.body.shrink_to_fit();
    }
    curl_easy_cleanup(c);
}

}  // namespace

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
        perform(call->url_, limits, stop, call->result_);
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
        old = std::move(gClient);
    }
    old.reset();
}

}  // namespace dravio::platform
