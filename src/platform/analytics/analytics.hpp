#pragma once
// The analytics service: the game records what happened ("display_cross" with the promotion
// it showed) as an event name with text parameters. Nothing leaves the machine: the desktop
// backend appends the events to a file in the data folder, where the player can read them.
//
//   JsonLinesAnalytics  one JSON object a line in <dataDir>/analytics.jsonl, capped and rotated
//   MemoryAnalytics     keeps the events in memory (tests)
//   NullAnalytics       drops them ("analytics": {"enabled": false} in settings.json)
//
// logEvent may be called from any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace dravio::platform {

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

class NullAnalytics final : public Analytics {
public:
    void logEvent(const std::string&, const AnalyticsParams&) override {}
};

class MemoryAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    void logEvent(const std::string& name, const AnalyticsParams& params) override;
    std::vector<Event> events() const;

private:
    mutable std::mutex m_;
    std::vector<Event> events_;
};

// Appends {"time": "...Z", "event": name, "params": {...}} lines to <folder>/analytics.jsonl.
// A line that would take the file past `maxBytes` first rotates it: analytics.jsonl becomes
// analytics.1.jsonl, that one .2, and so on; the oldest beyond `keepFiles` is removed. The
// disk thus holds at most (keepFiles + 1) x maxBytes of events.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr int64_t kDefaultMaxBytes = 256 * 1024;
    static constexpr int kDefaultKeepFiles = 2;
    static constexpr size_t kMaxEventBytes = 8 * 1024;  // a longer event is cut to fit

    explicit JsonLinesAnalytics(std::filesystem::path folder, int64_t maxBytes = kDefaultMaxBytes,
                                int keepFiles = kDefaultKeepFiles);
    ~JsonLinesAnalytics() override;

    void logEvent(const std::string& name, const AnalyticsParams& params) override;

    std::filesystem::path file() const { return folder_ / "analytics.jsonl"; }
    std::filesystem::path rotated(int n) const;

private:
    bool openFile();
    void rotate();

    std::filesystem::path folder_;
    int64_t maxBytes_;
    int keepFiles_;
    std::mutex m_;
    int fd_ = -1;
    int64_t size_ = 0;
    bool failed_ = false;  // the file could not be written; said once
};

// ---- the process-wide service ----

// The analytics the game uses; a NullAnalytics until one is installed.
Analytics& analytics();
std::unique_ptr<Analytics> setAnalytics(std::unique_ptr<Analytics> a);

// Start-up: the backend the settings ask for ("analytics" in <dataDir>/settings.json: "enabled",
// "maxBytes", "keepFiles"), installed as the process-wide service.
void installAnalytics(const std::filesystem::path& dataDir);

}  // namespace dravio::platform
