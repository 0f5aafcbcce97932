/*
 * Fetches one JSON document of named values, keeps a copy on disk and answers lookups from memory.
 * checkDependencies, fetch and activate each post a task to one worker; an http fetch then
 * finishes on its own thread. Values move in two steps: fetch fills fetched_ from the kept copy, a
 * file or the network, and activate copies that into active_, which getValue and keys read. mutex_
 * guards both maps and is released before a callback runs, so a callback may call back in. Once
 * closing_ is raised, work is abandoned and its callback may not be called.
 */
#include "platform/remote_config/remote_config.hpp"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio::platform {

namespace {
// The document is a short list of promotions; anything near this size is not ours.
constexpr int64_t kMaxDocumentBytes = 1 << 20;
// A kept document cannot be younger than this many seconds below zero (a clock moved back):
// it is then treated as expired.
constexpr int64_t kClockSlack = 60;
}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigOptions options) : opt_(std::move(options)) {
    if (opt_.address.empty()) opt_.address = kDefaultAddress;
    // A caller can lower the size limit but not raise it: 4 MiB asked for becomes 1 MiB.
    opt_.limits.maxBytes = std::min<int64_t>(opt_.limits.maxBytes, kMaxDocumentBytes);
}

RemoteConfig::~RemoteConfig() {
    // Raised before anything is stopped, so that a parse in progress sees the flag and gives up
    // instead of holding up the join below.
    closing_.store(true);
    http_.stopAll();
    std::unique_ptr<CallbackWorker> worker;
    {
        // The worker is taken out under the lock but joined without it. A callback still running
        // may call fetch or activate, which lock workerMutex_ in post; joining with the mutex held
        // would deadlock.
        std::lock_guard lock(workerMutex_);
        worker = std::move(worker_);
    }
    worker.reset();  // joins its thread; posts from now on are dropped
    http_.stopAll();
}

// During closing the task is dropped without a word, and the `done` inside it is never called, so
// nobody may block waiting for a callback.
void RemoteConfig::post(std::function<void()> fn) {
    std::lock_guard lock(workerMutex_);
    if (worker_) worker_->post(std::move(fn));
}

RemoteConfigOptions RemoteConfig::optionsFromSettings(const std::filesystem::path& dataDir,
                                                      const std::filesystem::path& assetsDir) {
    RemoteConfigOptions o;
    const auto section = readSettingsSection(dataDir, "remoteConfig");
    o.address = settingString(section, "address", kDefaultAddress, "remoteConfig");
    // settingString falls back only for a missing or non-text entry; an address written as ""
    // comes through as it is and is replaced here.
    if (o.address.empty()) o.address = kDefaultAddress;
    o.dataDir = dataDir;
    o.assetsDir = assetsDir;
    return o;
}

int64_t RemoteConfig::now() const {
    if (opt_.now) return opt_.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::map<std::string, std::string>> RemoteConfig::parseDocument(const std::string& text,
                                                                              std::string& error,
                                                                              const std::atomic<bool>* stop) {
    JsonLimits limits;
    limits.maxBytes = kMaxDocumentBytes;
    limits.maxDepth = 32;
    limits.stop = stop;
    auto j = parseJsonLimited(text, error, limits);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        error = "the document is not an object of values";
        return std::nullopt;
    }
    // Text is taken as it is, without its quotes; anything else becomes JSON text. {"a": "x", "b":
    // 5, "c": {"d": 1}} gives x, 5 and {"d":1}.
    std::map<std::string, std::string> out;
    for (auto it = j->begin(); it != j->end(); ++it)
        out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return out;
}

// Nothing is probed: the answer is Available, but it still goes through the worker so that the
// callback runs there like the others.
void RemoteConfig::checkDependencies(std::function<void(DependencyStatus)> done) {
    post([done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

bool RemoteConfig::readFileAddress(std::string& body, std::string& error) const {
    std::string rest = opt_.address.substr(5);            // after "file:"
    if (rest.rfind("//", 0) == 0) rest = rest.substr(2);  // file:///abs or file://localhost/abs
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    std::filesystem::path p(rest);
    if (p.is_relative()) p = opt_.assetsDir / p;
    switch (readFileLimited(p, static_cast<size_t>(kMaxDocumentBytes), body, error)) {
        case FileRead::Ok: return true;
        case FileRead::Missing: error = "no file " + p.string(); return false;
        case FileRead::Refused: return false;
    }
    return false;
}

void RemoteConfig::fetch(double expirySeconds, std::function<void(bool)> done) {
    post([this, expirySeconds, done = std::move(done)]() mutable {
        auto kept = readKept();
        // An interrupted readKept also returns nothing; without this check, closing would look
        // like a missing copy and start a new fetch.
        if (closing_) return;
        // A copy fetched from another address does not count, so changing the address in the
        // settings takes effect at the next fetch, whatever the copy's age.
        if (kept && kept->address == opt_.address) {
            const int64_t age = now() - kept->fetchedAt;
            // With an expiry of 3600, ages from -60 to 3599 are served from the copy; 3600 or -61
            // leads to a new fetch.
            if (age >= -kClockSlack && static_cast<double>(age) < expirySeconds) {
                {
                    std::lock_guard lock(mutex_);
                    fetched_ = kept->values;
                    haveFetched_ = true;
                }
                if (done) done(true);
                return;
            }
        }
        if (hasScheme(opt_.address, "file")) {
            std::string body, error;
            const bool ok = readFileAddress(body, error);
            finishFetch(ok, body, error, std::move(done));
            return;
        }
        if (!hasScheme(opt_.address, "https") && !hasScheme(opt_.address, "http")) {
            finishFetch(false, {}, "the address must be https:, http: or file:", std::move(done));
            return;
        }
        // Finished on the fetch's own thread; the worker goes on meanwhile.
        http_.get(opt_.address, opt_.limits, [this, done = std::move(done)](const HttpCall& call) mutable {
            // Only status 200 is a success; any other answer, 204 included, goes the way of a
            // failure and its body is not read.
            const HttpResult& r = call.result();
            if (r.networkError)
                finishFetch(false, {}, r.error, std::move(done));
            else if (r.responseCode != 200)
                finishFetch(false, {}, "the server answered " + std::to_string(r.responseCode), std::move(done));
            else
                finishFetch(true, r.body, {}, std::move(done));
        });
    });
}

// Runs on the worker for file: and refused addresses, and on the fetch's thread for http, which is
// why fetched_ is set under mutex_. A body that arrives but does not parse ends like a failed
// fetch, with `why` replaced by the parser's reason.
void RemoteConfig::finishFetch(bool ok, const std::string& body, const std::string& error,
                               std::function<void(bool)> done) {
    std::string why = error;
    if (ok) {
        auto values = parseDocument(body, why, &closing_);
        if (closing_) return;  // the game is going: nobody waits for the answer
        if (values) {
            // The values are copied here because they are moved into fetched_ below. Failing to
            // write the copy is only logged; the fetch still succeeds.
            Kept k{opt_.address, now(), *values};
            writeKept(k);
            {
                std::lock_guard lock(mutex_);
                fetched_ = std::move(*values);
                haveFetched_ = true;
            }
            if (done) done(true);
            return;
        }
    }
    log::error("remote configuration: could not fetch {}: {}", opt_.address, why);
    // The last document fetched from this address stands in, however old.
    auto kept = readKept();
    if (closing_) return;
    // Without a copy from this address, fetched_ keeps whatever an earlier fetch put there. Either
    // way the callback gets false, even when the old copy has just been made ready for activate.
    if (kept && kept->address == opt_.address) {
        log::info("remote configuration: using the copy fetched at {}", kept->fetchedAt);
        std::lock_guard lock(mutex_);
        fetched_ = kept->values;
        haveFetched_ = true;
    }
    if (done) done(false);
}

void RemoteConfig::activate(std::function<void(bool)> done) {
    post([this, done = std::move(done)] {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            if (haveFetched_) {
                // Compared before the assignment, and copied rather than moved: a second activate
                // with no fetch between finds both maps equal and reports false. Before the first
                // successful load nothing is touched.
                changed = active_ != fetched_;
                active_ = fetched_;
            }
        }
        if (done) done(changed);
    });
}

// Returns a copy, so the text stays valid when another thread activates new values. A key whose
// value is empty cannot be told from a missing one.
std::string RemoteConfig::getValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = active_.find(key);
    return it == active_.end() ? std::string() : it->second;
}

std::vector<std::string> RemoteConfig::keys(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [k, v] : active_)
        if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
}

std::optional<RemoteConfig::Kept> RemoteConfig::readKept() const {
    const auto file = keptFile();
    std::string text, error;
    // The kept copy can outgrow the document it came from, since nested values are stored as
    // escaped text beside the address and time; hence twice the limit.
    switch (readFileLimited(file, static_cast<size_t>(2 * kMaxDocumentBytes), text, error)) {
        case FileRead::Ok: break;
        case FileRead::Missing: return std::nullopt;
        case FileRead::Refused:
            log::error("remote configuration: the kept copy cannot be used: {}; ignored", error);
            return std::nullopt;
    }
    error.clear();
    JsonLimits limits;
    limits.maxDepth = 8;
    limits.stop = &closing_;
    auto j = parseJsonLimited(text, error, limits);
    // Checked before the result is judged, or a parse cut short by closing would be logged as a
    // damaged copy.
    if (closing_) return std::nullopt;
    if (!j || !j->is_object() || !j->contains("address") || !(*j)["address"].is_string() || !j->contains("fetchedAt") ||
        !(*j)["fetchedAt"].is_number_integer() || !j->contains("values") || !(*j)["values"].is_object()) {
        log::error("remote configuration: {} is not a kept document{}{}; ignored", file.string(),
                   error.empty() ? "" : ": ", error);
        return std::nullopt;
    }
    Kept k;
    k.address = (*j)["address"].get<std::string>();
    k.fetchedAt = (*j)["fetchedAt"].get<int64_t>();
    // writeKept stores texts only, so an entry of another type is skipped rather than converted.
    for (auto it = (*j)["values"].begin(); it != (*j)["values"].end(); ++it)
        if (it->is_string()) k.values[it.key()] = it->get<std::string>();
    return k;
}

void RemoteConfig::writeKept(const Kept& k) const {
    // These three names and their types must match what readKept checks, or each start would
    // ignore the copy.
    nlohmann::json j{{"address", k.address}, {"fetchedAt", k.fetchedAt}, {"values", k.values}};
    const auto file = keptFile();
    std::error_code ec;
    std::filesystem::create_directories(opt_.dataDir, ec);
    // A new file of our own beside it, renamed into place: never written through a link.
    std::string error;
    // With `replace`, invalid UTF-8 is written as the replacement character; the default handler
    // would throw on this thread.
    if (!writeFileReplacing(file, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), error))
        log::error("remote configuration: cannot keep the document in {}: {}", file.string(), error);
}

namespace {
std::mutex gServiceMutex;
std::unique_ptr<RemoteConfig> gService;
}  // namespace

// The lock covers the lookup only. The caller gets a bare pointer, which is good just as long as
// the service's owner keeps it alive.
RemoteConfig* remoteConfig() {
    std::lock_guard lock(gServiceMutex);
    return gService.get();
}

// Hands back the previous service instead of destroying it here: its destructor joins threads, and
// a callback calling remoteConfig() would wait for gServiceMutex for ever if that happened under
// the lock.
std::unique_ptr<RemoteConfig> setRemoteConfig(std::unique_ptr<RemoteConfig> service) {
    std::lock_guard lock(gServiceMutex);
    std::swap(gService, service);
    return service;
}

}  // namespace dravio::platform
