#pragma once
// Multicast events. A subscription is scoped: dropping it unsubscribes, and it outlives the event
// safely. An event belongs to its owner: a copy of it (a copied component) starts with no
// subscribers, and a callback may destroy the owner while the event is being invoked.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace holdrun {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : drop(std::move(unsubscribe)) {}
    Subscription(Subscription&& o) noexcept : drop(std::move(o.drop)) { o.drop = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            drop = std::move(o.drop);
            o.drop = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (drop) drop();
        drop = nullptr;
    }

  private:
    std::function<void()> drop;
};

template <class... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }  // each keeps its own subscribers
    Event(Event&& o) noexcept : state(std::exchange(o.state, std::make_shared<State>())) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) state = std::exchange(o.state, std::make_shared<State>());
        return *this;
    }

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        const uint64_t id = ++state->nextId;
        state->entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& e : s->entries)
                    if (e.id == id) e.callback = nullptr;
                s->dirty = true;
            }
        });
    }

    void Invoke(Args... args) {
        // Held here: a callback may destroy the event's owner, and with it this event.
        const std::shared_ptr<State> s = state;
        // Index loop: a callback may subscribe or unsubscribe while we walk.
        const size_t n = s->entries.size();
        for (size_t i = 0; i < n && i < s->entries.size(); ++i) {
            if (std::shared_ptr<Callback> cb = s->entries[i].callback) (*cb)(args...);
        }
        if (s->dirty) {
            std::erase_if(s->entries, [](const Entry& e) { return !e.callback; });
            s->dirty = false;
        }
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto& e : state->entries) n += e.callback ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Callback> callback;  // shared, so a callback that unsubscribes survives its own call
    };
    struct State {
        std::vector<Entry> entries;
        uint64_t nextId = 0;
        bool dirty = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace holdrun
