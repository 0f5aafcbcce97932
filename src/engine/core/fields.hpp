#pragma once
// Field declarations. A component lists its fields once:
//
//     void fields(FieldVisitor& v) override {
//         v("powerConstant", powerConstant);
//         v("steerWheel", steerWheel);      // resolved by object name after loading
//     }
//
// and the same list serves scene loading, the automation inspector and error messages.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

using Json = nlohmann::json;

class GameObject;

// What a field codec needs while reading: object lookup and where errors go.
struct FieldContext {
    // Looks an object up by name for a reference, the first one that `accept` takes (any when
    // `accept` is empty); null when there is none.
    using Accept = std::function<bool(GameObject*)>;
    std::function<GameObject*(const std::string&, const Accept&)> lookup;
    // When set, references are resolved later by `resolvePending` (scene and template loads).
    bool deferReferences = false;
    std::vector<std::function<bool(FieldContext&)>> pending;
    std::string error;  // first error, empty when all went well

    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // Runs the deferred reference resolutions; false on the first dangling one.
    bool resolvePending();
};

// Type-erased access to one declared field.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual Json get() const = 0;
    virtual bool set(const Json& value, FieldContext& ctx) = 0;
    virtual const char* kind() const = 0;
};

// Per-type conversion between a field and its JSON form. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

// Enumerations declare their names with this trait, written and read by name.
template <class E>
struct EnumNames;  // static const std::vector<std::pair<E, const char*>>& list();

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumNames<T>::list(); };

template <class T>
class TypedField final : public FieldAccess {
public:
    explicit TypedField(T& v) : v_(v) {}
    Json get() const override { return FieldCodec<T>::toJson(v_); }
    bool set(const Json& j, FieldContext& ctx) override { return FieldCodec<T>::fromJson(j, v_, ctx); }
    const char* kind() const override { return FieldCodec<T>::kind(); }

private:
    T& v_;
};

// Fields backed by a getter and a setter instead of a member.
class PropertyField final : public FieldAccess {
public:
    PropertyField(const char* kind, std::function<Json()> g, std::function<bool(const Json&, FieldContext&)> s)
        : kind_(kind), get_(std::move(g)), set_(std::move(s)) {}
    Json get() const override { return get_(); }
    bool set(const Json& j, FieldContext& ctx) override {
        if (!set_) return ctx.fail("the field is read-only");
        return set_(j, ctx);
    }
    const char* kind() const override { return kind_; }

private:
    const char* kind_;
    std::function<Json()> get_;
    std::function<bool(const Json&, FieldContext&)> set_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(const char* name, FieldAccess& field) = 0;

    template <class T>
    void operator()(const char* name, T& value) {
        TypedField<T> f(value);
        visit(name, f);
    }
    void property(const char* name, PropertyField f) { visit(name, f); }
};

// Finds one named field and hands it to a callback.
class FieldFinder final : public FieldVisitor {
public:
    FieldFinder(std::string name, std::function<void(FieldAccess&)> fn) : name_(std::move(name)), fn_(std::move(fn)) {}
    void visit(const char* name, FieldAccess& f) override {
        if (!found_ && name_ == name) {
            found_ = true;
            fn_(f);
        }
    }
    bool found() const { return found_; }

private:
    std::string name_;
    std::function<void(FieldAccess&)> fn_;
    bool found_ = false;
};

// Collects the declared field names (for error messages).
class FieldNameLister final : public FieldVisitor {
public:
    void visit(const char* name, FieldAccess&) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

// ---- codecs of the basic types ----

template <>
struct FieldCodec<bool> {
    static Json toJson(bool v) { return v; }
    static bool fromJson(const Json& j, bool& v, FieldContext& ctx) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        if (j.is_number_integer()) { v = j.get<int>() != 0; return true; }
        return ctx.fail("expected true or false, got " + j.dump());
    }
    static const char* kind() { return "bool"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json toJson(T v) { return v; }
    static bool fromJson(const Json& j, T& v, FieldContext& ctx) {
        if (j.is_number_integer()) { v = j.get<T>(); return true; }
        if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<T>(j.get<double>()))) {
            v = static_cast<T>(j.get<double>());
            return true;
        }
        return ctx.fail("expected a whole number, got " + j.dump());
    }
    static const char* kind() { return "int"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json toJson(T v) { return v; }
    static bool fromJson(const Json& j, T& v, FieldContext& ctx) {
        if (j.is_number()) { v = j.get<T>(); return true; }
        return ctx.fail("expected a number, got " + j.dump());
    }
    static const char* kind() { return "float"; }
};

template <>
struct FieldCodec<std::string> {
    static Json toJson(const std::string& v) { return v; }
    static bool fromJson(const Json& j, std::string& v, FieldContext& ctx) {
        if (j.is_string()) { v = j.get<std::string>(); return true; }
        if (j.is_null()) { v.clear(); return true; }
        return ctx.fail("expected a text, got " + j.dump());
    }
    static const char* kind() { return "string"; }
};

template <int N>
bool jsonToVec(const Json& j, glm::vec<N, float>& v, FieldContext& ctx) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N))
        return ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return ctx.fail("expected numbers, got " + j.dump());
        v[i] = j[i].get<float>();
    }
    return true;
}

template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static Json toJson(const glm::vec<N, float>& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static bool fromJson(const Json& j, glm::vec<N, float>& v, FieldContext& ctx) { return jsonToVec<N>(j, v, ctx); }
    static const char* kind() { return N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4"; }
};

// Rotations read as [x, y, z, w] quaternions or as three Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static Json toJson(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static bool fromJson(const Json& j, Quat& q, FieldContext& ctx);
    static const char* kind() { return "rotation"; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static Json toJson(E v) {
        for (auto& [e, n] : EnumNames<E>::list())
            if (e == v) return n;
        return static_cast<int>(v);
    }
    static bool fromJson(const Json& j, E& v, FieldContext& ctx) {
        for (auto& [e, n] : EnumNames<E>::list()) {
            if ((j.is_string() && j.get<std::string>() == n) ||
                (j.is_number_integer() && j.get<int>() == static_cast<int>(e))) {
                v = e;
                return true;
            }
        }
        std::string names;
        for (auto& [e, n] : EnumNames<E>::list()) names += std::string(names.empty() ? "" : ", ") + n;
        return ctx.fail("expected one of " + names + ", got " + j.dump());
    }
    static const char* kind() { return "enum"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Json toJson(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::toJson(e));
        return a;
    }
    static bool fromJson(const Json& j, std::vector<T>& v, FieldContext& ctx) {
        if (!j.is_array()) return ctx.fail("expected an array, got " + j.dump());
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::fromJson(j[i], v[i], ctx)) return false;
        return true;
    }
    static const char* kind() { return "list"; }
};

// Object references: by name in data, read back as the name (null when empty).
Json objectRefToJson(GameObject* go);
bool resolveObjectName(const Json& j, FieldContext& ctx, std::function<void(GameObject*)> assign,
                       const char* wantComponent, std::function<bool(GameObject*)> accept);

template <>
struct FieldCodec<ObjRef> {
    static Json toJson(const ObjRef& r) { return objectRefToJson(r.get()); }
    static bool fromJson(const Json& j, ObjRef& r, FieldContext& ctx) {
        return resolveObjectName(j, ctx, [&r](GameObject* go) { r = ObjRef(go); }, nullptr, nullptr);
    }
    static const char* kind() { return "object"; }
};

}  // namespace dravio
