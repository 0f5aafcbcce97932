/*
 * Runs the promotion client against a local test server and checks what becomes of the entries it
 * is sent. Most tests go the same way: build entries, change them or the machine, serve the list,
 * start the client, run frames until it is ready, then compare the list, the request counts, the
 * cache folder and the log. The preparation has to come before the start, because the client acts
 * on the list and the cache while those frames run. Larger runs go through the manager to check
 * decoded sizes and the memory cap, and the last tests cover repeated starts, logging, queued work
 * and a missing service.
 */
#include "game/services/ovalis_handler.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

#include "promo_fixture.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

// One entry of the list and what becomes of it.
struct EntryCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    // Runs before the list is served and the client starts, so a file put in the cache here is
    // already there when the client first looks.
    std::function<void(PromoTest&, nlohmann::json&)> prepare;  // changes the entry, the cache, the machine
    bool listed;
    bool downloaded;  // the server saw a request for the picture
    bool hasTexture;
    bool fileAfter;  // the picture's file is in the cache afterwards
};

class OvalisEntry : public PromoTest, public ::testing::WithParamInterface<EntryCase> {};

// Starts the client on one changed entry and compares four independent results: listing, request,
// texture and file. They can differ: an undecodable picture is listed, requested and kept on disk,
// yet has no texture.
TEST_P(OvalisEntry, IsListedDownloadedAndKeptAsTheGameSays) {
    const EntryCase& c = GetParam();
    nlohmann::json e = entry("promo1");
    c.prepare(*this, e);
    serveList(nlohmann::json::array({e}));
    OvalisConfig config;
    // Both exclusions are set for every case, but they matter only where a case gives its entry
    // this package or the id "shipped".
    config.IgnoreAppBundleId(kOwnPackage).ExcludeDownloadAdIds(std::vector<std::string>{"shipped"});
    startClient(config);
    ASSERT_TRUE(runUntilReady());

    const auto ids = listedIds();
    EXPECT_EQ(ids.size(), c.listed ? 1u : 0u);
    // Counts requests at the entry's usual address only. The not-found and truncated cases point
    // the entry at another path, so they expect false here even though their own path may be asked
    // for.
    EXPECT_EQ(server.hits("/doc/promo1.png") > 0, c.downloaded);
    // The size check above does not stop the test, so the emptiness test keeps a failed listing
    // from indexing an empty list.
    if (c.listed && !ids.empty()) {
        EXPECT_EQ(handler->AdList()[0].GetTexture() != nullptr, c.hasTexture);
    }
    EXPECT_EQ(fs::is_regular_file(cacheDir() / "promo1.png"), c.fileAfter);
    // A download is written whole under its name or not at all: no temporary file is left.
    for (const auto& f : fs::directory_iterator(cacheDir())) EXPECT_EQ(f.path().extension(), ".png") << f.path();
}

// Puts a file where the entry's download would go. The folder is created first because the client
// has not started yet.
void cachePicture(PromoTest& t, const std::string& bytes) {
    fs::create_directories(t.cacheDir());
    std::ofstream(t.cacheDir() / "promo1.png", std::ios::binary) << bytes;
}

// The four flags of a row follow the struct: listed, downloaded, hasTexture, fileAfter. For
// example, "already_cached_not_downloaded" is true, false, true, true: the cached file spares the
// request and still gives a texture.
INSTANTIATE_TEST_SUITE_P(
    Entries, OvalisEntry,
    ::testing::Values(
        EntryCase{"downloaded_and_decoded", [](PromoTest&, nlohmann::json&) {}, true, true, true, true},
        EntryCase{"own_package_cached_file_kept",
                  [](PromoTest& t, nlohmann::json& e) {
                      // The entry is dropped from the list, but the clean-up must still treat its
                      // file name as in use.
                      e["appBundleIdAndroid"] = PromoTest::kOwnPackage;
                      cachePicture(t, tinyPng());
                  },
                  false, false, false, true},
        EntryCase{"installed_app_cached_file_kept",
                  [](PromoTest& t, nlohmann::json& e) {
                      // A launcher file named after the entry's app makes that app count as
                      // installed, which drops the entry but not its cached picture.
                      std::ofstream(t.appsDir() / "com.example.promo1.desktop") << "[Desktop Entry]\n";
                      cachePicture(t, tinyPng());
                  },
                  false, false, false, true},
        EntryCase{"excluded_id_listed_without_download", [](PromoTest&, nlohmann::json& e) { e["adId"] = "shipped"; },
                  true, false, false, false},
        EntryCase{"already_cached_not_downloaded", [](PromoTest& t, nlohmann::json&) { cachePicture(t, tinyPng()); },
                  true, false, true, true},
        EntryCase{"not_found_dropped_nothing_written",
                  [](PromoTest& t, nlohmann::json& e) { e["sourceMediaAndroid"] = t.server.url("/missing"); }, false,
                  false, false, false},
        EntryCase{"disabled", [](PromoTest&, nlohmann::json& e) { e["enabledAndroid"] = false; }, false, false, false,
                  false},
        EntryCase{"no_link", [](PromoTest&, nlohmann::json& e) { e.erase("linkAndroid"); }, false, false, false, false},
        EntryCase{"not_an_image_kept_undecoded", [](PromoTest&, nlohmann::json& e) { e["adType"] = "video"; }, true,
                  true, false, true},
        EntryCase{"undecodable_listed_without_picture",
                  [](PromoTest& t, nlohmann::json&) { t.server.put("/promo1.png", "not a picture", "image/png"); },
                  true, true, false, true},
        EntryCase{"truncated_download_dropped",
                  [](PromoTest& t, nlohmann::json& e) { e["sourceMediaAndroid"] = t.server.url("/truncated"); }, false,
                  false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A real picture of w x h pixels, as PNG bytes.
std::string pngOf(const fs::path& folder, int w, int h) {
    // Three bytes per pixel, all the same value. The cast comes first so that the whole product is
    // computed as size_t.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3, 90);
    // The size is part of the name, so pictures of different sizes made in one folder do not
    // overwrite each other.
    const fs::path file = folder / ("p" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    // The last argument is the row stride, w * 3, as the rows are packed without padding. A fatal
    // assertion cannot be used in a function that returns a value.
    EXPECT_TRUE(stbi_write_png(file.c_str(), w, h, 3, px.data(), w * 3));
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 2048 x 2048 is 4,194,304 pixels and must decode; one more row makes 4,196,352 and must not. Both
// entries stay listed, in the order served.
TEST_F(PromoTest, APictureAtThePixelCapIsDecodedAndOnePixelRowPastItIsNot) {
    auto at = entry("at"), past = entry("past");
    server.put("/at.png", pngOf(root.path(), 2048, 2048), "image/png");
    server.put("/past.png", pngOf(root.path(), 2048, 2049), "image/png");
    serveList(nlohmann::json::array({at, past}));
    startClient();
    ASSERT_TRUE(runUntilReady(30));
    ASSERT_EQ(listedIds(), (std::vector<std::string>{"at", "past"}));
    ASSERT_NE(handler->AdList()[0].GetTexture(), nullptr);
    EXPECT_EQ(handler->AdList()[0].GetTexture()->height, OvalisHandler::kPopupHeight) << "held at its drawn size";
    EXPECT_EQ(handler->AdList()[1].GetTexture(), nullptr) << "listed, but its picture is not decoded";
}

// A list of `count` entries, each with its own picture of w x h pixels; the last `tiles` of
// them are the quit dialog's tiles. Runs the client through the manager until the list is in,
// then asks for the popup and the tiles as the menu does.
void runBigPictureList(PromoTest& t, int count, int tiles, int w, int h, int64_t cap) {
    // Encoded once and served under a different name for each entry, so the entries have separate
    // files and none shares another's decoded picture.
    const std::string png = pngOf(t.root.path(), w, h);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        const std::string id = "big" + std::to_string(i);
        // With 64 entries and 2 tiles, indexes 62 and 63 become "exit" and the rest "main"; with 0
        // tiles there is no "exit" entry.
        nlohmann::json e = t.entry(id, i >= count - tiles ? "exit" : "main");
        t.server.put("/" + id + ".png", png, "image/png");
        list.push_back(e);
    }
    t.serveList(list);
    CrossPromoManager::clock = [] { return int64_t(639'000'000'000'000'000LL); };
    t.bootEngineOnly();
    CrossPromoManager* manager = CrossPromoManager::Instance();
    t.handler = OvalisHandler::Instance();
    // Must be set before the frames below bring the pictures in, or they would be decoded under
    // the default cap.
    t.handler->maxDecodedBytes = cap;
    // A fatal failure here leaves only this helper, so callers check HasFatalFailure() before they
    // go on.
    ASSERT_TRUE(t.runUntilReady(120));
    for (int i = 0; i < 5; ++i) t.engine->frame();
    ASSERT_EQ(t.handler->AdList().size(), static_cast<size_t>(count));
    auto popup = manager->GetMainCrossObject();
    ASSERT_TRUE(popup);
    if (AdTexture shown = popup->GetTextureAndIncreaseDisplayCount()) {
        EXPECT_LE(shown->width, OvalisHandler::kPopupWidth);
        EXPECT_LE(shown->height, OvalisHandler::kPopupHeight);
    }
    const auto exits = manager->GetExitCrossObjects();
    EXPECT_EQ(exits.size(), static_cast<size_t>(tiles));
    for (const auto& tile : exits) {
        // A tile may have no texture, for instance when its picture was skipped for the total cap,
        // so the size limits apply only where there is one.
        if (tile.texture) {
            EXPECT_LE(tile.texture->width, OvalisHandler::kTileWidth);
            EXPECT_LE(tile.texture->height, OvalisHandler::kTileHeight);
        }
    }
}

// What the decoded pictures of the list hold, each counted once.
int64_t heldBytes(const OvalisHandler& handler) {
    // Identifies pictures by address: insert reports true only the first time, so a picture shared
    // by two entries adds its bytes once.
    std::set<const UiImage*> seen;
    int64_t total = 0;
    for (const auto& m : handler.AdList())
        if (m.GetTexture() && seen.insert(m.GetTexture().get()).second)
            total += static_cast<int64_t>(m.GetTexture()->rgba.size());
    return total;
}

TEST_F(PromoTest, SixtyFourLargePicturesAreHeldAtTheirDrawnSizeUnderTheTotalCap) {
    runBigPictureList(*this, 64, 2, 2048, 2048, OvalisHandler::kMaxDecodedBytes);
    if (HasFatalFailure()) return;
    // 1,073,741,824 bytes at four bytes per pixel, so the last check below allows less than
    // 107,374,183.
    const int64_t full = int64_t{64} * 2048 * 2048 * 4;
    std::printf("decoded total: %lld bytes for 64 pictures of 2048x2048 (%lld at full size)\n",
                static_cast<long long>(handler->decodedBytes()), static_cast<long long>(full));
    EXPECT_EQ(handler->decodeCount(), 64);
    EXPECT_EQ(handler->decodedBytes(), heldBytes(*handler)) << "the reported total is what the pictures hold";
    EXPECT_LE(handler->decodedBytes(), OvalisHandler::kMaxDecodedBytes);
    EXPECT_LT(handler->decodedBytes(), full / 10);
}

TEST_F(PromoTest, APictureThatWouldPassTheTotalCapIsSkippedAndLogged) {
    const int64_t popupBytes = int64_t{OvalisHandler::kPopupWidth} * OvalisHandler::kPopupHeight * 4;
    // 2048 x 1152 is under the pixel cap, so only the total cap can refuse a picture. Each one
    // fills the popup size exactly: three reach the cap, which is still allowed, and the other 8 -
    // 3 = 5 are skipped with an error each.
    runBigPictureList(*this, 8, 0, 2048, 1152, 3 * popupBytes);
    if (HasFatalFailure()) return;
    int pictures = 0;
    for (const auto& m : handler->AdList()) pictures += m.GetTexture() ? 1 : 0;
    EXPECT_EQ(pictures, 3);
    EXPECT_EQ(handler->decodedBytes(), 3 * popupBytes);
    EXPECT_EQ(handler->decodedBytes(), heldBytes(*handler));
    const auto errors = logs.errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& l) { return l.find("skipped") != std::string::npos; }),
              5);
}

TEST_F(PromoTest, TwoEntriesWithOneFileAreDecodedOnceAndShareThePicture) {
    nlohmann::json a = entry("first"), b = entry("second");
    // Only the file name is shared; the ids differ, so both entries are listed while one download
    // and one decode serve them.
    b["localFile"] = a["localFile"];
    serveList(nlohmann::json::array({a, b}));
    startClient();
    ASSERT_TRUE(runUntilReady());
    ASSERT_EQ(listedIds(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(handler->decodeCount(), 1);
    EXPECT_EQ(handler->downloadCount(), 1);
    ASSERT_NE(handler->AdList()[0].GetTexture(), nullptr);
    // Compares the pointers, not the pixels: both entries must hold the same picture object.
    EXPECT_EQ(handler->AdList()[0].GetTexture(), handler->AdList()[1].GetTexture());
}

TEST_F(PromoTest, TheCleanUpDeletesOnlyRegularFilesNoEntryNamesAndNeverFollowsALink) {
    fs::create_directories(cacheDir() / "folder");
    std::ofstream(cacheDir() / "stale.png") << "old";
    std::ofstream(cacheDir() / "folder" / "inner.png") << "inner";
    std::ofstream(root.path() / "outside.png") << "outside";
    // The link's name is in no entry and its target is a regular file, so a clean-up that looked
    // through links would take it for a stale picture.
    fs::create_symlink(root.path() / "outside.png", cacheDir() / "link.png");
    // An entry skipped as this game's own still keeps its file.
    nlohmann::json own = entry("own");
    own["appBundleIdAndroid"] = kOwnPackage;
    std::ofstream(cacheDir() / "own.png") << "kept";
    serveList(nlohmann::json::array({entry("fresh"), own}));
    OvalisConfig config;
    config.IgnoreAppBundleId(kOwnPackage);
    startClient(config);
    ASSERT_TRUE(runUntilReady());

    EXPECT_FALSE(fs::exists(cacheDir() / "stale.png"));
    EXPECT_TRUE(fs::is_regular_file(cacheDir() / "fresh.png"));
    EXPECT_TRUE(fs::is_regular_file(cacheDir() / "own.png"));
    EXPECT_TRUE(fs::is_regular_file(cacheDir() / "folder" / "inner.png"));
    // Asks about the link itself, since is_regular_file would follow it to its target.
    EXPECT_TRUE(fs::is_symlink(cacheDir() / "link.png"));
    EXPECT_TRUE(fs::is_regular_file(root.path() / "outside.png"));
    const auto lines = logs.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Deleting Cache:stale.png") != std::string::npos;
    }));
}

TEST_F(PromoTest, ASecondInitializeSaysSoAndStartsNothing) {
    serveList(nlohmann::json::array({entry("one")}));
    startClient();
    ASSERT_TRUE(runUntilReady());
    EXPECT_EQ(server.hits("/doc/remote.json"), 1);
    handler->Initialize();
    // The short sleeps give a wrongly started fetch on another thread real time to reach the
    // server before the counts are compared.
    for (int i = 0; i < 30; ++i) {
        engine->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.hits("/doc/remote.json"), 1) << "no second fetch";
    EXPECT_EQ(handler->downloadCount(), 1);
    EXPECT_EQ(handler->AdList().size(), 1u);
    const auto lines = logs.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Ovalis is already initialized!") != std::string::npos;
    }));
}

TEST_F(PromoTest, EveryLineCarriesItsTimeAndLogDebugSilencesAllButErrors) {
    // The second entry's file name leads out of the cache folder, so it is dropped and causes the
    // one error expected at the end.
    serveList(nlohmann::json::array({entry("one"), [&] {
                                         auto e = entry("bad");
                                         e["localFile"] = "../bad.png";
                                         return e;
                                     }()}));
    // Switched off before the start, so that the client's first progress lines are silenced too.
    OvalisHandler::LogDebug = false;
    startClient();
    ASSERT_TRUE(runUntilReady());
    const auto lines = logs.lines();
    size_t ours = 0;
    for (const auto& l : lines) {
        // The time mark tells the client's own lines from others in the log, which are passed
        // over.
        const auto at = l.find("(t:");
        if (at == std::string::npos) continue;
        ++ours;
        EXPECT_EQ(l.rfind("error ", 0), 0u) << "a progress line while LogDebug is off: " << l;
        // "(t:12.34)message"
        const auto close = l.find(')', at);
        ASSERT_NE(close, std::string::npos);
        // For "(t:12.34)" at position 0 the bracket closes at 8, so 8 - 0 - 3 = 5 characters,
        // "12.34", are taken from position 3.
        const std::string secs = l.substr(at + 3, close - at - 3);
        // The shortest accepted form is like "0.12". Stopping here on anything shorter also keeps
        // the index below in range.
        ASSERT_GE(secs.size(), 4u) << l;
        EXPECT_EQ(secs[secs.size() - 3], '.') << l;
    }
    EXPECT_EQ(ours, 1u) << "only the dropped entry's error";
}

TEST_F(PromoTest, WorkQueuedFromOtherThreadsRunsOnTheMainThreadOldestFirst) {
    bootEngineOnly();
    handler = OvalisHandler::Instance();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            handler->EnqueueToMainThread([&order, &threads, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        handler->EnqueueToMainThread([&order]() -> Routine {
            order.push_back(100);
            co_await NextFrame{};
            order.push_back(101);
        });
    });
    // Joining first means all 51 pieces are queued before the frame, and the vectors are not
    // touched by two threads at once.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the main thread's frame";
    engine->frame();
    // The 50 plain calls plus the routine's first half; its second half waits for a later frame.
    ASSERT_EQ(order.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(order[50], 100);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Allows up to three more frames for the routine to resume and stops as soon as it has.
    for (int i = 0; i < 3 && order.back() != 101; ++i) engine->frame();
    EXPECT_EQ(order.back(), 101) << "the routine goes on in a later frame";
}

TEST_F(PromoTest, WithoutTheServiceTheClientNeverBecomesReadyAndTheGameGoesOn) {
    // No list was served beforehand, so the client has nothing to fetch: it must report an error
    // and stay unready while frames keep running.
    startClient();
    for (int i = 0; i < 120; ++i) engine->frame();
    EXPECT_FALSE(handler->IsReady());
    EXPECT_TRUE(handler->AdList().empty());
    EXPECT_TRUE(handler->GetRemoteKeys().empty());
    EXPECT_FALSE(logs.errors().empty());
}

}  // namespace
}  // namespace dravio::test
