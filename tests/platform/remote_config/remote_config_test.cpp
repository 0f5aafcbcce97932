/*
 * Runs RemoteConfig end to end: a document is fetched from the tests' own HTTP server or a file,
 * activated, read back as text and kept on disk. A second RemoteConfig made on the same data
 * folder stands for a later run of the game, since it shares only what the first left on disk. The
 * clock is a number the tests move by hand, so expiry is checked without waiting. The
 * parameterized test takes each failing fetch through two steps, first with nothing kept and then
 * with an old kept document.
 */
#include "platform/remote_config/remote_config.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>

#include <nlohmann/json.hpp>

#include "../log_capture.hpp"
#include "../temp_dir.hpp"
#include "../test_http_server.hpp"

namespace dravio::test {
namespace {

using platform::RemoteConfig;
using platform::RemoteConfigOptions;

const char* kDocument = R"({"ads": {"ads": [{"adId": "a1"}]}, "greeting": "merhaba", "flag": true})";

class RemoteConfigTest : public ::testing::Test {
protected:
    std::unique_ptr<RemoteConfig> make(const std::string& address) {
        RemoteConfigOptions o;
        o.address = address;
        o.dataDir = data.path();
        o.assetsDir = assets.path();
        // One second is enough for the local server, and it keeps the cases that never finish
        // answering short.
        o.limits.totalSeconds = 1;
        o.limits.connectSeconds = 1;
        // The clock is read through the fixture, so a RemoteConfig made here must not outlive the
        // test.
        o.now = [this] { return clock.load(); };
        return std::make_unique<RemoteConfig>(std::move(o));
    }
    // Fetches, then activates, as the promotion client does; the fetch's answer.
    bool fetchAndActivate(RemoteConfig& rc, double expirySeconds = 3600) {
        std::promise<bool> fetched, activated;
        // Activation starts inside the fetch's callback whether or not the fetch succeeded,
        // because a failed one may still have a kept document to activate.
        rc.fetch(expirySeconds, [&](bool ok) {
            fetched.set_value(ok);
            rc.activate([&](bool) { activated.set_value(true); });
        });
        // A promise gives out its future even after the value is set, so it does not matter if the
        // callback has already run.
        auto f = fetched.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        activated.get_future().wait_for(std::chrono::seconds(10));
        return f.get();
    }

    testing::TempDir data, assets;
    testing::TestHttpServer server;
    testing::LogCapture logs;
    // In seconds, the unit of the expiry it is compared with.
    std::atomic<int64_t> clock{1'800'000'000};
};

TEST_F(RemoteConfigTest, FetchesOverHttpAndServesEveryValueAsTextAfterActivation) {
    const std::string url = server.put("/remote.json", kDocument, "application/json");
    auto rc = make(url);
    std::promise<RemoteConfig::DependencyStatus> status;
    rc->checkDependencies([&](RemoteConfig::DependencyStatus s) { status.set_value(s); });
    EXPECT_EQ(status.get_future().get(), RemoteConfig::DependencyStatus::Available);

    // Fetch and activation are separate here, unlike in fetchAndActivate, to look at the state
    // between them.
    std::promise<bool> fetched;
    rc->fetch(3600, [&](bool ok) { fetched.set_value(ok); });
    ASSERT_TRUE(fetched.get_future().get());
    EXPECT_EQ(rc->getValue("greeting"), "") << "nothing is active before activation";
    std::promise<bool> activated;
    rc->activate([&](bool changed) { activated.set_value(changed); });
    EXPECT_TRUE(activated.get_future().get());

    EXPECT_EQ(rc->getValue("greeting"), "merhaba");
    EXPECT_EQ(rc->getValue("flag"), "true");
    // An object comes back as compact JSON, without the spaces the document had.
    EXPECT_EQ(rc->getValue("ads"), R"({"ads":[{"adId":"a1"}]})");
    EXPECT_EQ(rc->keys(), (std::vector<std::string>{"ads", "flag", "greeting"}));
    // The argument is a prefix: "flag" contains a g too, but is not listed.
    EXPECT_EQ(rc->keys("g"), (std::vector<std::string>{"greeting"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(rc->keptFile()));
}

TEST_F(RemoteConfigTest, AKeptDocumentIsServedWhileYoungerThanTheExpiryAndFetchedAgainAfter) {
    const std::string url = server.put("/remote.json", kDocument, "application/json");
    ASSERT_TRUE(fetchAndActivate(*make(url)));
    EXPECT_EQ(server.hits("/doc/remote.json"), 1);

    clock += 3599;  // a new app run, just inside the expiry
    auto second = make(url);
    ASSERT_TRUE(fetchAndActivate(*second, 3600));
    EXPECT_EQ(server.hits("/doc/remote.json"), 1) << "a young kept document needs no network";
    EXPECT_EQ(second->getValue("greeting"), "merhaba");

    // 3599 + 2 makes 3601 s since the first fetch. Serving the kept document must not renew its
    // age, or it would seem 2 s old here and the server would not be asked again.
    clock += 2;  // now past it
    server.put("/remote.json", R"({"greeting": "selam"})", "application/json");
    auto third = make(url);
    ASSERT_TRUE(fetchAndActivate(*third, 3600));
    EXPECT_EQ(server.hits("/doc/remote.json"), 2);
    EXPECT_EQ(third->getValue("greeting"), "selam");
    // The new document replaces the old one whole; keys it lacks are gone, not merged in.
    EXPECT_EQ(third->getValue("ads"), "");
}

// Both addresses share one data folder, so the kept file is there for the second, and only the
// address recorded in it tells them apart.
TEST_F(RemoteConfigTest, AKeptDocumentOfAnotherAddressIsNeitherServedNorAFallback) {
    const std::string first = server.put("/one.json", kDocument, "application/json");
    ASSERT_TRUE(fetchAndActivate(*make(first)));
    auto other = make(server.url("/missing"));
    EXPECT_FALSE(fetchAndActivate(*other));
    EXPECT_EQ(other->getValue("greeting"), "");
}

// A case sets either path, for one of the server's misbehaving routes, or body, for a bad document
// answered with 200. The name becomes part of the test's name, so it may hold only letters, digits
// and underscores.
struct FailedFetch {
    const char* name;
    const char* path;
    const char* body;  // served at the path when set
};

class RemoteConfigFallback : public RemoteConfigTest, public ::testing::WithParamInterface<FailedFetch> {};

// Every failed fetch falls back to the last document kept from that address, and without one
// leaves the service empty; the game never sees a broken document.
TEST_P(RemoteConfigFallback, AFailedFetchFallsBackToTheKeptDocument) {
    const FailedFetch& c = GetParam();
    const std::string target =
        c.body ? server.put(std::string("/") + c.name + ".json", c.body, "application/json") : server.url(c.path);
    {
        auto fresh = make(target);
        EXPECT_FALSE(fetchAndActivate(*fresh));
        EXPECT_TRUE(fresh->keys().empty());
        EXPECT_FALSE(logs.errors().empty());
        EXPECT_FALSE(std::filesystem::exists(fresh->keptFile())) << "a failed fetch keeps nothing";
    }
    // A document kept from that address a day ago, long expired, stands in.
    const nlohmann::json kept{
        {"address", target}, {"fetchedAt", clock.load() - 86400}, {"values", {{"greeting", "merhaba"}}}};
    // Written by hand to choose its age. The temporary stream closes at the end of the statement,
    // so the file is complete before the next RemoteConfig is made.
    std::ofstream(data.path() / RemoteConfig::kKeptFile) << kept.dump();
    auto later = make(target);
    // At 86400 s old against an expiry of 60, the document is too old to spare the fetch. The
    // fetch still reports failure, though the old values are served.
    EXPECT_FALSE(fetchAndActivate(*later, 60));
    EXPECT_EQ(later->getValue("greeting"), "merhaba");
}

// A depth of 2 gives {"ads": [[]]}, which is valid JSON, so only the depth can be what is refused.
std::string nested(int depth) { return R"({"ads": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }
// FailedFetch holds a bare pointer into this string, so it has to live as long as the tests.
const std::string kDeep = nested(10000);

INSTANTIATE_TEST_SUITE_P(Faults, RemoteConfigFallback,
                         ::testing::Values(FailedFetch{"not_found", "/missing", nullptr},
                                           FailedFetch{"no_answer", "/hang", nullptr},
                                           FailedFetch{"endless_body", "/slow", nullptr},
                                           FailedFetch{"declared_2_gb", "/huge", nullptr},
                                           FailedFetch{"not_json", nullptr, "{\"ads\": [1, 2"},
                                           FailedFetch{"not_an_object", nullptr, "[\"ads\"]"},
                                           FailedFetch{"nested_10000_deep", nullptr, kDeep.c_str()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, AFileAddressReadsInsideTheGameDataOrAtAnAbsolutePath) {
    std::filesystem::create_directories(assets.path() / "promo");
    std::ofstream(assets.path() / "promo" / "remote_config.json") << kDocument;
    auto shipped = make(RemoteConfig::kDefaultAddress);
    ASSERT_TRUE(fetchAndActivate(*shipped));
    EXPECT_EQ(shipped->getValue("greeting"), "merhaba");

    // Clears what the first fetch may have kept, so that the next answer comes from the file
    // itself.
    std::filesystem::remove(data.path() / RemoteConfig::kKeptFile);
    auto absolute = make("file://" + (assets.path() / "promo" / "remote_config.json").string());
    ASSERT_TRUE(fetchAndActivate(*absolute));
    EXPECT_EQ(absolute->getValue("flag"), "true");
}

}  // namespace
}  // namespace dravio::test
