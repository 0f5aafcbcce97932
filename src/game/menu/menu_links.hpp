#pragma once
// MenuLinks — the one place the menu opens an address (store pages, the developer page, the
// terms and the privacy policy, promotion links). It hands the address to the opener the program
// installed (the desktop's, guarded); without one the address is only logged. The last address
// opened is kept for scripts ("MenuLinks.lastOpened") and tests.
#include <functional>
#include <string>

namespace dravio {

class MenuLinks {
public:
    using Opener = std::function<void(const std::string& address)>;
    static inline std::string lastOpened;  // the last address the menu asked to open
    static inline int openedCount = 0;     // addresses asked for so far

    // Opens `address`; an empty one opens nothing.
    static void open(const std::string& address);
    // The program's opener; an empty function only logs.
    static void setOpener(Opener opener);
    static void reset();
};

}  // namespace dravio
