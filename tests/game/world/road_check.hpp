#pragma once
// Checks that the road pieces cover a stretch of road exactly once: no gap a car could fall
// through, no two pieces drawn on top of each other.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/world/yol_manager2.hpp"
#include "game/world/yol_set.hpp"

namespace dravio::test {

// Every piece of every set, each once.
inline std::vector<GameObject*> allRoadPieces(const YolManager2& m) {
    std::vector<GameObject*> out;
    std::set<GameObject*> seen;
    for (auto& s : m.yolSetleri)
        if (s)
            for (auto& p : s->getYolParcalari())
                if (p && seen.insert(p.get()).second) out.push_back(p.get());
    return out;
}

// Empty when [fromZ, toZ] is covered exactly once by pieces centred on their origin and
// `length` long, all at x 0; otherwise what is wrong there.
inline std::string roadCoverageError(const YolManager2& m, float fromZ, float toZ, float eps = 0.01f) {
    const float len = m.yollarArasiFark;
    std::vector<std::pair<float, const GameObject*>> hits;
    for (GameObject* p : allRoadPieces(m)) {
        const Vec3 pos = p->transform.position();
        const float a = pos.z - len / 2, b = pos.z + len / 2;
        if (b <= fromZ + eps || a >= toZ - eps) continue;
        if (std::fabs(pos.x) > eps)
            return "piece '" + p->name + "' stands off the road centre at x " + std::to_string(pos.x);
        hits.emplace_back(a, p);
    }
    std::sort(hits.begin(), hits.end(), [](auto& l, auto& r) { return l.first < r.first; });
    std::ostringstream why;
    if (hits.empty() || hits.front().first > fromZ + eps) {
        why << "gap at z " << fromZ;
        return why.str();
    }
    for (size_t i = 1; i < hits.size(); ++i) {
        const float prevEnd = hits[i - 1].first + len, start = hits[i].first;
        if (start > prevEnd + eps) why << "gap between z " << prevEnd << " and " << start;
        if (start < prevEnd - eps)
            why << "'" << hits[i - 1].second->name << "' and '" << hits[i].second->name << "' overlap at z " << start;
        if (!why.str().empty()) return why.str();
    }
    if (hits.back().first + len < toZ - eps)
        why << "the road ends at z " << hits.back().first + len << " before " << toZ;
    return why.str();
}

}  // namespace dravio::test
