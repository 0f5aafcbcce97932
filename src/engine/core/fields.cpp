#include "engine/core/fields.hpp"

#include <cstdio>

#include "engine/core/game_object.hpp"

namespace dravio {

bool FieldContext::resolvePending() {
    auto list = std::move(pending);
    pending.clear();
    for (auto& p : list)
        if (!p(*this)) return false;
    return true;
}

std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string describeMeta(const FieldMeta& m) {
    std::string out = m.about ? m.about : "";
    std::string bracket;
    if (m.unit) bracket = m.unit;
    if (m.hasRange) bracket += (bracket.empty() ? "" : ", ") + formatNumber(m.min) + ".." + formatNumber(m.max);
    if (!bracket.empty()) out += (out.empty() ? "[" : " [") + bracket + "]";
    return out;
}

bool numberInRange(double v, const FieldMeta& m, FieldContext& ctx) {
    if (!std::isfinite(v)) return ctx.refuse(formatNumber(v) + " is not a finite number");
    if (m.hasRange && (v < m.min || v > m.max))
        return ctx.refuse(formatNumber(v) + " is outside " + formatNumber(m.min) + ".." + formatNumber(m.max));
    return true;
}

bool FieldCodec<Quat>::fromJson(const Json& j, Quat& q, FieldContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        if (!jsonToVec<3>(j, e, ctx)) return false;
        q = quatFromEuler(e);
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        Vec4 v;
        if (!jsonToVec<4>(j, v, ctx)) return false;
        q = glm::normalize(Quat(v.w, v.x, v.y, v.z));
        return true;
    }
    return ctx.fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " + j.dump());
}

Json objectRefToJson(GameObject* go) { return go ? Json(go->name) : Json(nullptr); }

bool resolveObjectName(const Json& j, FieldContext& ctx, std::function<void(GameObject*)> assign,
                       const char* wantComponent, std::function<bool(GameObject*)> accept) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        assign(nullptr);
        return true;
    }
    if (!j.is_string()) return ctx.fail("expected the name of an object, got " + j.dump());
    const std::string name = j.get<std::string>();
    auto lookup = ctx.lookup;
    auto run = [name, lookup, assign, wantComponent, accept](FieldContext& c) -> bool {
        if (!lookup) return c.fail("cannot look up '" + name + "' here");
        GameObject* go = lookup(name, accept);
        if (!go) {
            if (wantComponent && lookup(name, nullptr)) return c.fail("object '" + name + "' has no " + wantComponent);
            return c.fail("no object named '" + name + "'");
        }
        assign(go);
        return true;
    };
    if (ctx.deferReferences) {
        ctx.pending.push_back(run);
        return true;
    }
    return run(ctx);
}

}  // namespace dravio
