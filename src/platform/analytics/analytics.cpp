/*
 * Records game events through one replaceable process-wide service, either in memory or as JSON
 * lines in a size-limited file. For the file, logEvent builds the whole line first, then takes the
 * mutex, opens or rotates the file if needed and appends. The descriptor, the byte count and the
 * failure flag are shared state, so openFile and rotate must be called with that mutex held.
 * installAnalytics picks the backend from the settings; until then analytics() hands out one that
 * drops events.
 */
#include "platform/analytics/analytics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "engine/files/persist.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio::platform {

void MemoryAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    std::lock_guard lock(m_);
    events_.push_back({name, params});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<MemoryAnalytics::Event> MemoryAnalytics::events() const {
    std::lock_guard lock(m_);
    return events_;
}

namespace {

std::string nowUtc() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // gmtime_r fills a local struct; logEvent calls this before taking its lock, so gmtime's
    // shared buffer could be overwritten by another thread.
    gmtime_r(&t, &tm);
    char buf[40];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // Appends the milliseconds padded to three digits: a count ending in 1007 gives ".007Z".
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", ms);
    return buf;
}

// Loops because write may accept only part of the data, and retries when a signal interrupts it.
// On false, errno still holds the cause for the caller, and a first part of the string may already
// be in the file.
bool writeAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t w = ::write(fd, s.data() + done, s.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    web::persistSoon();
    return true;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path folder, int64_t maxBytes, int keepFiles)
    : folder_(std::move(folder)), maxBytes_(std::max<int64_t>(maxBytes, 1024)), keepFiles_(std::max(keepFiles, 0)) {
    std::lock_guard lock(m_);
    openFile();
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path JsonLinesAnalytics::rotated(int n) const {
    return folder_ / ("analytics." + std::to_string(n) + ".jsonl");
}

// Opens the file and sets size_ to its present length. An error creating the folder is ignored
// here because the open that follows fails and reports it. failed_ limits the log to one message
// while logEvent retries on each event.
bool JsonLinesAnalytics::openFile() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Never through a planted link, never blocking on a FIFO, only into a regular file.
    std::string error;
    fd_ = openForAppend(file(), error);
    if (fd_ < 0) {
        if (!failed_) log::error("analytics: {}; events are dropped", error);
        failed_ = true;
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    // A game killed in the middle of a line left it unfinished: end it, so that the next
    // event starts a line of its own and a reader loses only the torn one.
    if (size_ > 0) {
        char last = '\n';
        // If the last byte can't be read, it counts as a newline and nothing is added. A 120-byte
        // file ending in "}" gets one newline and size_ becomes 121.
        if (::pread(fd_, &last, 1, size_ - 1) != 1) last = '\n';
        if (last != '\n' && writeAll(fd_, "\n")) ++size_;
    }
    return true;
}

void JsonLinesAnalytics::rotate() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    if (keepFiles_ == 0) {
        std::filesystem::remove(file(), ec);
    } else {
        std::filesystem::remove(rotated(keepFiles_), ec);
        // Moves the oldest file first, so that no rename lands on one still to be moved. With
        // keepFiles_ 3: .3 is removed, .2 becomes .3, .1 becomes .2, and then the current file
        // becomes .1.
        for (int n = keepFiles_ - 1; n >= 1; --n)
            if (std::filesystem::exists(rotated(n), ec)) std::filesystem::rename(rotated(n), rotated(n + 1), ec);
        std::filesystem::rename(file(), rotated(1), ec);
        // Holds the result of the last rename alone; errors from the earlier steps don't stop the
        // rotation.
        if (ec) {
            log::error("analytics: cannot rotate {} ({}); starting it afresh", file().string(), ec.message());
            std::filesystem::remove(file(), ec);
        }
    }
    openFile();
}

void JsonLinesAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
    nlohmann::json j;
    j["time"] = nowUtc();
    j["event"] = name;
    nlohmann::json p = nlohmann::json::object();
    // A parameter name given twice keeps its last value, since the object holds one entry per key.
    for (auto& [k, v] : params) p[k] = v;
    j["params"] = std::move(p);
    // Bad UTF-8 in a parameter is replaced, never thrown over.
    std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Measured on the finished JSON, escapes included. Cutting the name at 256 bytes can split a
    // UTF-8 character, which the replacing error handler absorbs.
    if (line.size() > kMaxEventBytes) {
        // An event this long is a fault of its caller: keep that it happened, not its contents.
        line = nlohmann::json({{"time", j["time"]}, {"event", name.substr(0, 256)}, {"truncated", true}})
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    line.push_back('\n');

    std::lock_guard lock(m_);
    if (fd_ < 0 && !openFile()) return;
    // A line that fits exactly stays: with a limit of 4096 and 4000 bytes written, 96 more are
    // appended and 97 rotate first. An empty file is never rotated, so a line longer than the
    // limit is still written.
    if (size_ > 0 && size_ + static_cast<int64_t>(line.size()) > maxBytes_) rotate();
    // rotate reopens the file, and that can fail.
    if (fd_ < 0) return;
    if (!writeAll(fd_, line)) {
        if (!failed_) log::error("analytics: cannot write {} ({})", file().string(), std::strerror(errno));
        failed_ = true;
        return;
    }
    // A successful write rearms the error message, so a later failure is logged again.
    failed_ = false;
    size_ += static_cast<int64_t>(line.size());
}

namespace {
std::unique_ptr<Analytics>& slot() {
    static std::unique_ptr<Analytics> a;
    return a;
}
}  // namespace

Analytics& analytics() {
    auto& a = slot();
    if (!a) a = std::make_unique<NullAnalytics>();
    return *a;
}

// Hands the former service to the caller; dropping the result destroys it, along with references
// obtained from analytics(). Passing null makes the next analytics() call create a NullAnalytics.
std::unique_ptr<Analytics> setAnalytics(std::unique_ptr<Analytics> a) {
    std::swap(slot(), a);
    return a;
}

void installAnalytics(const std::filesystem::path& dataDir) {
    const auto s = readSettingsSection(dataDir, "analytics");
    if (!settingBool(s, "enabled", true, "analytics")) {
        log::info("analytics: switched off in the settings; no events are recorded");
        setAnalytics(std::make_unique<NullAnalytics>());
        return;
    }
    const auto maxBytes = static_cast<int64_t>(settingNumber(
        s, "maxBytes", static_cast<double>(JsonLinesAnalytics::kDefaultMaxBytes), 4096, 64e6, "analytics"));
    const int keep =
        static_cast<int>(settingNumber(s, "keepFiles", JsonLinesAnalytics::kDefaultKeepFiles, 0, 20, "analytics"));
    setAnalytics(std::make_unique<JsonLinesAnalytics>(dataDir, maxBytes, keep));
}

}  // namespace dravio::platform
