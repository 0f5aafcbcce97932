#pragma once
// Every live instance of a render component, in creation order, so the renderer walks its own
// few lists instead of every component of every object each frame.
//
// A scene change takes thousands off at once (the old run's renderers, with the new run's
// already behind them): a leaving instance only blanks its slot, found through an index, and the
// list closes its gaps the next time it is read, in one pass. Erased one by one, each leaving
// renderer shifted the whole list, and unloading a run scene cost tens of milliseconds.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace dravio {

template <class T>
class LiveList {
public:
    // The live instances, oldest first. Add or remove none while walking it.
    static std::vector<T*>& items() {
        State& s = state();
        if (s.gaps > 0) compact(s);
        return s.list;
    }
    static void add(T* t) {
        State& s = state();
        s.index[t] = s.list.size();
        s.list.push_back(t);
    }
    static void remove(T* t) {
        State& s = state();
        auto it = s.index.find(t);
        if (it == s.index.end()) return;
        s.list[it->second] = nullptr;
        s.index.erase(it);
        ++s.gaps;
    }

private:
    struct State {
        std::vector<T*> list;                        // creation order; null where one has left
        std::unordered_map<const T*, size_t> index;  // where each live one is in `list`
        size_t gaps = 0;
    };
    static State& state() {
        // Never freed: a component that outlives the list at the program's exit (static
        // destruction runs in no order the list controls) still takes itself off a live list.
        static auto* s = new State();
        return *s;
    }
    static void compact(State& s) {
        std::erase(s.list, nullptr);
        for (size_t i = 0; i < s.list.size(); ++i) s.index[s.list[i]] = i;
        s.gaps = 0;
    }
};

}  // namespace dravio
