/*
 * Checks what an Event does when its handlers interfere with it: they remove themselves or others,
 * add new ones, invoke it again, throw, or destroy it while it is dispatching. Handlers record
 * their calls in a local list or counter, and the tests compare that with the exact order
 * expected. The subscription handles are used from inside handlers and after the event's end as
 * well.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace oudiro {
namespace {

TEST(EventTest, CallsInSubscriptionOrderAndRemovesByHandle) {
    Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Invoke(1);
    a.Remove();
    a.Remove();  // twice is harmless
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ChangesDuringDispatch) {
    // A handler added during dispatch waits for the next one; handlers removed during it, by
    // themselves or by another, are skipped.
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers, which capture them by reference; self receives its value
    // only when Add returns, before the first Invoke.
    EventSubscription self, victim, added;
    self = event.Add([&] {
        calls.push_back("self");
        self.Remove();
        victim.Remove();
        if (!added) added = event.Add([&] { calls.push_back("added"); });
    });
    victim = event.Add([&] { calls.push_back("victim"); });
    event.Add([&] { calls.push_back("last"); });
    // The first pass calls self and last, since victim is removed before its turn and added is too
    // new. The second calls last and added.
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last", "last", "added"}));
}

TEST(EventTest, NestedInvokeSeesHandlersAddedBeforeItAndCountsOnlyLiveOnes) {
    // The outer dispatch keeps its own view; an inner one starts from the list as it stands then.
    Event<int> event;
    std::vector<std::string> calls;
    EventSubscription first, added;
    std::size_t countInside = 0;
    bool activeInside = true;
    first = event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        if (v != 1) return;
        // The handler goes on using its captures after this, so a removed handler has to stay
        // alive until its running call returns.
        first.Remove();
        added = event.Add([&](int w) { calls.push_back("added" + std::to_string(w)); });
        // Counts second and added: the running handler no longer counts once removed, although the
        // dispatch that called it is still under way.
        countInside = event.Count();
        activeInside = first.IsActive();
        // The inner pass calls second2 and added2. Back in the outer one, second1 follows, but
        // added is not called with 1 because it came after that pass began.
        event.Invoke(2);
    });
    event.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second2", "added2", "second1"}));
    EXPECT_EQ(countInside, 2u);
    EXPECT_FALSE(activeInside);
    EXPECT_TRUE(added.IsActive());
    event.Clear();
    EXPECT_TRUE(event.Empty());
    event.Invoke(3);
    EXPECT_EQ(calls.size(), 4u);
}

TEST(EventTest, SubscriberDestroyedDuringDispatchIsNotCalled) {
    struct Listener {
        explicit Listener(Event<>& e, int& hits) : sub(e.Add([this, &hits] { hits += value; })) {}
        int value = 1;
        // Declared last, so it is destroyed first: the handler, which uses this, is unsubscribed
        // before the other members go.
        ScopedSubscription sub;
    };
    Event<> event;
    int hits = 0;
    std::unique_ptr<Listener> listener;
    // Subscribed before the listener, so it destroys the listener while the listener's own handler
    // is still due in the same pass.
    event.Add([&] { listener.reset(); });
    listener = std::make_unique<Listener>(event, hits);
    event.Invoke();
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(listener, nullptr);
}

TEST(EventTest, EventDestroyedDuringDispatchAndHandleOutlivingIt) {
    auto event = std::make_unique<Event<>>();
    int later = 0;
    // Destroys the event while its Invoke is still on the stack, so Invoke may not touch the
    // event's members once this handler returns, nor call the next handler.
    event->Add([&] { event.reset(); });
    auto sub = event->Add([&] { ++later; });
    event->Invoke();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(sub.IsActive());
    // The handle outlives its event and has to find that out and do nothing.
    sub.Remove();
}

TEST(EventTest, NestedInvokeAndThrowingHandler) {
    Event<int> event;
    std::vector<int> seen;
    event.Add([&](int v) {
        seen.push_back(v);
        // The inner pass records 2, then the second handler throws. The exception leaves both
        // passes, so the second handler never runs for 1 and no 10 is recorded.
        if (v == 1) event.Invoke(2);
    });
    event.Add([&](int v) {
        if (v == 2) throw std::runtime_error("bad");
        seen.push_back(v * 10);
    });
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, LoneHandlerChangesItsEventDuringDispatch) {
    // An event with one handler takes its own path: the same rules hold there.
    Event<int> event;
    std::vector<int> seen;
    EventSubscription self;
    self = event.Add([&](int v) {
        seen.push_back(v);
        self.Remove();
        // The new handler is not called with 1, though the lone one has just been removed; it gets
        // the 2 of the next Invoke and records 20.
        event.Add([&](int w) { seen.push_back(w * 10); });
    });
    event.Invoke(1);
    EXPECT_EQ(event.Count(), 1u);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 20}));

    Event<> throwing;
    int calls = 0;
    throwing.Add([&] {
        ++calls;
        throw std::runtime_error("bad");
    });
    EXPECT_THROW(throwing.Invoke(), std::runtime_error);
    // Invoked again to show that the exception neither removed the handler nor left the event
    // stuck in a dispatch.
    EXPECT_THROW(throwing.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, 2);

    auto dying = std::make_unique<Event<>>();
    EventSubscription sub = dying->Add([&] { dying.reset(); });
    dying->Invoke();
    EXPECT_EQ(dying, nullptr);
    EXPECT_FALSE(sub.IsActive());
}

}  // namespace
}  // namespace oudiro
