#include "readers.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/automation/script_runner.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/files/cache_files.hpp"
#include "engine/input/input.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/string_encryptor.hpp"
#include "game/save/xor_encryption_decryption.hpp"
#include "game/services/ads_settings.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/gpgs_ids.hpp"
#include "game/services/ovalis_ads.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/remote_config/remote_config.hpp"
#include "platform/settings/settings_file.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::fuzz {

namespace {

struct NullBuf : std::streambuf {
    int overflow(int c) override { return c; }
};

std::unique_ptr<Engine> g_engine;
NullBuf g_nullBuf;
std::ostream g_null(&g_nullBuf);

// The fuzzer's own data folder, made once per process under the system's temporary folder
// (settings.json is written into it for each input) and removed at exit.
const std::filesystem::path& dataDir() {
    static const std::filesystem::path dir = [] {
        std::string templ = (std::filesystem::temp_directory_path() / "dravio-fuzz-XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dataDir(), ec);
        });
        return std::filesystem::path(templ);
    }();
    return dir;
}

// A property the readers promise: breaking it is a finding like a crash.
void require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

void setUp(bool keepLog) {
    if (!keepLog) spdlog::set_level(spdlog::level::off);
    if (Engine::exists()) return;
    EngineConfig cfg;
    cfg.headless = true;
    cfg.frameDt = 1.0 / 60.0;
    cfg.assets = DRAVIO_SOURCE_ASSETS;
    g_engine = std::make_unique<Engine>(cfg);
    if (!platform::hasStore()) platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
}

void feedScript(std::string_view text) {
    ScriptRunner runner(g_null);
    runner.load(std::string(text), "fuzz.jsonl");
    // The commands that only touch input and read the world run as a script would run them.
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::string err;
        auto j = parseJsonLimited(line, err, JsonLimits{1u << 20, 64});
        if (!j || !j->is_object()) continue;
        if (j->contains("key") || j->contains("touch") || j->contains("tilt") || j->contains("inspect")) runner.run(*j);
    }
    Input::reset();
}

void feedScene(std::string_view text) {
    std::string err;
    auto j = Assets::parseJson(text, "assets/scenes/fuzz.json", err);
    // Each refusal is logged as the world logs a scene or a template it cannot load.
    if (!j) {
        require(!err.empty());
        log::error("cannot load scene 'fuzz': {}", err);
        return;
    }
    World& w = Engine::get().world();
    {
        SceneLoader loader(w, "assets/scenes/fuzz.json");
        if (!(loader.buildScene(*j) && loader.resolve(true))) {
            require(!loader.error().empty());
            log::error("cannot load scene 'fuzz': {}", loader.error());
        }
    }
    {
        SceneLoader loader(w, "assets/fuzz.json");
        if (!(loader.buildTree(*j, nullptr) && loader.resolve(false))) {
            require(!loader.error().empty());
            log::error("cannot copy template 'fuzz': {}", loader.error());
        }
    }
}

void feedSettings(std::string_view text) {
    const ProtectedStoreSettings s = ProtectedStoreSettings::fromText(text, "settings.json");
    require(ProtectedStoreSettings::keyProblem(s.keyA).empty() && ProtectedStoreSettings::keyProblem(s.keyB).empty() &&
            ProtectedStoreSettings::alphabetProblem(s.alphabet).empty() && s.keyA != s.keyB);
    ProtectedStoreSettings::use(s);
    // Whatever keys were read, what is scrambled with them reads back.
    require(StringEncryptor::DecryptStr(StringEncryptor::EncryptStr("12345")) == std::optional<std::string>("12345"));
    ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
}

void feedSettingsFile(std::string_view text) {
    const auto& dir = dataDir();
    {
        std::ofstream out(dir / "settings.json", std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const ProtectedStoreSettings p = ProtectedStoreSettings::fromFile(dir / "settings.json");
    require(ProtectedStoreSettings::keyProblem(p.keyA).empty() && ProtectedStoreSettings::keyProblem(p.keyB).empty() &&
            p.keyA != p.keyB);
    const AdsSettings ads = AdsSettings::fromFile(dir / "settings.json");
    (void)ads;
    GPGSIds::configure(platform::readSettingsSection(dir, "games"));
    platform::installAnalytics(dir);
    platform::setAnalytics(nullptr);
    GeneralUtils::loadAddresses(dir);  // the links and the store's scheme
    // Whatever the settings say, the store's scheme is never one that runs code or reads files.
    for (const char* s : {"file", "javascript", "data", "intent", "https", "mailto"})
        require(platform::storeScheme() != s);
    GeneralUtils::clearAddresses();
    platform::setStoreScheme("");
    const auto remote = platform::RemoteConfig::optionsFromSettings(dir, DRAVIO_SOURCE_ASSETS);
    require(!remote.address.empty());
}

void feedRemoteDocument(std::string_view text) {
    std::string error;
    const auto values = platform::RemoteConfig::parseDocument(std::string(text), error);
    if (!values) {
        require(!error.empty());
        return;
    }
    if (auto it = values->find("ads"); it != values->end()) feedPromotionList(it->second);
}

void feedPromotionList(std::string_view text) {
    std::string error;
    const auto ads = Ads::parse(std::string(text), error);
    if (!ads) {
        require(!error.empty());
        return;
    }
    require(ads->ads.size() <= Ads::kMaxEntries);
    for (const auto& ad : ads->ads) {
        if (!ad) continue;
        require(ad->adDelay >= 0 && ad->adDisplayCount >= 0);
        // The checks the promotion client makes on every entry before using it.
        // No store scheme is set here: a link from the network opens only as https.
        if (platform::checkLink(ad->linkAndroid, platform::LinkSource::Network) == platform::LinkVerdict::Ok) {
            std::string head = ad->linkAndroid.substr(0, 8);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            require(head == "https://");
        }
        std::string why;
        if (isPlainFileName(ad->localFile, &why))
            require(ad->localFile.find('/') == std::string::npos && ad->localFile != ".." && ad->localFile != ".");
    }
}

void feedProtectedValue(std::string_view text) {
    const std::string data(text);
    const auto& keys = ProtectedStoreSettings::current();
    auto a = XOREncryptionDecryption::Decode(data, keys.keyA);
    auto b = StringEncryptor::DecryptStrControl(data);
    (void)b;
    XOREncryptionDecryption::BinToDec(data);
    // ASCII text survives the round trip, the stored text and a decoded one alike.
    auto ascii = [](const std::string& s) {
        for (unsigned char c : s)
            if (c >= 0x80) return false;
        return true;
    };
    auto roundTrip = [&](const std::string& s) {
        return XOREncryptionDecryption::Decode(XOREncryptionDecryption::Encode(s, keys.keyA), keys.keyA) == s;
    };
    if (ascii(data)) require(roundTrip(data));
    if (a && ascii(*a)) require(roundTrip(*a));

    // The same text as both stored copies of a value, read by each typed load.
    if (!platform::hasStore()) platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
    auto& store = platform::store();
    store.setString(StringEncryptor::EncryptStr("fz"), data);
    store.setString(StringEncryptor::EncryptStrControl("fz"), data);
    SaveHelper::LoadInt("fz", 0);
    SaveHelper::LoadFloat("fz", 0.f);
    SaveHelper::LoadBool("fz", false);
    SaveHelper::LoadString("fz", "");
    // And as a primary copy whose control copy agrees.
    if (a) {
        store.setString(StringEncryptor::EncryptStrControl("fz"), StringEncryptor::EncryptStrControl(*a));
        SaveHelper::LoadInt("fz", 0);
        SaveHelper::LoadFloat("fz", 0.f);
    }
    store.deleteAll();
}

}  // namespace dravio::fuzz
