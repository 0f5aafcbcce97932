// libFuzzer target: see readers.hpp.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers.hpp"

// Feeds each input to the promotion-list checks, which abort the process when one fails.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static's initializer runs setUp once, before the first input.
    static const bool ready = (dravio::fuzz::setUp(), true);
    (void)ready;
    dravio::fuzz::feedPromotionList(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
