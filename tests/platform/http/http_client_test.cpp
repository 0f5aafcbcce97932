/*
 * Checks how calls of the HTTP client end: with the server's answer, or with an error when a
 * limit, a redirect or the address forbids it. A table of addresses and limits goes through one
 * test body that starts a GET, polls until the call is done and then reads its result. A separate
 * test holds a call open on the server to check the callback's thread and the cancelling of calls
 * in flight. Results are read only after done() has turned true.
 */
#include "platform/http/http_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../test_http_server.hpp"

namespace dravio::test {
namespace {

using platform::HttpCall;
using platform::HttpClient;
using platform::HttpLimits;

// Gives up with false instead of hanging the test run. The default of 10 seconds is above the
// longest total limit in the table, 5, so a false there means the client missed its own limit.
bool waitDone(const HttpCall& call, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!call.done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct AnswerCase {
    const char* name;
    const char* path;  // on the test server; a full address when it has a scheme
    int64_t maxBytes;
    double totalSeconds;
    // Decides which of the fields below are compared. A 404 is an answer with a code and a body,
    // not a network error.
    bool networkError;
    long code;              // when answered
    const char* body;       // when answered
    const char* errorPart;  // in the error, when not answered
};

class HttpAnswers : public ::testing::TestWithParam<AnswerCase> {
protected:
    testing::TestHttpServer server;
};

TEST_P(HttpAnswers, EndAsTheServerAndTheLimitsSay) {
    const AnswerCase& c = GetParam();
    server.put("/hello.txt", "hello", "text/plain");
    const std::string path = c.path;
    const std::string url = path.find(':') != std::string::npos ? path : server.url(path);
    HttpClient client;
    HttpLimits limits;
    limits.maxBytes = c.maxBytes;
    limits.totalSeconds = c.totalSeconds;
    limits.connectSeconds = 2;
    auto call = client.get(url, limits);
    ASSERT_TRUE(waitDone(*call)) << url;
    const auto& r = call->result();
    EXPECT_EQ(r.networkError, c.networkError) << r.error;
    if (c.networkError) {
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        // A failed call hands out no partial body, even if some bytes had come before it failed,
        // as with the body past the cap.
        EXPECT_TRUE(r.body.empty());
    } else {
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_EQ(r.body, c.body);
    }
}

// The cases come in pairs around a limit: three redirects are followed and a fourth is an error.
// The same /slow body ends by size when the cap is 3 bytes, and by time when the cap is 1 MiB and
// the total is 0.4 seconds.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswers,
    ::testing::Values(AnswerCase{"ok", "/doc/hello.txt", 1024, 5, false, 200, "hello", ""},
                      AnswerCase{"not_found", "/missing", 1024, 5, false, 404, "not here", ""},
                      AnswerCase{"three_redirects", "/redirect/3", 1024, 5, false, 200, "arrived", ""},
                      AnswerCase{"four_redirects", "/redirect/4", 1024, 5, true, 0, "", "redirect"},
                      AnswerCase{"redirect_to_a_file", "/redirect-file", 1024, 5, true, 0, "", ""},
                      AnswerCase{"truncated", "/truncated", 1024, 5, true, 0, "", ""},
                      AnswerCase{"declared_2_gb", "/huge", 1 << 20, 5, true, 0, "", "larger than"},
                      AnswerCase{"body_past_the_cap", "/slow", 3, 5, true, 0, "", "larger than"},
                      AnswerCase{"endless_slow_body", "/slow", 1 << 20, 0.4, true, 0, "", "timed out"},
                      AnswerCase{"no_answer", "/hang", 1024, 0.4, true, 0, "", "timed out"},
                      AnswerCase{"file_address", "file:///etc/hostname", 1024, 5, true, 0, "", "only http"},
                      AnswerCase{"other_scheme", "gopher://127.0.0.1/", 1024, 5, true, 0, "", "only http"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClient, TheCallbackRunsOnTheCallsThreadAndStoppingEndsAHangingCall) {
    testing::TestHttpServer server;
    HttpClient client;
    std::atomic<bool> heard{false};
    std::thread::id callbackThread;
    auto call = client.get(server.url("/hang"), HttpLimits{2, 60, 1024, 3}, [&](const HttpCall& c) {
        // Stored before the atomic flag is set, so the test's thread, which loads the flag first,
        // reads a finished value.
        callbackThread = std::this_thread::get_id();
        heard = true;
    });
    while (server.hits("/hang") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop above has seen the request arrive at the server, so the call is really under way
    // here and not still waiting to start.
    EXPECT_FALSE(call->done());
    EXPECT_EQ(client.inFlight(), 1u);
    // Must not return before the call has ended and its callback has run: the checks below do not
    // wait, and the callback refers to locals of this test.
    client.stopAll();
    ASSERT_TRUE(call->done());
    EXPECT_TRUE(heard.load());
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(call->result().networkError);
    EXPECT_EQ(call->result().error, "cancelled");
    EXPECT_EQ(client.inFlight(), 0u);
}

}  // namespace
}  // namespace dravio::test
