#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace oudiro {

namespace detail {
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void RemoveById(std::uint64_t id) = 0;
    virtual bool Contains(std::uint64_t id) const = 0;
};
}  // namespace detail

// The handle of one subscription to an Event. Copyable; removing through any copy removes the
// subscription. Outliving the event is harmless: removal then does nothing.
class EventSubscription {
public:
    EventSubscription() = default;

    // Unsubscribes; safe to call repeatedly, during the event's own dispatch, or after the event died.
    void Remove() {
        if (auto c = core.lock()) c->RemoveById(id);
        core.reset();
    }
    bool IsActive() const {
        auto c = core.lock();
        return c && c->Contains(id);
    }
    explicit operator bool() const { return IsActive(); }

private:
    template <class...>
    friend class Event;
    EventSubscription(std::weak_ptr<detail::EventCore> c, std::uint64_t i) : core(std::move(c)), id(i) {}

    std::weak_ptr<detail::EventCore> core;
    std::uint64_t id = 0;
};

// Removes its subscription when it goes out of scope; hold one as a member so a subscriber that
// dies can never be called again.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(EventSubscription s) : sub(std::move(s)) {}  // NOLINT: implicit by design
    ScopedSubscription(ScopedSubscription&& o) noexcept : sub(std::exchange(o.sub, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            sub.Remove();
            sub = std::exchange(o.sub, {});
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { sub.Remove(); }

    void Remove() { sub.Remove(); }
    bool IsActive() const { return sub.IsActive(); }
    const EventSubscription& Get() const { return sub; }

private:
    EventSubscription sub;
};

// A multicast event: handlers run in subscription order on Invoke.
//
// Dispatch works on the list as it stood when Invoke began: a handler added during dispatch is
// first called by the next Invoke. A handler removed during dispatch (or whose event is destroyed
// meanwhile) is skipped, so a subscriber that unsubscribes in its destructor is never called after
// it is gone. Nested Invoke of the same event is allowed. Handlers that throw stop the dispatch
// and the exception reaches the caller of Invoke. Main thread only.
//
//   Event<int> onScore;
//   ScopedSubscription s = onScore.Add([](int v) { ... });
//   onScore.Invoke(5);
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    EventSubscription Add(Handler handler) {
        if (!core) core = std::make_shared<Core>();
        auto node = std::make_shared<Node>();
        node->fn = std::move(handler);
        node->id = ++core->nextId;
        core->Writable().push_back(node);
        return EventSubscription(core, node->id);
    }

    // Removes a subscription of this event; a handle of another event is ignored.
    void Remove(const EventSubscription& s) {
        if (core && s.core.lock() == std::static_pointer_cast<detail::EventCore>(core))
            core->RemoveById(s.id);
    }

    void Clear() {
        if (!core) return;
        for (auto& n : *core->list) n->alive = false;
        core->list = std::make_shared<List>();
    }

    template <class... A>
    void Invoke(A&&... args) const {
        if (!core) return;
        std::shared_ptr<const List> snapshot = core->list;
        for (const auto& n : *snapshot) {
            if (n->alive) n->fn(args...);
        }
    }

    std::size_t Count() const { return core ? core->list->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Node {
        Handler fn;
        std::uint64_t id = 0;
        bool alive = true;
    };
    using List = std::vector<std::shared_ptr<Node>>;

    struct Core final : detail::EventCore {
        std::shared_ptr<List> list = std::make_shared<List>();
        std::uint64_t nextId = 0;

        // Copy-on-write: a dispatch in progress keeps its own view of the list.
        List& Writable() {
            if (list.use_count() > 1) list = std::make_shared<List>(*list);
            return *list;
        }
        void RemoveById(std::uint64_t id) override {
            auto it = std::find_if(list->begin(), list->end(), [id](const auto& n) { return n->id == id; });
            if (it == list->end()) return;
            (*it)->alive = false;
            auto& w = Writable();
            w.erase(std::find_if(w.begin(), w.end(), [id](const auto& n) { return n->id == id; }));
        }
        bool Contains(std::uint64_t id) const override {
            return std::any_of(list->begin(), list->end(), [id](const auto& n) { return n->id == id; });
        }
    };

    std::shared_ptr<Core> core;
};

}  // namespace oudiro
