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
    ~Event() {
        if (!core) return;
        Clear();
        // A dispatch still running on this event finishes on its core, which then goes.
        if (core->dispatching != 0) {
            core->unsettled = true;
            core->self = std::move(core);
        }
    }

    EventSubscription Add(Handler handler) {
        if (!core) core = std::make_shared<Core>();
        auto node = std::make_unique<Node>();
        node->fn = std::move(handler);
        node->id = ++core->nextId;
        const std::uint64_t id = node->id;
        core->nodes.push_back(std::move(node));
        ++core->live;
        return EventSubscription(core, id);
    }

    // Removes a subscription of this event; a handle of another event is ignored.
    void Remove(const EventSubscription& s) {
        if (core && s.core.lock() == std::static_pointer_cast<detail::EventCore>(core))
            core->RemoveById(s.id);
    }

    void Clear() {
        if (core) core->RemoveAll();
    }

    template <class... A>
    void Invoke(A&&... args) const {
        if (!core) return;
        // Held by pointer: a handler may destroy this event, and its core outlives the dispatch.
        Core* c = core.get();
        const std::size_t n = c->nodes.size();
        if (n == 0) return;
        // Most events have one handler: it is called without the loop, which stays out of line.
        if (n != 1) return InvokeEach(*c, n, args...);
        Dispatch scope(*c);
        Node& node = *c->nodes.front();
        if (node.alive) node.fn(args...);
    }

    std::size_t Count() const { return core ? core->live : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Node {
        Handler fn;
        std::uint64_t id = 0;
        bool alive = true;
    };
    using List = std::vector<std::unique_ptr<Node>>;

    // While a dispatch runs, nodes are only appended or marked dead, never moved or freed, so the
    // dispatch walks the list in place; the dead are swept when the outermost dispatch ends.
    struct Core final : detail::EventCore {
        List nodes;
        std::size_t live = 0;
        std::uint64_t nextId = 0;
        int dispatching = 0;
        bool unsettled = false;      // the dispatch left dead nodes, or its event died
        std::shared_ptr<Core> self;  // set when the event died during a dispatch

        void RemoveById(std::uint64_t id) override {
            auto it = std::find_if(nodes.begin(), nodes.end(),
                                   [id](const auto& n) { return n->alive && n->id == id; });
            if (it == nodes.end()) return;
            (*it)->alive = false;
            --live;
            if (dispatching != 0) {
                unsettled = true;
                return;
            }
            // Freed after the list is settled: a handler's captures may unsubscribe when they go.
            std::unique_ptr<Node> gone = std::move(*it);
            nodes.erase(it);
        }
        bool Contains(std::uint64_t id) const override {
            return std::any_of(nodes.begin(), nodes.end(),
                               [id](const auto& n) { return n->alive && n->id == id; });
        }
        void RemoveAll() {
            for (auto& n : nodes) n->alive = false;
            live = 0;
            if (dispatching != 0) {
                unsettled = unsettled || !nodes.empty();
                return;
            }
            List gone;
            gone.swap(nodes);
        }
        // Rare, so kept out of every dispatch's code.
        [[gnu::noinline]] void Settle() {
            unsettled = false;
            {
                List gone;
                List kept;
                kept.reserve(live);
                for (auto& n : nodes) (n->alive ? kept : gone).push_back(std::move(n));
                nodes.swap(kept);
            }
            // The last statement: releasing `self` may end this core.
            std::shared_ptr<Core> last = std::move(self);
        }
    };

    struct Dispatch {
        explicit Dispatch(Core& core) : c(core) { ++c.dispatching; }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
        ~Dispatch() {
            if (--c.dispatching == 0 && c.unsettled) c.Settle();
        }
        Core& c;
    };

    // Invoke over a list of n > 1 handlers.
    template <class... A>
    [[gnu::noinline]] static void InvokeEach(Core& c, std::size_t n, A&... args) {
        Dispatch scope(c);
        std::size_t i = 0;
        do {
            Node& node = *c.nodes[i];
            if (node.alive) node.fn(args...);
        } while (++i < n);
    }

    std::shared_ptr<Core> core;
};

}  // namespace oudiro
