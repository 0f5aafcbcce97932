#pragma once
// Weak references to scene objects and components. A reference to something that has been
// destroyed reads as empty, so a component can always test before use.
#include <memory>
#include <string>

namespace dravio {

class GameObject;
class Component;

// Reference to a scene object; set in data by the object's name.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(GameObject* go);  // NOLINT: implicit on purpose, like a plain pointer
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }

private:
    GameObject* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

// Reference to a component of type T; set in data by the name of the object that carries it.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(T* c) { reset(c); }  // NOLINT
    void reset(T* c);
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace dravio
