/*
 * Joins two sets of changes to the same save: what this session changed since it read the store
 * (base to ours) and what the file holds now (theirs). The result starts as a copy of the file,
 * and this session's changes are worked into it. Cash, cars, counters, best scores and indexes are
 * joined by rules of their own, while other keys take this session's change just where the file
 * still has the base value. Protected values are stored as two encrypted copies, which are read
 * and written as a pair.
 */
#include "game/save/progress_merge.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/save/save_text.hpp"
#include "game/save/string_encryptor.hpp"

namespace dravio {

namespace {

using platform::StoredValue;
using platform::StoredValues;

// The protected values' logical keys (see SecureSaveGameManager).
constexpr const char* kCash = "aaavvvdddeee";
// The position here is also the position in CarPrices, so both must keep the same order.
constexpr const char* kCars[4] = {"3567771sssss", "3454541ssssa", "145dfgdfgzsa", "14hssvvfgzs5"};
constexpr const char* kMoneyTotal = "a4rb67nh12p0";
constexpr const char* kFlags[] = {"1133dfvy6dzx", "5653agreefaa", "g56hh3djsvb1"};
// The balance assumed when no readable cash is stored. With no base and 700 now, this session's
// gain is 200, not 700.
constexpr int kStartingCoins = 500;

// The plain unit the game keeps its values in, and how its keys look in the store.
const std::string kValuePrefix = "_tessik_persistent_";
const std::string kIndexPrefix = "_tessik_allkeys_";

const StoredValue* find(const StoredValues& v, const std::string& key) {
    auto it = v.find(key);
    return it == v.end() ? nullptr : &it->second;
}

// Two null pointers are equal, so a key absent on both sides counts as unchanged.
bool same(const StoredValue* a, const StoredValue* b) { return a == b || (a && b && *a == *b); }

// A value stored as some other type than text reads as absent.
std::optional<std::string> textOf(const StoredValues& v, const std::string& key) {
    const StoredValue* s = find(v, key);
    if (!s) return std::nullopt;
    if (auto* t = std::get_if<std::string>(s)) return *t;
    return std::nullopt;
}

// Negative results become 0 and results above INT_MAX become INT_MAX, so a merged sum cannot wrap
// round.
int clampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); }

// ---- protected values: both copies, read and written as SaveHelper does

struct ProtectedKey {
    // Both store names come from one logical key, so finding a value again depends on the
    // encryption giving the same name each time.
    std::string primary, control;
    explicit ProtectedKey(const std::string& logical)
        : primary(StringEncryptor::EncryptStr(logical)), control(StringEncryptor::EncryptStrControl(logical)) {}
};

// The value counts just when both copies are there, both decrypt and both give the same text.
// Otherwise it reads as absent and the caller's default applies.
std::optional<std::string> agreed(const StoredValues& v, const ProtectedKey& k) {
    auto p = textOf(v, k.primary);
    auto c = textOf(v, k.control);
    if (!p || !c) return std::nullopt;
    auto pt = StringEncryptor::DecryptStr(*p);
    auto ct = StringEncryptor::DecryptStrControl(*c);
    if (!pt || !ct || *pt != *ct) return std::nullopt;
    return pt;
}

void putProtected(StoredValues& out, const ProtectedKey& k, const std::string& text) {
    out[k.primary] = StringEncryptor::EncryptStr(text);
    out[k.control] = StringEncryptor::EncryptStrControl(text);
}

int protectedInt(const StoredValues& v, const ProtectedKey& k, int absent) {
    auto t = agreed(v, k);
    const int n = t ? savetext::toInt(*t).value_or(absent) : absent;
    return std::max(0, n);
}

bool protectedBool(const StoredValues& v, const ProtectedKey& k) {
    auto t = agreed(v, k);
    return t && savetext::toBool(*t).value_or(false);
}

// ---- the three views of one value

struct Views {
    const platform::StoreMerge& m;
    StoredValues& out;
};

// Writes `text` for a protected key unless the file already holds just that value.
void settleProtected(Views& v, const ProtectedKey& k, const std::string& text) {
    // A missing or mismatched pair never equals the text, so it gets written afresh as two
    // matching copies.
    if (agreed(v.m.theirs, k) == text) return;
    putProtected(v.out, k, text);
}

// A protected value without a meaning of its own: this session's where only it changed it.
void mergeProtectedPlain(Views& v, const ProtectedKey& k) {
    const auto base = agreed(v.m.base, k), mine = agreed(v.m.ours, k), theirs = agreed(v.m.theirs, k);
    // When both sides changed the value the file's stays, and a value this session can no longer
    // read is not passed on.
    if (mine == base || theirs != base || !mine) return;
    putProtected(v.out, k, *mine);
}

void mergeCashAndCars(Views& v, const ProgressMerge::CarPrices& prices) {
    const ProtectedKey cash(kCash);
    const int baseCash = protectedInt(v.m.base, cash, kStartingCoins);
    const int mineCash = protectedInt(v.m.ours, cash, kStartingCoins);
    const int theirCash = protectedInt(v.m.theirs, cash, kStartingCoins);
    // This session's gain or loss is added to the file's balance: base 1000, ours 1500 and theirs
    // 800 give 1300. The sum is 64-bit and may go below 0 until the purchases are settled.
    int64_t balance = int64_t{theirCash} + (int64_t{mineCash} - baseCash);

    std::vector<ProtectedKey> cars;
    bool owned[4], boughtHere[4], theirs[4];
    for (int i = 0; i < 4; ++i) {
        cars.emplace_back(kCars[i]);
        theirs[i] = protectedBool(v.m.theirs, cars[i]);
        const bool mine = protectedBool(v.m.ours, cars[i]);
        boughtHere[i] = mine && !protectedBool(v.m.base, cars[i]);
        owned[i] = theirs[i] || mine;
        // Bought here and by the other writer too: it is owned once, paid once.
        if (boughtHere[i] && theirs[i]) balance += prices[static_cast<size_t>(i)];
    }
    // What the merged balance cannot pay for was bought with cash the other writer spent: the
    // purchase is undone and its price comes back, dearest first.
    std::vector<int> order = {0, 1, 2, 3};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return prices[size_t(a)] > prices[size_t(b)]; });
    // The balance is tested again before each refund, so cheaper purchases stay once it is back at
    // 0 or more. If the file has 1000 and this session spent 2500 on one car, the balance is
    // -1500, and undoing the purchase brings it to 1000.
    for (int i : order)
        if (balance < 0 && boughtHere[i] && !theirs[i]) {
            owned[i] = false;
            balance += prices[static_cast<size_t>(i)];
        }
    settleProtected(v, cash, savetext::fromInt(clampInt(balance)));
    // An undone purchase equals the file's state again, so nothing is written for that car.
    for (int i = 0; i < 4; ++i)
        if (owned[i] != theirs[i]) settleProtected(v, cars[i], savetext::fromBool(owned[i]));
}

// Adds up what both sides counted: base 10, ours 15 and theirs 12 give 17.
void mergeProtectedCount(Views& v, const ProtectedKey& k) {
    const int base = protectedInt(v.m.base, k, 0), mine = protectedInt(v.m.ours, k, 0);
    if (mine == base) return;
    const int theirs = protectedInt(v.m.theirs, k, 0);
    settleProtected(v, k, savetext::fromInt(clampInt(int64_t{theirs} + mine - base)));
}

// ---- the plain unit's values, by id

enum class Kind { Count, Highest, Either };

// Picks the joining rule from the id without its store prefix; an id with no rule here is left to
// the plain rule in merge.
std::optional<Kind> kindOf(const std::string& id) {
    if (id == "mdf64lx20dg" || id == "totalMoney" || id.rfind("helpRuns_", 0) == 0) return Kind::Count;
    if (id == "bestSprintScoreNormal") return Kind::Highest;
    if (id == "playedOnce") return Kind::Either;
    return std::nullopt;
}

void mergePlainValue(Views& v, const std::string& key, Kind kind) {
    const auto base = textOf(v.m.base, key), mine = textOf(v.m.ours, key), theirs = textOf(v.m.theirs, key);
    // A value this session removed is not removed from the file.
    if (mine == base || !mine) return;
    std::string text;
    switch (kind) {
        case Kind::Count: {
            auto n = [](const std::optional<std::string>& t) {
                return std::max(0, t ? savetext::toInt(*t).value_or(0) : 0);
            };
            // Text that is no number counts as 0, and so does a negative one, before the
            // difference is added.
            text = savetext::fromInt(clampInt(int64_t{n(theirs)} + n(mine) - n(base)));
            break;
        }
        case Kind::Highest: {
            auto f = [](const std::optional<std::string>& t) {
                const float x = t ? savetext::toFloat(*t).value_or(0.f) : 0.f;
                // The comparison also turns a NaN into 0, which keeps it out of the maximum below.
                return x > 0.f ? x : 0.f;
            };
            text = savetext::fromFloat(std::max(f(theirs), f(mine)));
            break;
        }
        case Kind::Either: {
            auto b = [](const std::optional<std::string>& t) { return t && savetext::toBool(*t).value_or(false); };
            // Once true on either side it stays true, so a change back to false does not get past
            // a true in the file.
            text = savetext::fromBool(b(theirs) || b(mine));
            break;
        }
    }
    if (theirs != text) v.out[key] = text;
}

// A unit's index: every id that either side holds, the file's first.
void mergeIndex(Views& v, const std::string& key) {
    const auto mine = textOf(v.m.ours, key);
    if (!mine || mine == textOf(v.m.base, key)) return;
    const std::string theirs = textOf(v.m.theirs, key).value_or("");
    std::string merged = theirs;
    std::set<std::string> have;
    auto ids = [](const std::string& text) {
        std::vector<std::string> out;
        size_t from = 0;
        // Each id ends with a percent sign. Empty ids are skipped, and so is text after the last
        // sign.
        for (size_t at; (at = text.find('%', from)) != std::string::npos; from = at + 1)
            if (at > from) out.push_back(text.substr(from, at - from));
        return out;
    };
    for (auto& id : ids(theirs)) have.insert(id);
    for (auto& id : ids(*mine))
        if (have.insert(id).second) merged += id + "%";
    if (merged != theirs) v.out[key] = merged;
}

}  // namespace

StoredValues ProgressMerge::merge(const platform::StoreMerge& m, const CarPrices& prices) {
    // Keys merged by what they mean; every other key by the plain rule.
    std::set<std::string> byMeaning;
    std::vector<ProtectedKey> plainProtected;
    // Both store names of each pair are kept out of the loop below, which would treat the two
    // copies as unrelated values.
    for (const char* k : {kCash, kCars[0], kCars[1], kCars[2], kCars[3], kMoneyTotal}) {
        ProtectedKey p(k);
        byMeaning.insert(p.primary);
        byMeaning.insert(p.control);
    }
    for (const char* k : kFlags) {
        plainProtected.emplace_back(k);
        byMeaning.insert(plainProtected.back().primary);
        byMeaning.insert(plainProtected.back().control);
    }
    // The keys of all three sides are needed, since a key this session removed may be left just in
    // base and theirs.
    std::set<std::string> keys;
    for (const auto* side : {&m.base, &m.ours, &m.theirs})
        for (const auto& [k, val] : *side) keys.insert(k);

    StoredValues out = m.theirs;
    Views v{m, out};
    for (const std::string& key : keys) {
        if (byMeaning.count(key)) continue;
        if (key.rfind(kIndexPrefix, 0) == 0) {
            mergeIndex(v, key);
            continue;
        }
        if (key.rfind(kValuePrefix, 0) == 0)
            if (auto kind = kindOf(key.substr(kValuePrefix.size()))) {
                mergePlainValue(v, key, *kind);
                continue;
            }
        // This session's change, where the file still holds what the session read.
        const StoredValue* mine = find(m.ours, key);
        const StoredValue* base = find(m.base, key);
        // Skips keys this session left alone and keys the other writer changed too, so in a
        // conflict the file wins.
        if (same(mine, base) || !same(find(m.theirs, key), base)) continue;
        if (mine)
            out[key] = *mine;
        else
            out.erase(key);
    }
    // These steps read the three inputs and not the merged result, so what the loop wrote does not
    // affect them.
    mergeCashAndCars(v, prices);
    mergeProtectedCount(v, ProtectedKey(kMoneyTotal));
    for (const ProtectedKey& k : plainProtected) mergeProtectedPlain(v, k);
    return out;
}

}  // namespace dravio
