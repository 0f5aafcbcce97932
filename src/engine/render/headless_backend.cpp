/*
 * A screenshot request always fails here: it logs a warning with the path and returns false.
 */
#include "engine/render/headless_backend.hpp"

#include "engine/core/log.hpp"

namespace dravio {

bool HeadlessBackend::writeScreenshot(const std::string& path) {
    log::warn("screenshot '{}' not written: the headless renderer draws no pixels", path);
    return false;
}

}  // namespace dravio
