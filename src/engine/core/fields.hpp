#pragma once
// Field declarations. A component lists its fields once:
//
//     void fields(FieldVisitor& v) override {
//         v("carWidth", carWidth).unit("world units").range(0.5f, 20.0f).about("half width of the body");
//         v("steerWheel", steerWheel).about("steering wheel object");  // resolved by name after loading
//     }
//
// and the same list serves scene loading, the automation inspector, error messages and
// `dravio --describe`. A declared range (and, for every number, being finite and fitting its
// type) is enforced wherever a value is written from outside: a refused value leaves the field
// as it was.
//
// This header only declares the JSON type: the codecs of the basic types are compiled once, in
// fields.cpp, so that declaring fields costs a file none of the JSON library. A file that builds
// or reads JSON values itself includes <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

#include <cmath>
#include <functional>
#include <limits>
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
    // Set when the last write was refused for its value (out of range, not finite, too large
    // for the type) rather than for its form; the field kept its old value.
    bool refused = false;
    std::string refusal;

    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    bool refuse(std::string message) {
        refused = true;
        refusal = message;
        return fail(std::move(message));
    }
    // Runs the deferred reference resolutions; false on the first dangling one.
    bool resolvePending();
};

// What a declaration says about its field besides the name: meaning, unit, valid range.
struct FieldMeta {
    const char* unit = nullptr;   // "world units", "seconds (scaled)", "0..1" ...
    const char* about = nullptr;  // one line of meaning
    bool hasRange = false;
    double min = 0, max = 0;  // inclusive
};

// "meaning [unit, min..max]" for messages and the reference; empty when nothing is declared.
std::string describeMeta(const FieldMeta& m);
// A number as a declaration or a message shows it (12.5, 1e+39, 3).
std::string formatNumber(double v);

// Type-erased access to one declared field.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    Json get() const;
    // What get() returns, written into `out`.
    virtual void getInto(Json& out) const = 0;
    virtual bool set(const Json& value, FieldContext& ctx) = 0;
    virtual const char* kind() const = 0;
    const FieldMeta& meta() const { return meta_; }
    FieldMeta& meta() { return meta_; }

protected:
    // A refused write names the value, why, and what the field kept.
    bool keptOld(FieldContext& ctx) const;

    FieldMeta meta_;
};

// Range checks of decoded values: every number of a value against the declared range.
bool numberInRange(double v, const FieldMeta& m, FieldContext& ctx);

template <class T>
struct FieldRangeCheck {
    static constexpr bool checked = false;
};
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct FieldRangeCheck<T> {
    static constexpr bool checked = true;
    static bool ok(const T& v, const FieldMeta& m, FieldContext& ctx) {
        return numberInRange(static_cast<double>(v), m, ctx);
    }
};
template <int N>
struct FieldRangeCheck<glm::vec<N, float>> {
    static constexpr bool checked = true;
    static bool ok(const glm::vec<N, float>& v, const FieldMeta& m, FieldContext& ctx) {
        for (int i = 0; i < N; ++i)
            if (!numberInRange(v[i], m, ctx)) return false;
        return true;
    }
};
template <class T>
requires FieldRangeCheck<T>::checked struct FieldRangeCheck<std::vector<T>> {
    static constexpr bool checked = true;
    static bool ok(const std::vector<T>& v, const FieldMeta& m, FieldContext& ctx) {
        for (const T& e : v)
            if (!FieldRangeCheck<T>::ok(e, m, ctx)) return false;
        return true;
    }
};

// Per-type conversion between a field and its JSON form. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

// Enumerations declare their names with this trait, written and read by name.
template <class E>
struct EnumNames;  // static const std::vector<std::pair<E, const char*>>& list();

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::list();
};

template <class T>
class TypedField final : public FieldAccess {
public:
    explicit TypedField(T& v) : v_(v) {}
    void getInto(Json& out) const override { FieldCodec<T>::toJson(v_, out); }
    bool set(const Json& j, FieldContext& ctx) override {
        ctx.refused = false;
        if constexpr (FieldRangeCheck<T>::checked) {
            // Numbers decode into a copy first, so that a refused value changes nothing.
            T next = v_;
            if (!FieldCodec<T>::fromJson(j, next, ctx)) return ctx.refused ? keptOld(ctx) : false;
            if (meta_.hasRange && !FieldRangeCheck<T>::ok(next, meta_, ctx)) return keptOld(ctx);
            v_ = std::move(next);
            return true;
        } else {
            // References may resolve later into the field itself: decode in place.
            if (!FieldCodec<T>::fromJson(j, v_, ctx)) return ctx.refused ? keptOld(ctx) : false;
            return true;
        }
    }
    const char* kind() const override { return FieldCodec<T>::kind(); }

private:
    T& v_;
};

// Fields backed by a getter and a setter instead of a member.
class PropertyField final : public FieldAccess {
public:
    PropertyField(const char* kind, std::function<Json()> g, std::function<bool(const Json&, FieldContext&)> s)
        : kind_(kind), get_(std::move(g)), set_(std::move(s)) {}
    void getInto(Json& out) const override;
    bool set(const Json& j, FieldContext& ctx) override;
    bool writable() const { return static_cast<bool>(set_); }
    const char* kind() const override { return kind_; }

private:
    const char* kind_;
    std::function<Json()> get_;
    std::function<bool(const Json&, FieldContext&)> set_;
};

class FieldVisitor;

// One declaration in a fields() list. The chained calls describe the field; the visitor sees
// it when the declaration's statement ends.
template <class Access>
class FieldDecl {
public:
    FieldDecl(FieldVisitor& v, const char* name, Access access) : v_(v), name_(name), access_(std::move(access)) {}
    FieldDecl(const FieldDecl&) = delete;
    FieldDecl& operator=(const FieldDecl&) = delete;
    ~FieldDecl() noexcept(false);

    FieldDecl& unit(const char* u) {
        access_.meta().unit = u;
        return *this;
    }
    FieldDecl& about(const char* a) {
        access_.meta().about = a;
        return *this;
    }
    FieldDecl& range(double lo, double hi) {
        access_.meta().hasRange = true;
        access_.meta().min = lo;
        access_.meta().max = hi;
        return *this;
    }

private:
    FieldVisitor& v_;
    const char* name_;
    Access access_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(const char* name, FieldAccess& field) = 0;

    template <class T>
    FieldDecl<TypedField<T>> operator()(const char* name, T& value) {
        return FieldDecl<TypedField<T>>(*this, name, TypedField<T>(value));
    }
    FieldDecl<PropertyField> property(const char* name, PropertyField f) {
        return FieldDecl<PropertyField>(*this, name, std::move(f));
    }
};

template <class Access>
FieldDecl<Access>::~FieldDecl() noexcept(false) {
    v_.visit(name_, access_);
}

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
//
// A codec writes its field's JSON form into `out` and reads it back from `j`. The codecs here are
// defined in fields.cpp, for every whole-number and floating-point type and for two to four
// components; the list and enumeration codecs are built on the small helpers below.

template <>
struct FieldCodec<bool> {
    static void toJson(bool v, Json& out);
    static bool fromJson(const Json& j, bool& v, FieldContext& ctx);
    static const char* kind() { return "bool"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void toJson(T v, Json& out);
    static bool fromJson(const Json& j, T& v, FieldContext& ctx);
    static const char* kind() { return "int"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void toJson(T v, Json& out);
    static bool fromJson(const Json& j, T& v, FieldContext& ctx);
    static const char* kind() { return "float"; }
};

template <>
struct FieldCodec<std::string> {
    static void toJson(const std::string& v, Json& out);
    static bool fromJson(const Json& j, std::string& v, FieldContext& ctx);
    static const char* kind() { return "string"; }
};

// An array of N finite numbers; `v` is left as it was when one is missing or refused.
template <int N>
bool jsonToVec(const Json& j, glm::vec<N, float>& v, FieldContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static void toJson(const glm::vec<N, float>& v, Json& out);
    static bool fromJson(const Json& j, glm::vec<N, float>& v, FieldContext& ctx) { return jsonToVec<N>(j, v, ctx); }
    static const char* kind() { return N == 2 ? "vec2" : N == 3 ? "vec3" : "vec4"; }
};

// Rotations read as [x, y, z, w] quaternions or as three Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void toJson(const Quat& q, Json& out);
    static bool fromJson(const Json& j, Quat& q, FieldContext& ctx);
    static const char* kind() { return "rotation"; }
};

// The names of an enumeration with their values, for the helpers below.
using EnumValueNames = std::vector<std::pair<int, const char*>>;
// The name of `value` (its number when it has none).
void enumToJson(int value, const EnumValueNames& names, Json& out);
// The first entry whose name or number `j` is.
bool enumFromJson(const Json& j, const EnumValueNames& names, int& value, FieldContext& ctx);

template <NamedEnum E>
struct FieldCodec<E> {
    static const EnumValueNames& names() {
        static const EnumValueNames list = [] {
            EnumValueNames out;
            for (auto& [e, n] : EnumNames<E>::list()) out.emplace_back(static_cast<int>(e), n);
            return out;
        }();
        return list;
    }
    static void toJson(E v, Json& out) { enumToJson(static_cast<int>(v), names(), out); }
    static bool fromJson(const Json& j, E& v, FieldContext& ctx) {
        int value = 0;
        if (!enumFromJson(j, names(), value, ctx)) return false;
        v = static_cast<E>(value);
        return true;
    }
    static const char* kind() { return "enum"; }
};

// Lists: `out` becomes an empty array, and each appended element is null until written.
void jsonMakeArray(Json& out);
Json& jsonAppend(Json& array);
// The length of the array `j`; false with the error set when it is not one.
bool jsonArrayLength(const Json& j, size_t& length, FieldContext& ctx);
const Json& jsonElement(const Json& array, size_t i);

template <class T>
struct FieldCodec<std::vector<T>> {
    static void toJson(const std::vector<T>& v, Json& out) {
        jsonMakeArray(out);
        for (const auto& e : v) FieldCodec<T>::toJson(e, jsonAppend(out));
    }
    static bool fromJson(const Json& j, std::vector<T>& v, FieldContext& ctx) {
        size_t length = 0;
        if (!jsonArrayLength(j, length, ctx)) return false;
        v.clear();
        v.resize(length);
        for (size_t i = 0; i < length; ++i)
            if (!FieldCodec<T>::fromJson(jsonElement(j, i), v[i], ctx)) return false;
        return true;
    }
    static const char* kind() { return "list"; }
};

// The JSON form of a value, for a file that includes the JSON library.
template <class T, class J = Json>
J fieldToJson(const T& v) {
    J out;
    FieldCodec<T>::toJson(v, out);
    return out;
}

// Object references: by name in data, read back as the name (null when empty).
void objectRefToJson(GameObject* go, Json& out);
bool resolveObjectName(const Json& j, FieldContext& ctx, std::function<void(GameObject*)> assign,
                       const char* wantComponent, std::function<bool(GameObject*)> accept);

template <>
struct FieldCodec<ObjRef> {
    static void toJson(const ObjRef& r, Json& out) { objectRefToJson(r.get(), out); }
    static bool fromJson(const Json& j, ObjRef& r, FieldContext& ctx) {
        return resolveObjectName(
            j, ctx, [&r](GameObject* go) { r = ObjRef(go); }, nullptr, nullptr);
    }
    static const char* kind() { return "object"; }
};

}  // namespace dravio
