#pragma once
// The enabled instances of one component type, kept by their OnEnable and OnDisable, so the
// renderer finds what to draw without walking the scene. Instances of several engines may share a
// list; users filter by engine.

#include <algorithm>
#include <vector>

namespace tb {

template <class T>
class ComponentList {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    // The first enabled instance that belongs to `engine`, or nullptr.
    template <class E>
    static T* First(const E& engine) {
        for (T* t : Items()) {
            if (&t->engine() == &engine) return t;
        }
        return nullptr;
    }
    static void Remove(T* item) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
};

}  // namespace tb
