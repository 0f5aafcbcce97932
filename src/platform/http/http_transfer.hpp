#pragma once
// One transfer of the HTTP client, run on the call's own thread until it ends: the desktop does
// it with libcurl, the browser with the page's fetch(). Both keep the limits and stop early once
// `stop` is set (the result is then a "cancelled" network error).
#include <atomic>
#include <memory>
#include <string>

#include "platform/http/http_client.hpp"

namespace dravio::platform {

void performTransfer(const std::string& url, const HttpLimits& limits, const std::shared_ptr<std::atomic<bool>>& stop,
                     HttpResult& r);

}  // namespace dravio::platform
