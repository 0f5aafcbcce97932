#include "readers.hpp"

#include <cstdlib>
#include <memory>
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
#include "engine/input/input.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/string_encryptor.hpp"
#include "game/save/xor_encryption_decryption.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::fuzz {

namespace {

struct NullBuf : std::streambuf {
    int overflow(int c) override { return c; }
};

std::unique_ptr<Engine> g_engine;
NullBuf g_nullBuf;
std::ostream g_null(&g_nullBuf);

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
