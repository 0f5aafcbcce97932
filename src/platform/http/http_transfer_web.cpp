// The browser's transfer for the HTTP client: the page's own fetch() does it, on the main
// thread where the browser runs it, while the call's worker thread waits for the answer, as on
// the desktop, so that callbacks run off the main thread and stopping a
// call works the same way. The limits hold as they do with curl:
//   - the connect time-out runs until the answer's headers arrive, the total one until its end;
//   - a declared length over the cap is refused before the body is read, and a body that grows
//     past it is cut off as it arrives;
//   - only http and https are fetched, and the browser follows redirects only to those (at most
//     its own 20; with maxRedirects 0 none is followed). It checks certificates itself.
// A page that is cross-origin isolated reaches another site only where that site allows it
// (CORS); anything else ends as a network error, and the callers fall back as on a dead network.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/http/http_transfer.hpp"

// clang-format off
EM_JS(void, dravio_http_begin, (int id, const char* url, double connectMs, double totalMs, double maxBytes,
                                int followRedirects), {
    var address = UTF8ToString(url);
    var control = new AbortController();
    var why = "";
    var headersIn = false;
    var over = false;
    var calls = Module["dravioHttpCalls"] = Module["dravioHttpCalls"] || {};
    function stop(reason) {
        if (!why) why = reason;
        control.abort();
    }
    var connectTimer = setTimeout(function() {
        if (!headersIn) stop("connection timed out after " + Math.round(connectMs) + " milliseconds");
    }, connectMs);
    var totalTimer = setTimeout(function() {
        stop("operation timed out after " + Math.round(totalMs) + " milliseconds");
    }, totalMs);
    var tooLarge = "the answer is larger than " + maxBytes + " bytes";
    function finish(status, bytes, error) {
        if (over) return;
        over = true;
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        delete calls[id];
        var ptr = 0, len = 0, err = 0;
        if (bytes && bytes.length) {
            len = bytes.length;
            ptr = _malloc(len);
            HEAPU8.set(bytes, ptr);
        }
        if (error) {
            var n = lengthBytesUTF8(error) + 1;
            err = _malloc(n);
            stringToUTF8(error, err, n);
        }
        _dravio_http_finished(id, status, ptr, len, err);
    }
    calls[id] = function() { stop("cancelled"); finish(0, null, why); };
    fetch(address, {redirect: followRedirects ? "follow" : "error", signal: control.signal, credentials: "omit",
                    cache: "no-store"})
        .then(function(response) {
            headersIn = true;
            var declared = response.headers.get("Content-Length");
            if (declared !== null && Number(declared) > maxBytes) {
                stop(tooLarge);
                finish(0, null, why);
                return;
            }
            if (!response.body) {
                finish(response.status, null, "");
                return;
            }
            var reader = response.body.getReader();
            var chunks = [];
            var got = 0;
            function pump() {
                return reader.read().then(function(part) {
                    if (over) return;
                    if (part.done) {
                        var all = new Uint8Array(got);
                        var at = 0;
                        for (var i = 0; i < chunks.length; ++i) {
                            all.set(chunks[i], at);
                            at += chunks[i].length;
                        }
                        finish(response.status, all, "");
                        return;
                    }
                    got += part.value.length;
                    if (got > maxBytes) {
                        stop(tooLarge);
                        finish(0, null, why);
                        return;
                    }
                    chunks.push(part.value);
                    return pump();
                });
            }
            return pump();
        })
        .catch(function(e) {
            finish(0, null, why || ("the request failed: " + ((e && e.message) || String(e))));
        });
});

EM_JS(void, dravio_http_cancel, (int id), {
    var calls = Module["dravioHttpCalls"];
    if (calls && calls[id]) calls[id]();
});
// clang-format on

namespace dravio::platform {

namespace {

// What the page answers for one call, handed over from the main thread.
struct Answer {
    std::mutex mutex;
    std::condition_variable arrived;
    bool finished = false;
    long status = 0;
    std::string body;
    std::string error;  // non-empty: no answer
};

struct Start {
    int id;
    std::string url;
    HttpLimits limits;
};

std::mutex gAnswersMutex;
std::map<int, std::shared_ptr<Answer>> gAnswers;
int gNextId = 1;

void beginOnMain(void* arg) {
    std::unique_ptr<Start> s(static_cast<Start*>(arg));
    dravio_http_begin(s->id, s->url.c_str(), s->limits.connectSeconds * 1000, s->limits.totalSeconds * 1000,
                      static_cast<double>(s->limits.maxBytes), s->limits.maxRedirects > 0 ? 1 : 0);
}

void cancelOnMain(int id) { dravio_http_cancel(id); }

}  // namespace

void performTransfer(const std::string& url, const HttpLimits& limits, const std::shared_ptr<std::atomic<bool>>& stop,
                     HttpResult& r) {
    if (!hasScheme(url, "https") && !hasScheme(url, "http")) {
        r.networkError = true;
        r.error = "only http and https addresses can be fetched";
        return;
    }
    auto answer = std::make_shared<Answer>();
    int id = 0;
    {
        std::lock_guard lock(gAnswersMutex);
        id = gNextId++;
        gAnswers[id] = answer;
    }
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, beginOnMain, new Start{id, url, limits});
    // The page keeps the time-outs; this one only stands in should its timers never run.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.totalSeconds + limits.connectSeconds);
    std::unique_lock lock(answer->mutex);
    while (!answer->finished) {
        if (stop->load(std::memory_order_relaxed) || std::chrono::steady_clock::now() > giveUp) {
            const bool cancelled = stop->load(std::memory_order_relaxed);
            emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, cancelOnMain, id);
            {
                std::lock_guard l(gAnswersMutex);
                gAnswers.erase(id);
            }
            r.networkError = true;
            r.error = cancelled ? "cancelled" : "operation timed out";
            return;
        }
        answer->arrived.wait_for(lock, std::chrono::milliseconds(20));
    }
    r.responseCode = answer->status;
    if (!answer->error.empty()) {
        r.networkError = true;
        r.error = answer->error;
        return;
    }
    r.body = std::move(answer->body);
}

// Called by the page on the main thread when a call has its answer; takes the two buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void dravio_http_finished(int id, int status, char* body, int length, char* error) {
    std::shared_ptr<Answer> answer;
    {
        std::lock_guard lock(gAnswersMutex);
        auto it = gAnswers.find(id);
        if (it != gAnswers.end()) {
            answer = it->second;
            gAnswers.erase(it);
        }
    }
    if (answer) {
        std::lock_guard lock(answer->mutex);
        answer->status = status;
        if (error) answer->error = error;
        if (body && !error) answer->body.assign(body, static_cast<size_t>(length));
        answer->finished = true;
        answer->arrived.notify_all();
    }
    std::free(body);
    std::free(error);
}

}  // namespace dravio::platform
