#pragma once
// RemoteConfig — the remote-configuration service: one JSON document, an object of key -> text,
// fetched from an address and kept in the data folder. The promotion list lives in it under
// "ads". The address comes from settings.json:
//
//     { "remoteConfig": { "address": "https://example.org/dravio/remote.json" } }
//
// An address is http:// or https:// (fetched by the HttpClient, on its thread) or file: followed
// by a path; a relative file: path is taken inside the game's data files, so the default,
// "file:promo/remote_config.json", is the document that ships with the game.
//
// The service works the way a phone's remote-configuration library does:
//   checkDependencies  tells whether the service can run at all
//   fetch(expiry)      serves the kept document while it is younger than `expiry`; otherwise
//                      fetches it; a failed fetch falls back to the kept document
//   activate           makes the fetched values the ones getValue and keys answer with
// Every callback runs on a thread of the service (its worker, or the fetch's), never on the
// caller's.
//
// A document value that is not text (the shipped document writes "ads" as an object, for
// readability) is served as its compact JSON text.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_client.hpp"
#include "platform/worker/callback_worker.hpp"

namespace dravio::platform {

struct RemoteConfigOptions {
    std::string address;              // http(s):// or file:
    std::filesystem::path dataDir;    // where the fetched document is kept
    std::filesystem::path assetsDir;  // where a relative file: address points into
    HttpLimits limits{5, 15, 1 << 20, 3};
    // Seconds since 1970 (UTC); tests move it.
    std::function<int64_t()> now;
};

class RemoteConfig {
public:
    static constexpr const char* kDefaultAddress = "file:promo/remote_config.json";
    static constexpr const char* kKeptFile = "remote_config.json";

    enum class DependencyStatus { Available, Unavailable };

    explicit RemoteConfig(RemoteConfigOptions options);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The options the settings of `dataDir` ask for.
    static RemoteConfigOptions optionsFromSettings(const std::filesystem::path& dataDir,
                                                   const std::filesystem::path& assetsDir);

    void checkDependencies(std::function<void(DependencyStatus)> done);
    // `done(true)` when fresh values are at hand (kept and young, or fetched now); false when
    // the fetch failed: the kept document, if any, is then what activate makes active.
    void fetch(double expirySeconds, std::function<void(bool)> done);
    // `done(true)` when the active values changed.
    void activate(std::function<void(bool)> done);

    // The active value of `key`; empty when none.
    std::string getValue(const std::string& key) const;
    // The active keys that start with `prefix`, in order.
    std::vector<std::string> keys(const std::string& prefix = "") const;

    const std::string& address() const { return opt_.address; }
    std::filesystem::path keptFile() const { return opt_.dataDir / kKeptFile; }

    // The document's values, or nullopt with `error` set when it is not an object of values.
    // `stop`, when raised, ends the reading early (a failure).
    static std::optional<std::map<std::string, std::string>> parseDocument(const std::string& text, std::string& error,
                                                                           const std::atomic<bool>* stop = nullptr);

    // Raised when the service starts closing: whatever reads a document on the service's threads
    // (its callbacks included) stops at once, so closing never waits for a parse.
    const std::atomic<bool>& closing() const { return closing_; }

private:
    struct Kept {
        std::string address;
        int64_t fetchedAt = 0;
        std::map<std::string, std::string> values;
    };
    std::optional<Kept> readKept() const;
    void writeKept(const Kept& k) const;
    // Finishes a fetch on the worker thread with the body read (or the error).
    void finishFetch(bool ok, const std::string& body, const std::string& error, std::function<void(bool)> done);
    bool readFileAddress(std::string& body, std::string& error) const;
    int64_t now() const;

    RemoteConfigOptions opt_;
    std::atomic<bool> closing_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool haveFetched_ = false;
    HttpClient http_;
    // Runs `fn` on the worker; dropped once the service is going.
    void post(std::function<void()> fn);
    std::mutex workerMutex_;
    // Last: its thread starts after the rest is built. The destructor stops the fetch threads,
    // then the worker, then any fetch the worker's last task started.
    std::unique_ptr<CallbackWorker> worker_ = std::make_unique<CallbackWorker>();
};

// ---- the process-wide service ----

// Null until one is installed (the game then has no remote configuration).
RemoteConfig* remoteConfig();
std::unique_ptr<RemoteConfig> setRemoteConfig(std::unique_ptr<RemoteConfig> service);

}  // namespace dravio::platform
