#pragma once
// The one logger: standard error plus a rotating file in the data folder.
// Standard output is kept for the automation runner's JSON lines.
#include <spdlog/spdlog.h>

#include <string>

namespace dravio::log {

// Sets up the sinks. An empty folder logs to standard error only.
void init(const std::string& dataDir, bool verbose = false);
void shutdown();

template <class... A>
void info(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::info(f, std::forward<A>(a)...);
}
template <class... A>
void warn(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::warn(f, std::forward<A>(a)...);
}
template <class... A>
void error(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::error(f, std::forward<A>(a)...);
}
template <class... A>
void debug(spdlog::format_string_t<A...> f, A&&... a) {
    spdlog::debug(f, std::forward<A>(a)...);
}

}  // namespace dravio::log
