#pragma once
// Every live instance of a render component, in creation order, so the renderer walks its own
// few lists instead of every component of every object each frame.
#include <algorithm>
#include <vector>

namespace dravio {

template <class T>
class LiveList {
public:
    static std::vector<T*>& items() {
        // Never freed: a component that outlives the list at the program's exit (static
        // destruction runs in no order the list controls) still takes itself off a live list.
        static auto* list = new std::vector<T*>();
        return *list;
    }
    static void add(T* t) { items().push_back(t); }
    static void remove(T* t) {
        auto& l = items();
        // Erase keeps the order stable; lists stay small (a few hundred renderers).
        if (auto it = std::find(l.rbegin(), l.rend(), t); it != l.rend()) l.erase(std::next(it).base());
    }
};

}  // namespace dravio
