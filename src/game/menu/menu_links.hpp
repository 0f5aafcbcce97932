#pragma once
// MenuLinks — the one place the menu opens an address (store pages, the developer page, the
// terms and the privacy policy, promotion links). Every address goes through GeneralUtils'
// guarded opener; an empty one opens nothing. The last address asked for is kept for scripts
// ("MenuLinks.lastOpened") and tests.
#include <string>

namespace dravio {

class MenuLinks {
public:
    static inline std::string lastOpened;  // the last address the menu asked to open
    static inline int openedCount = 0;     // addresses asked for so far

    // Opens `address` (the page `what`, for the log); an empty one opens nothing.
    static void open(const std::string& address, const char* what);
    // The same for a promotion's link, which came from the network: https or the store's only.
    static void openPromotion(const std::string& address, const char* what);
    static void reset();
};

}  // namespace dravio
