#pragma once
// ProgressMerge — how a session that could not write the saved progress for a while (another
// copy of the game held it, the file could not be read) brings what it did into what the file
// holds once it can write, without undoing anything the other writer stored:
//   cash          the other writer's balance plus what this session earned less what it spent
//   cars          owned when either owns them; a car both bought is paid once (this session's
//                 price comes back), and a purchase the merged balance cannot pay is undone
//                 with its price back, so no car comes for free and no earning is lost
//   money total, runs played, help runs   the other writer's count plus this session's
//   best score    the higher one
//   played once   set when either set it
//   unit indexes  every id either holds
//   anything else this session's value where only it changed it, the file's value otherwise
// A session that could not read the file at all counts as one that started from a fresh
// install (500 cash, nothing owned): it brings in its earnings, never its defaults.
// Protected values are merged by what they mean and written back as both copies.
#include <array>

#include "platform/store/key_value_store.hpp"

namespace dravio {

class ProgressMerge {
public:
    // Prices of cars 2 to 5.
    using CarPrices = std::array<int, 4>;

    static platform::StoredValues merge(const platform::StoreMerge& m, const CarPrices& prices);
};

}  // namespace dravio
