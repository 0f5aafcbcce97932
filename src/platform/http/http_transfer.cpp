// The desktop's transfer: libcurl, on the call's own thread.
#include <curl/curl.h>

#include <mutex>

#include "engine/core/log.hpp"
#include "platform/http/http_transfer.hpp"

namespace dravio::platform {

namespace {

// Both callbacks get this through curl's void pointer. It lives on performTransfer's stack and has
// to outlast the curl handle, which is cleaned up there before the function returns.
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
    // Checked before appending, so the body never passes the cap: with maxBytes 10 and 8 bytes
    // held, a piece of 2 is taken and one of 3 is refused whole.
    if (static_cast<int64_t>(t->result->body.size() + n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->result->body.append(data, n);
    return n;
}

// Curl calls this regularly even while no data moves, so a stop is noticed on a stalled transfer
// too. A non-zero return ends it with CURLE_ABORTED_BY_CALLBACK, which performTransfer reports as
// "cancelled".
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stop->load(std::memory_order_relaxed) ? 1 : 0;
}

void curlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

void performTransfer(const std::string& url, const HttpLimits& limits, const std::shared_ptr<std::atomic<bool>>& stop,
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
    // Without this curl may time out name lookups with a signal, which does not go well with
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalSeconds * 1000));
    // Refuses by the declared length, before the body is read; onBody holds the cap for answers
    // that declare none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    // The loopback never goes through a proxy of the environment.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Dravio");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // Progress is off by default, and onProgress would then not be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // Stays 0 when no response came. A status such as 404 is a completed transfer and is not made
    // a network error here.
    r.responseCode = code;
    if (rc != CURLE_OK) {
        r.networkError = true;
        // A refusal by onBody arrives as a plain write error, so the flag is what tells it from
        // others.
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            r.error = "cancelled";
        else
            r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        // A failed call hands back no partial body; clear alone would keep the memory.
        r.body.clear();
        r.body.shrink_to_fit();
    }
    curl_easy_cleanup(c);
}

}  // namespace dravio::platform
