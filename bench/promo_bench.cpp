// A dead or hanging network never delays a frame:
//   BM_FramesWhileADownloadHangs   the menu scene, headless, with the promotion client waiting on
//       a picture whose server accepts the connection and never answers, against the frames of
//       the same run once the download has given up and the client is idle. Counters: the mean
//       and worst frame of each phase (microseconds) and their ratios, xIdleMean and xIdleWorst.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_progress.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/services/ovalis_handler.hpp"
#include "platform/http/http_client.hpp"
#include "platform/remote_config/remote_config.hpp"

namespace dravio {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A server on 127.0.0.1 that accepts every connection and never says a word.
class SilentServer {
public:
    // No code here calls accept: once the socket listens, the kernel completes the handshake
    // itself and queues the connection, so a client connects and then waits for bytes that never
    // come. The bind leaves the port at zero, which lets the system pick a free one.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        // The address is read back because only the system knows the port it picked; len goes in
        // as the buffer size and comes out as the size written.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Frame times of one phase in microseconds. With no samples both figures are 0, which the ratios
// below check before dividing.
struct Phase {
    std::vector<double> us;
    double mean() const {
        double s = 0;
        for (double v : us) s += v;
        return us.empty() ? 0 : s / us.size();
    }
    double worst() const { return us.empty() ? 0 : *std::max_element(us.begin(), us.end()); }
};

void BM_FramesWhileADownloadHangs(benchmark::State& state) {
    BenchProgress progress;
    const fs::path data = fs::temp_directory_path() / ("dravio-bench-promo-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    SilentServer server;
    const nlohmann::json entry{{"enabledAndroid", true},
                               {"location", "main"},
                               {"sourceMediaAndroid", server.url("/hang.png")},
                               {"localFile", "hang.png"},
                               {"linkAndroid", "https://promo.example/hang"},
                               {"adId", "hang"},
                               {"adType", "image"},
                               {"adDisplayCount", 1}};
    const std::string doc = nlohmann::json{{"ads", {{"ads", nlohmann::json::array({entry})}}}}.dump();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loop points the configuration at it.
    std::ofstream(data / "remote.json") << doc;

    for (auto _ : state) {
        platform::RemoteConfigOptions o;
        // The configuration comes from a local file, so the picture's address is the only one in
        // it that leads to the silent server.
        o.address = "file://" + (data / "remote.json").string();
        o.dataDir = data;
        platform::setRemoteConfig(std::make_unique<platform::RemoteConfig>(std::move(o)));
        EngineOptions eo;
        eo.frameDt = 1.0 / 60.0;
        eo.dataDir = data.string();
        eo.assets = DRAVIO_SOURCE_ASSETS;
        eo.ui = true;
        auto engine = bootEngine(std::move(eo));
        engine->world().loadSceneNow("menu");
        OvalisHandler::LogDebug = false;
        OvalisHandler* client = OvalisHandler::Instance();
        client->downloadSeconds = 1.5;
        client->Initialize();

        Phase hanging, idle;
        // Wall-clock limit that ends the loop even if the client never reports ready; it leaves
        // ample room for the 1.5 set above.
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (!client->IsReady() && Clock::now() < giveUp) {
            const auto t0 = Clock::now();
            engine->frame();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            // The check comes after the frame, so frames before the first download and the frame
            // in which the client turns ready are both left out.
            if (client->downloadCount() > 0 && !client->IsReady()) hanging.us.push_back(us);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // At least 200 idle frames, or as many as were hanging if that is more: 90 hanging frames
        // give 200 idle ones, 600 give 600. The pause matches the first loop's, and in both the
        // time is taken before sleeping.
        for (size_t i = 0; i < std::max<size_t>(hanging.us.size(), 200); ++i) {
            const auto t0 = Clock::now();
            engine->frame();
            idle.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.counters["hangingFrames"] = static_cast<double>(hanging.us.size());
        state.counters["hangingMeanUs"] = hanging.mean();
        state.counters["hangingWorstUs"] = hanging.worst();
        // Zero-based position among the hanging samples, not the engine's frame number; with no
        // samples it is 0.
        state.counters["hangingWorstFrame"] =
            static_cast<double>(std::max_element(hanging.us.begin(), hanging.us.end()) - hanging.us.begin());
        state.counters["idleMeanUs"] = idle.mean();
        state.counters["idleWorstUs"] = idle.worst();
        // Hanging 300 over idle 200 gives 1.5; a value near 1 means the waiting download adds
        // nothing to a frame.
        state.counters["xIdleMean"] = idle.mean() > 0 ? hanging.mean() / idle.mean() : 0;
        state.counters["xIdleWorst"] = idle.worst() > 0 ? hanging.worst() / idle.worst() : 0;
        // The engine goes first, while the HTTP client and the configuration it ran with are still
        // in place.
        engine.reset();
        platform::resetHttpClient();
        platform::setRemoteConfig(nullptr);
    }
    OvalisHandler::LogDebug = true;
    fs::remove_all(data);
}
// One iteration, since each sits through the whole download wait and overwrites the counters. The
// reported time includes booting and the pauses, so the counters are the result.
BENCHMARK(BM_FramesWhileADownloadHangs)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravio
