// Bringing a session's changes into saved progress that another writer changed meanwhile: for any
// mix of earnings and purchases on both sides, the merged worth (cash plus the prices of the cars
// owned) is the stored worth plus what this session earned, never less and never more, the cash
// never goes below 0, and nothing the other writer owns is lost.
#include <gtest/gtest.h>

#include <random>

#include "game/menu/m_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/progress_merge.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "save_fixture.hpp"

namespace dravio {
namespace {

using platform::StoredValues;

ProgressMerge::CarPrices prices() {
    ProgressMerge::CarPrices p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = MManager::CARS()[i + 1].price;
    return p;
}

class Merge : public testing::FreshInstall {
protected:
    // Makes the store hold exactly `v` (a relaunch reads it).
    void hold(const StoredValues& v) {
        store->deleteAll();
        for (const auto& [k, val] : v) {
            if (auto* s = std::get_if<std::string>(&val)) store->setString(k, *s);
        }
        relaunch();
    }
    static bool owns(int car) {
        switch (car) {
            case 0: return SecureSaveGameManager::getHasCar2();
            case 1: return SecureSaveGameManager::getHasCar3();
            case 2: return SecureSaveGameManager::getHasCar4();
            default: return SecureSaveGameManager::getHasCar5();
        }
    }
    static void own(int car) {
        switch (car) {
            case 0: SecureSaveGameManager::saveHasCar2(true, false); break;
            case 1: SecureSaveGameManager::saveHasCar3(true, false); break;
            case 2: SecureSaveGameManager::saveHasCar4(true, false); break;
            default: SecureSaveGameManager::saveHasCar5(true, false); break;
        }
    }
    static int worth() {
        int w = SecureSaveGameManager::getTotalCoins();
        for (int c = 0; c < 4; ++c)
            if (owns(c)) w += prices()[static_cast<size_t>(c)];
        return w;
    }
    // A session from `start`: a few runs and rewards, and a purchase now and then. Returns what
    // it earned; the store then holds where it ended.
    int play(const StoredValues& start, std::mt19937& rng) {
        hold(start);
        int earned = 0;
        for (int step = 0, n = static_cast<int>(rng() % 6); step < n; ++step) {
            if (rng() % 3 == 0) {
                const int car = static_cast<int>(rng() % 4);
                const int price = prices()[static_cast<size_t>(car)];
                const int cash = SecureSaveGameManager::getTotalCoins();
                if (!owns(car) && cash >= price) {
                    own(car);
                    SecureSaveGameManager::saveTotalCoins(cash - price, false);
                }
            } else {
                const int pay = static_cast<int>(rng() % 30000);
                earned += pay;
                SecureSaveGameManager::saveTotalCoins(SecureSaveGameManager::getTotalCoins() + pay, false);
                SaveGameManager::incrementTimesPlayed();
            }
        }
        return earned;
    }
};

TEST_F(Merge, TheWorthIsTheStoredWorthPlusThisSessionsEarnings) {
    std::mt19937 rng(2026);
    for (int round = 0; round < 500; ++round) {
        // What this session read at its start: some cash and cars, or (one round in five)
        // nothing, the file being unreadable then.
        hold({});
        if (round % 5 != 0) {
            SecureSaveGameManager::saveTotalCoins(static_cast<int>(rng() % 60000), false);
            for (int c = 0; c < 4; ++c)
                if (rng() % 3 == 0) own(c);
        }
        const StoredValues base = store->values();
        // The other writer played on from what the file held.
        StoredValues writerStart = base;
        if (base.empty()) {
            SecureSaveGameManager::saveTotalCoins(17500, false);
            own(1);
            writerStart = store->values();
        }
        play(writerStart, rng);
        const StoredValues theirs = store->values();
        const int theirWorth = worth();
        const int theirRuns = SaveGameManager::getTimesPlayed();
        bool theirCars[4];
        for (int c = 0; c < 4; ++c) theirCars[c] = owns(c);

        const int earned = play(base, rng);
        const StoredValues ours = store->values();
        const int runsHere = SaveGameManager::getTimesPlayed() - [&] {
            hold(base);
            return SaveGameManager::getTimesPlayed();
        }();

        hold(ProgressMerge::merge({base, theirs, ours}, prices()));
        ASSERT_EQ(worth(), theirWorth + earned) << "round " << round;
        EXPECT_GE(SecureSaveGameManager::getTotalCoins(), 0) << "round " << round;
        for (int c = 0; c < 4; ++c)
            if (theirCars[c]) {
                EXPECT_TRUE(owns(c)) << "round " << round << ", car " << c + 2;
            }
        EXPECT_EQ(SaveGameManager::getTimesPlayed(), theirRuns + runsHere) << "round " << round;
    }
}

}  // namespace
}  // namespace dravio
