#pragma once
// A live list of the enabled components of one kind, so the renderer can walk what it draws
// without searching the scene. A component holds a Registry<T> member, adds itself when enabled
// and removes itself when disabled or destroyed; a copy of the component starts unlisted.
#include <cstddef>
#include <vector>

namespace holdrun {

template <class T>
class Registry {
  public:
    Registry() = default;
    Registry(const Registry&) {}
    Registry& operator=(const Registry&) { return *this; }
    ~Registry() { Remove(); }

    static const std::vector<T*>& All() { return list(); }

    void Add(T* self) {
        if (index >= 0) return;
        index = static_cast<long>(list().size());
        if (list().capacity() == 0) list().reserve(256);
        list().push_back(self);
    }
    void Remove() {
        if (index < 0) return;
        auto& l = list();
        const size_t i = static_cast<size_t>(index);
        T* last = l.back();
        l[i] = last;
        last->registry.index = index;
        l.pop_back();
        index = -1;
    }
    bool listed() const { return index >= 0; }

  private:
    static std::vector<T*>& list() {
        static std::vector<T*> items;
        return items;
    }
    long index = -1;
};

}  // namespace holdrun
