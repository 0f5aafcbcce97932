/*
 * Turns field values into JSON and back, and words the messages for input that does not fit. A
 * write comes in through FieldAccess::set, which passes the JSON to the codec of the field's type
 * or, for a property, to its setter. Problems go into the shared FieldContext in two kinds: fail
 * for the wrong form, refuse for a number the field cannot take, with the first message staying in
 * ctx.error. References by object name can be queued in the same context, and resolvePending must
 * then run once the named objects exist.
 */
#include "engine/core/fields.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "engine/core/game_object.hpp"

namespace dravio {

bool FieldContext::resolvePending() {
    // The queue is taken out before it runs, so it is empty afterwards even when an entry fails;
    // the entries after the failing one are dropped.
    auto list = std::move(pending);
    pending.clear();
    for (auto& p : list)
        if (!p(*this)) return false;
    return true;
}

std::string formatNumber(double v) {
    char buf[32];
    // %g keeps six significant digits, so 12.5 prints as 12.5 but 1234567 as 1.23457e+06. That is
    // fit for messages, not for storing values.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// With the meaning "half width", the unit "world units" and the range 0.5 to 20 this gives "half
// width [world units, 0.5..20]"; with the range alone, "[0.5..20]".
std::string describeMeta(const FieldMeta& m) {
    std::string out = m.about ? m.about : "";
    std::string bracket;
    if (m.unit) bracket = m.unit;
    if (m.hasRange) bracket += (bracket.empty() ? "" : ", ") + formatNumber(m.min) + ".." + formatNumber(m.max);
    if (!bracket.empty()) out += (out.empty() ? "[" : " [") + bracket + "]";
    return out;
}

Json FieldAccess::get() const {
    Json out;
    getInto(out);
    return out;
}

bool FieldAccess::keptOld(FieldContext& ctx) const {
    // Compared before the suffix is added: equal texts mean this refusal is the one held in
    // ctx.error, which then gets the longer text too. An earlier, different error stays as it is.
    const bool first = ctx.error == ctx.refusal;
    // get() reads the live field, so this must run while the old value is still in place.
    ctx.refusal += "; kept " + get().dump();
    if (first) ctx.error = ctx.refusal;
    return false;
}

void PropertyField::getInto(Json& out) const { out = get_(); }

bool PropertyField::set(const Json& j, FieldContext& ctx) {
    // The context serves many writes; a flag left over from an earlier one would make a plain form
    // error look like a refusal.
    ctx.refused = false;
    if (!set_) return ctx.fail("the field is read-only");
    // The range is tested before the setter runs, because the setter writes straight to its target
    // and there is no copy to discard.
    if (j.is_number() && meta_.hasRange && !numberInRange(j.get<double>(), meta_, ctx)) return keptOld(ctx);
    if (!set_(j, ctx)) return ctx.refused ? keptOld(ctx) : false;
    return true;
}

bool numberInRange(double v, const FieldMeta& m, FieldContext& ctx) {
    // This test has to come first: comparisons with NaN are false, so NaN would pass the range
    // test below.
    if (!std::isfinite(v)) return ctx.refuse(formatNumber(v) + " is not a finite number");
    if (m.hasRange && (v < m.min || v > m.max))
        return ctx.refuse(formatNumber(v) + " is outside " + formatNumber(m.min) + ".." + formatNumber(m.max));
    return true;
}

void FieldCodec<bool>::toJson(bool v, Json& out) { out = v; }

bool FieldCodec<bool>::fromJson(const Json& j, bool& v, FieldContext& ctx) {
    if (j.is_boolean()) {
        v = j.get<bool>();
        return true;
    }
    // Whole numbers are taken as well, 0 as false and 1 as true; 1.0 is a floating-point value in
    // JSON and fails.
    if (j.is_number_integer()) {
        v = j.get<int>() != 0;
        return true;
    }
    return ctx.fail("expected true or false, got " + j.dump());
}

template <class T>
void FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::toJson(T v, Json& out) {
    out = v;
}

template <class T>
bool FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>::fromJson(const Json& j, T& v,
                                                                                                  FieldContext& ctx) {
    using L = std::numeric_limits<T>;
    // Unsigned values go first because is_number_integer() is true for them too, and those above
    // the int64_t maximum would not survive the signed path. For an unsigned char, 300 is over 255
    // and is refused.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) return ctx.refuse(j.dump() + " is too large for this field");
        v = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        const bool below = L::is_signed ? i < static_cast<int64_t>(L::min()) : i < 0;
        // The i > 0 guard matters: cast to uint64_t, -1 would become a huge number and count as
        // too large.
        const bool above = i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max());
        if (below || above) return ctx.refuse(j.dump() + " is out of this field's whole-number range");
        v = static_cast<T>(i);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // A float without a fraction is accepted, so 3.0 reads as 3 while 2.5 fails.
        if (!std::isfinite(d) || d != std::floor(d)) return ctx.fail("expected a whole number, got " + j.dump());
        if (d < static_cast<double>(L::min()) || d > static_cast<double>(L::max()))
            return ctx.refuse(j.dump() + " is out of this field's whole-number range");
        v = static_cast<T>(d);
        return true;
    }
    return ctx.fail("expected a whole number, got " + j.dump());
}

// The header only declares these members, so a type needs an instantiation here to link; bool has
// its own specialisation.
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned int>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;

template <class T>
void FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::toJson(T v, Json& out) {
    out = v;
}

template <class T>
bool FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>::fromJson(const Json& j, T& v, FieldContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number, got " + j.dump());
    const double d = j.get<double>();
    // Checked before the cast, since narrowing a double beyond the type's range is undefined. 1e39
    // is refused for a float but fits a double.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        return ctx.refuse(j.dump() + " is not a finite number this field can hold");
    v = static_cast<T>(d);
    return true;
}

template struct FieldCodec<float>;
template struct FieldCodec<double>;

void FieldCodec<std::string>::toJson(const std::string& v, Json& out) { out = v; }

bool FieldCodec<std::string>::fromJson(const Json& j, std::string& v, FieldContext& ctx) {
    if (j.is_string()) {
        v = j.get<std::string>();
        return true;
    }
    if (j.is_null()) {
        v.clear();
        return true;
    }
    return ctx.fail("expected a text, got " + j.dump());
}

template <int N>
bool jsonToVec(const Json& j, glm::vec<N, float>& v, FieldContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N))
        return ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
    // Elements are decoded into a copy, so a bad third number does not leave the first two
    // changed.
    glm::vec<N, float> next = v;
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return ctx.fail("expected numbers, got " + j.dump());
        const double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return ctx.refuse(j[i].dump() + " is not a finite number this field can hold");
        next[i] = static_cast<float>(d);
    }
    v = next;
    return true;
}

template <int N>
void FieldCodec<glm::vec<N, float>>::toJson(const glm::vec<N, float>& v, Json& out) {
    out = Json::array();
    for (int i = 0; i < N; ++i) out.push_back(v[i]);
}

template bool jsonToVec<2>(const Json&, glm::vec<2, float>&, FieldContext&);
template bool jsonToVec<3>(const Json&, glm::vec<3, float>&, FieldContext&);
template bool jsonToVec<4>(const Json&, glm::vec<4, float>&, FieldContext&);
template struct FieldCodec<glm::vec<2, float>>;
template struct FieldCodec<glm::vec<3, float>>;
template struct FieldCodec<glm::vec<4, float>>;

void FieldCodec<Quat>::toJson(const Quat& q, Json& out) { out = Json::array({q.x, q.y, q.z, q.w}); }

bool FieldCodec<Quat>::fromJson(const Json& j, Quat& q, FieldContext& ctx) {
    // The array's length picks the form: three numbers are Euler angles, four a quaternion.
    if (j.is_array() && j.size() == 3) {
        Vec3 e;
        if (!jsonToVec<3>(j, e, ctx)) return false;
        q = quatFromEuler(e);
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        Vec4 v;
        if (!jsonToVec<4>(j, v, ctx)) return false;
        // JSON holds w last while the constructor takes it first. Normalising lets hand-written
        // values be of any length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
        q = glm::normalize(Quat(v.w, v.x, v.y, v.z));
        return true;
    }
    return ctx.fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " + j.dump());
}

void enumToJson(int value, const EnumValueNames& names, Json& out) {
    for (auto& [e, n] : names)
        if (e == value) {
            out = n;
            return;
        }
    out = value;
}

bool enumFromJson(const Json& j, const EnumValueNames& names, int& value, FieldContext& ctx) {
    // Names must match exactly, including case, and a number must belong to a listed entry; with
    // duplicates the first entry wins.
    for (auto& [e, n] : names) {
        if ((j.is_string() && j.get<std::string>() == n) || (j.is_number_integer() && j.get<int>() == e)) {
            value = e;
            return true;
        }
    }
    std::string list;
    for (auto& [e, n] : names) list += std::string(list.empty() ? "" : ", ") + n;
    return ctx.fail("expected one of " + list + ", got " + j.dump());
}

void jsonMakeArray(Json& out) { out = Json::array(); }

// The reference points into the array's own storage, so fill the element before appending another,
// which may move it.
Json& jsonAppend(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

bool jsonArrayLength(const Json& j, size_t& length, FieldContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected an array, got " + j.dump());
    length = j.size();
    return true;
}

// The index is not checked here; callers keep it below the length from jsonArrayLength.
const Json& jsonElement(const Json& array, size_t i) { return array[i]; }

void objectRefToJson(GameObject* go, Json& out) { out = go ? Json(go->name) : Json(nullptr); }

bool resolveObjectName(const Json& j, FieldContext& ctx, std::function<void(GameObject*)> assign,
                       const char* wantComponent, std::function<bool(GameObject*)> accept) {
    // Null or an empty name clears the reference at once, even when references are deferred, as
    // there is nothing to look up.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        assign(nullptr);
        return true;
    }
    if (!j.is_string()) return ctx.fail("expected the name of an object, got " + j.dump());
    const std::string name = j.get<std::string>();
    auto lookup = ctx.lookup;
    // The name and callbacks are captured by value because the closure may outlive this call.
    // wantComponent is copied as a bare pointer, so its text must live as long.
    auto run = [name, lookup, assign, wantComponent, accept](FieldContext& c) -> bool {
        if (!lookup) return c.fail("cannot look up '" + name + "' here");
        GameObject* go = lookup(name, accept);
        if (!go) {
            // A second lookup without the filter tells an object lacking the component from a name
            // that does not exist.
            if (wantComponent && lookup(name, nullptr)) return c.fail("object '" + name + "' has no " + wantComponent);
            return c.fail("no object named '" + name + "'");
        }
        assign(go);
        return true;
    };
    // True here means only that the form was right; a dangling name shows up in resolvePending.
    // The codecs' assign callbacks refer to the field itself, so it must not move or be freed
    // before then.
    if (ctx.deferReferences) {
        ctx.pending.push_back(run);
        return true;
    }
    return run(ctx);
}

}  // namespace dravio
