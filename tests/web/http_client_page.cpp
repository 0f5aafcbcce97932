// A page of its own for the browser's HTTP client: the test driver serves it beside a server
// that misbehaves on purpose (tests/web/http_test_server.js) and hands it the cases in the
// address's fragment, as a JSON list of {"name", "url", "maxBytes", "totalSeconds",
// "connectSeconds", "maxRedirects"}. Each case runs through the game's own client on a worker
// thread (the page's main thread never waits), and each result is printed as one line
//     dravio-http {"name": ..., "networkError": ..., "error": ..., "code": ..., "body": ...}
// then "dravio-http-done". A last case stops a hanging call with stopAll().
#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/http/http_client.hpp"

namespace {

using dravio::platform::HttpCall;
using dravio::platform::HttpClient;
using dravio::platform::HttpLimits;

void say(const nlohmann::json& j) { std::printf("dravio-http %s\n", j.dump().c_str()); }

void waitDone(const HttpCall& call) {
    while (!call.done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void runCases(const nlohmann::json& cases, const std::string& hangUrl) {
    HttpClient client;
    for (const auto& c : cases) {
        HttpLimits limits;
        limits.maxBytes = c.value("maxBytes", limits.maxBytes);
        limits.totalSeconds = c.value("totalSeconds", limits.totalSeconds);
        limits.connectSeconds = c.value("connectSeconds", limits.connectSeconds);
        limits.maxRedirects = c.value("maxRedirects", limits.maxRedirects);
        auto call = client.get(c.at("url").get<std::string>(), limits);
        waitDone(*call);
        const auto& r = call->result();
        say({{"name", c.at("name")},
             {"networkError", r.networkError},
             {"error", r.error},
             {"code", r.responseCode},
             {"body", r.body}});
    }
    // A call that never gets an answer ends as cancelled once the client stops, and its
    // callback runs off the main thread.
    std::atomic<bool> heard{false};
    std::atomic<bool> onMain{true};
    auto call = client.get(hangUrl, HttpLimits{5, 60, 1024, 3}, [&](const HttpCall&) {
        onMain = emscripten_is_main_browser_thread();
        heard = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool doneBefore = call->done();
    const size_t inFlight = client.inFlight();
    client.stopAll();
    say({{"name", "stop_all"},
         {"doneBefore", doneBefore},
         {"inFlightBefore", inFlight},
         {"done", call->done()},
         {"heard", heard.load()},
         {"callbackOnMain", onMain.load()},
         {"error", call->result().error},
         {"inFlightAfter", client.inFlight()}});
    std::printf("dravio-http-done\n");
    std::fflush(stdout);
}

}  // namespace

int main() {
    const std::string fragment = emscripten_run_script_string("decodeURIComponent(location.hash.replace(/^#/, ''))");
    const std::string hang = emscripten_run_script_string("location.origin + '/hang'");
    nlohmann::json cases = nlohmann::json::parse(fragment, nullptr, false);
    if (!cases.is_array()) {
        std::printf("dravio-http-error the fragment is not a JSON list of cases\n");
        return 1;
    }
    std::thread(runCases, cases, hang).detach();
    emscripten_exit_with_live_runtime();
}
