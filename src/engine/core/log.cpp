#include "engine/core/log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/files/file_io.hpp"

namespace dravio::log {

void init(const std::string& dataDir, bool verbose) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!dataDir.empty()) {
        const auto file = std::filesystem::path(dataDir) / "dravio.log";
        try {
            std::filesystem::create_directories(dataDir);
            // The log is appended to by name: only a regular file (or none yet), never a link,
            // a FIFO (whose opening would wait for a reader) or a device.
            if (const std::string kind = nonRegularEntry(file); !kind.empty())
                throw std::runtime_error(file.string() + " is " + kind + ", not a regular file");
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                (std::filesystem::path(dataDir) / "dravio.log").string(), 1024 * 1024, 3));
        } catch (const std::exception& e) {
            fprintf(stderr, "dravio: cannot open the log file in %s: %s\n", dataDir.c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("dravio", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

void shutdown() { spdlog::default_logger()->flush(); }

}  // namespace dravio::log
