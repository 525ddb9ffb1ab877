/*
 * Drives a cached cloud value through its fetch styles, its expiry, its versioned copies on disk
 * and its converting proxies, with no server involved. A ManualRoutine takes the backend's place:
 * it counts the fetches started and ends one when the test calls Complete, so the object can be
 * looked at before, during and after a fetch. Time moves through the fixture's Advance, and disk
 * copies are planted and read back through its file helpers. The versioned tests chain two
 * objects, since the list of venues needs the version table before it can pick a file.
 */
#include <gtest/gtest.h>

#include "CachedObjectFixture.h"
#include "LogCapture.h"
#include "cloud/CloudTypeName.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {
namespace {

using test::LogCapture;
using test::ManualRoutine;
using test::Venue;
using Obj = CloudCachedObject<Venue>;
using Value = std::shared_ptr<Venue>;

std::shared_ptr<Venue> V(int id) {
    return std::make_shared<Venue>(Venue{id, "v" + std::to_string(id), 0});
}

class CachedObjectTest : public test::CachedObjectFixture {};

// One row of the table below: the state before Fetch, the style asked for, and what must hold at
// return and after completion. A true result means the held value settled the call. Held
// CachedAndRefetch calls back once at once, yet returns false because a fetch is under way and a
// second call follows.
struct StyleCase {
    const char* name;
    bool holding;
    bool expired;
    FetchStyle style;
    bool returns;
    int atOnce;      // callback calls before Fetch returns
    bool fetches;    // a backend fetch started
    int afterFetch;  // callback calls once that fetch completed
};

TEST_F(CachedObjectTest, FetchStylesWithACallback) {
    const std::vector<StyleCase> cases = {
        {"empty Cached", false, false, FetchStyle::Cached, false, 0, true, 1},
        {"empty FetchNow", false, false, FetchStyle::FetchNow, false, 0, true, 1},
        {"empty CachedAndRefetch", false, false, FetchStyle::CachedAndRefetch, false, 0, true, 1},
        {"held Cached", true, false, FetchStyle::Cached, true, 1, false, 1},
        {"held FetchNow", true, false, FetchStyle::FetchNow, false, 0, true, 1},
        {"held CachedAndRefetch", true, false, FetchStyle::CachedAndRefetch, false, 1, true, 2},
        {"expired Cached", true, true, FetchStyle::Cached, false, 0, true, 1},
        {"expired CachedAndRefetch", true, true, FetchStyle::CachedAndRefetch, false, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualRoutine<Venue> routine;
        Obj obj(false, routine.Delegate(), std::chrono::seconds(60));
        if (c.holding) obj.SetCachedObject(V(1), false);
        // One second past the 60-second lifetime, so the value is still held but counts as stale.
        if (c.expired) Advance(61);
        std::vector<Value> got;
        const bool result = obj.Fetch([&](const Value& v) { got.push_back(v); }, c.style);
        EXPECT_EQ(result, c.returns);
        EXPECT_EQ(static_cast<int>(got.size()), c.atOnce);
        EXPECT_EQ(routine.calls, c.fetches ? 1 : 0);
        if (c.holding) {
            EXPECT_TRUE(obj.hasValue());  // a stale value stays readable meanwhile
        }
        // Completes with id 2 while the held value has id 1, so the check on the last call tells
        // the fetched value from the cached one.
        if (c.fetches) routine.Complete(true, V(2));
        // Checked for the row without a fetch as well: held Cached stays at its one immediate
        // call.
        EXPECT_EQ(static_cast<int>(got.size()), c.afterFetch);
        if (c.fetches) {
            EXPECT_EQ(got.back()->id, 2);
        }
        // The bool counts as 0 or 1, so the clock goes back 61 seconds after an expired row and
        // stays put otherwise. Without this the rows would start at different times.
        Advance(-61 * c.expired);
    }
}

// With no callback, a Cached fetch accepts a value 3600 seconds old against a lifetime of 60 and
// starts nothing. The expired rows of the table above show the contrast: with a callback the same
// style returns false and goes to the backend.
TEST_F(CachedObjectTest, FetchWithoutCallbackIgnoresExpiry) {
    ManualRoutine<Venue> routine;
    Obj obj(false, routine.Delegate(), std::chrono::seconds(60));
    obj.SetCachedObject(V(1), false);
    Advance(3600);
    EXPECT_TRUE(obj.Fetch(FetchStyle::Cached));
    EXPECT_EQ(routine.calls, 0);
    EXPECT_FALSE(obj.Fetch(FetchStyle::FetchNow));
    EXPECT_FALSE(obj.Fetch(FetchStyle::FetchNow));  // one under way: nothing more
    EXPECT_EQ(routine.calls, 1);
}

TEST_F(CachedObjectTest, TwoFetchNowCallsShareOneFetchAndFailureDropsTheValue) {
    ManualRoutine<Venue> routine;
    Obj obj(false, routine.Delegate());
    obj.SetCachedObject(V(1), false);
    int bound = 0;
    Obj::Callback listener([&](const Value&) { ++bound; });
    obj.BindObject(listener, false);
    // The count starts over here, so whatever the bind itself reported is left out and the check
    // below sees the failed fetch alone.
    bound = 0;
    std::vector<std::string> order;
    // The recorded text tells a null value from a real one, so the order check also proves that
    // both callbacks were handed null.
    EXPECT_FALSE(
        obj.Fetch([&](const Value& v) { order.push_back(v ? "a" : "a-none"); }, FetchStyle::FetchNow));
    EXPECT_FALSE(
        obj.Fetch([&](const Value& v) { order.push_back(v ? "b" : "b-none"); }, FetchStyle::FetchNow));
    EXPECT_EQ(routine.calls, 1);
    // One completion answers both waiting callbacks in the order they were added. The failure also
    // drops the value held before the fetch, although that value had not expired.
    routine.Complete(false, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"a-none", "b-none"}));
    EXPECT_FALSE(obj.hasValue());
    EXPECT_TRUE(obj.hasError());
    EXPECT_EQ(obj.value(), nullptr);
    EXPECT_EQ(bound, 0);

    // With the flag set, a failed fetch reaches the bound listener too, where the failure above
    // left it at 0. The value is already gone, so a Cached fetch is enough to start the routine.
    obj.raiseEventsOnFailedFetch = true;
    obj.Fetch(FetchStyle::Cached);
    routine.Complete(false, nullptr);
    EXPECT_EQ(bound, 1);
}

TEST_F(CachedObjectTest, SetDirtyDuringAFetchAndBinding) {
    ManualRoutine<Venue> routine;
    Obj obj(false, routine.Delegate());
    int calls = 0;
    Obj::Callback listener([&](const Value&) { ++calls; });
    // Binding with false to an empty object registers the listener and starts no fetch.
    obj.BindObject(listener, false);
    EXPECT_EQ(routine.calls, 0);
    obj.SetCachedObject(V(1), false);
    EXPECT_EQ(calls, 1);
    obj.Fetch(FetchStyle::FetchNow);
    // Dirtying drops the value but leaves the running fetch alone, so its answer is still stored.
    // It notifies nobody: the listener's two calls come from SetCachedObject and from the
    // completion.
    obj.SetDirty(false);
    EXPECT_FALSE(obj.hasValue());
    EXPECT_TRUE(obj.isFetching());
    routine.Complete(true, V(2));
    EXPECT_EQ(obj.value()->id, 2);
    EXPECT_EQ(calls, 2);

    // Unbinding takes the same Callback object that was bound. Were it still registered, the event
    // raised by hand would bring the count to 3.
    obj.UnbindObject(listener);
    obj.RaiseObjectFetchedEvent();
    EXPECT_EQ(calls, 2);
    int atOnce = 0;
    obj.BindObject(Obj::Callback([&](const Value&) { ++atOnce; }), true);
    EXPECT_EQ(atOnce, 1);
    EXPECT_EQ(routine.calls, 1);  // held: nothing fetched
}

// Follows one completion through its receivers. Bound listeners run first, in the order they were
// bound, then the fetch callback, which calls back into the object while that completion is still
// being handed out.
TEST_F(CachedObjectTest, CallbacksMayFetchAgainAndListenersAreContained) {
    LogCapture log;
    ManualRoutine<Venue> routine;
    Obj obj(false, routine.Delegate());
    std::vector<std::string> trace;
    Obj::Callback second([&](const Value&) { trace.push_back("second"); });
    obj.BindObject(Obj::Callback([&](const Value&) {
                       trace.push_back("first");
                       obj.UnbindObject(second);  // counts from the next notification
                       // The exception ends up in the log and stops neither the second listener
                       // nor the fetch callback behind it.
                       throw std::runtime_error("bound listener broke");
                   }),
                   false);
    obj.BindObject(second, false);
    obj.Fetch(
        [&](const Value&) {
            EXPECT_FALSE(obj.Fetch(FetchStyle::FetchNow));  // still fetching
            // The new value is stored before callbacks run, so a Cached fetch made in here is
            // served on the spot even though the object still reports a fetch under way.
            EXPECT_TRUE(
                obj.Fetch([&](const Value& v) { trace.push_back("served " + v->name); }, FetchStyle::Cached));
            obj.Fetch([&](const Value&) { trace.push_back("next"); }, FetchStyle::FetchNow);
        },
        FetchStyle::Cached);
    routine.Complete(true, V(1));
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "served v1"}));
    EXPECT_TRUE(log.Contains("bound listener broke"));
    EXPECT_FALSE(obj.isFetching());
    EXPECT_EQ(routine.calls, 1);  // the FetchNow made inside waits for the next completion
    // This fetch has no callback of its own; its completion is what finally runs the one left
    // waiting above. The last trace entry is compared because the first listener is still bound
    // and adds its own entry before it.
    obj.Fetch(FetchStyle::FetchNow);
    routine.Complete(true, V(3));
    EXPECT_EQ(trace.back(), "next");
}

TEST_F(CachedObjectTest, CancelFetchCallbackAndARoutineThatCompletesAtOnce) {
    int calls = 0;
    // The routine calls done before it returns, so the whole fetch is over inside Fetch. The
    // result is still false, although the callback has run and the value is stored.
    Obj obj(false, [&](Obj::Completion done) { done(true, V(4)); });
    Obj::Callback cb([&](const Value&) { ++calls; });
    EXPECT_FALSE(obj.Fetch(cb, FetchStyle::FetchNow));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(obj.value()->id, 4);

    ManualRoutine<Venue> routine;
    Obj slow(false, routine.Delegate());
    // The same Callback already counted 1 on the first object. It is registered here and withdrawn
    // before the answer arrives, so the count must stay at 1.
    slow.Fetch(cb, FetchStyle::Cached);
    slow.CancelFetchCallback(cb);
    routine.Complete(true, V(5));
    EXPECT_EQ(calls, 1);

    // An exception out of the routine itself is turned into a failed fetch. The object must not
    // stay in the fetching state, because a FetchNow made in that state starts nothing new and
    // would wait for a completion that never comes.
    Obj throwing(false, [](Obj::Completion) { throw std::runtime_error("no routine"); });
    LogCapture log;
    throwing.Fetch(FetchStyle::Cached);
    EXPECT_TRUE(throwing.hasError());
    EXPECT_FALSE(throwing.isFetching());
}

TEST_F(CachedObjectTest, UntypedSetCachedObjectChecksTheType) {
    Obj obj(false, nullptr);
    ICloudCachedObject& untyped = obj;
    // Through the untyped interface the value travels in a std::any, whose cast needs the exact
    // type, here a shared_ptr to Venue. A shared_ptr to int throws before anything is stored.
    EXPECT_THROW(untyped.SetCachedObject(std::make_shared<int>(3), false), std::bad_any_cast);
    EXPECT_FALSE(obj.hasValue());
    untyped.SetCachedObject(V(7), false);
    EXPECT_EQ(std::any_cast<Value>(untyped.rawValue())->id, 7);
    EXPECT_EQ(untyped.valueTypeName(), "Venue");
    EXPECT_EQ(CloudCachedObject<test::VenueList>().valueTypeName(), "Venue[]");
    // Records held by pointer are named as the records, as log lines show them.
    EXPECT_EQ(CloudTypeName<std::vector<std::shared_ptr<StoreItem>>>::Short(), "StoreItem[]");
    EXPECT_EQ(CloudTypeName<std::shared_ptr<const StoreItem>>::Short(), "StoreItem");
}

// ---- versioned disk copies ----

class VersionedCopyTest : public test::CachedObjectFixture {
protected:
    // Declaration order matters here: versions is built on constants, and venues receives a
    // pointer to versions in the constructor. Members are destroyed in reverse, so venues goes
    // first, while the table it points to still exists.
    ManualRoutine<test::Constants> constantsRoutine;
    CloudCachedObject<test::Constants> constants{false, constantsRoutine.Delegate()};
    CloudCachedVersions versions{
        false, constants,
        std::function<std::int32_t(const test::Constants&, std::string_view)>(&test::ReadVersion)};
    ManualRoutine<test::VenueList> venueRoutine;
    CloudCachedObject<test::VenueList> venues{false, venueRoutine.Delegate()};

    VersionedCopyTest() { venues.EnableVersionCaching(&versions, VersionedCloudModel::Venues); }
    // Puts the table in place directly instead of completing constantsRoutine. The number ends up
    // in the file name: version 12 pairs with Cache_Venues_12.
    void PublishVersion(int v) {
        constants.SetCachedObject(std::make_shared<test::Constants>(test::Constants{{"VERSION_VENUES", v}}),
                                  false);
    }
    static std::shared_ptr<test::VenueList> List(int id) {
        return std::make_shared<test::VenueList>(test::VenueList{{id, "Cairo", 10}});
    }
};

TEST_F(VersionedCopyTest, CopyOfTheSameVersionAnswersWithoutTheBackend) {
    PublishVersion(12);
    WriteFile("Cache_Venues_12", R"([{"id":1,"name":"Cairo","cost":10}])");
    // Taken before the load, so the comparison at the end can show that a copy read from disk is
    // not written back.
    const auto before = std::filesystem::last_write_time(DataFile("Cache_Venues_12"));
    int bound = 0;
    venues.BindObject(CloudCachedObject<test::VenueList>::Callback([&](const auto&) { ++bound; }), false);
    EXPECT_TRUE(venues.Fetch(FetchStyle::Cached));
    EXPECT_EQ(venueRoutine.calls, 0);
    EXPECT_TRUE(venues.IsLoadedFromFileCache);
    EXPECT_EQ(venues.CurrentVersion, 12);
    EXPECT_EQ(bound, 2);  // the completion, then once more after it
    EXPECT_EQ(std::filesystem::last_write_time(DataFile("Cache_Venues_12")), before);
    ASSERT_TRUE(venues.value());
    EXPECT_EQ(venues.value()->front().name, "Cairo");
}

TEST_F(VersionedCopyTest, ARisingVersionRefetchesWritesTheNewCopyAndDeletesTheOld) {
    PublishVersion(12);
    venues.Fetch(FetchStyle::Cached);
    venueRoutine.Complete(true, List(1));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"Cache_Venues_12"}));
    EXPECT_EQ(ReadFile("Cache_Venues_12"), R"([{"id":1,"name":"Cairo","cost":10}])");
    EXPECT_FALSE(venues.CheckForUpdates());

    // Version 13 replaces 12 in the table and versions is fetched again before venues is asked.
    // CheckForUpdates then answers true with a backend fetch under way, which the next Complete
    // ends. Storing that answer writes copy 13 and removes copy 12.
    PublishVersion(13);
    versions.Fetch(FetchStyle::FetchNow);
    EXPECT_TRUE(venues.CheckForUpdates());
    venueRoutine.Complete(true, List(2));
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"Cache_Venues_13"}));
    EXPECT_EQ(venues.CurrentVersion, 13);
}

TEST_F(VersionedCopyTest, ABrokenCopyIsLoggedAndReplaced) {
    LogCapture log;
    PublishVersion(12);
    // The name matches the published version but the content does not parse. The load is logged,
    // CurrentVersion stays 0 and the fetch goes on to the backend, whose answer overwrites the
    // file under the same name.
    WriteFile("Cache_Venues_12", "{not json");
    venues.Fetch(FetchStyle::Cached);
    EXPECT_TRUE(log.Contains("Failed to load cached object from "));
    EXPECT_EQ(venues.CurrentVersion, 0);
    EXPECT_EQ(venueRoutine.calls, 1);
    venueRoutine.Complete(true, List(1));
    EXPECT_EQ(ReadFile("Cache_Venues_12"), R"([{"id":1,"name":"Cairo","cost":10}])");
}

TEST_F(VersionedCopyTest, FetchesWaitForTheTableAndAModelWithoutVersionSkipsTheDisk) {
    WriteFile("Cache_Venues_3", R"([{"id":9}])");
    venues.Fetch([](const auto&) {}, FetchStyle::Cached);
    venues.Fetch([](const auto&) {}, FetchStyle::Cached);
    EXPECT_EQ(constantsRoutine.calls, 1);  // the table is loading; both wait for it
    // Version 3 matches the file planted at the start, so the waiting fetches end from disk. Id 9
    // exists nowhere but in that file, which shows where the value came from.
    constantsRoutine.Complete(true,
                              std::make_shared<test::Constants>(test::Constants{{"VERSION_VENUES", 3}}));
    EXPECT_EQ(venueRoutine.calls, 0);
    EXPECT_EQ(venues.value()->front().id, 9);

    ManualRoutine<test::VenueList> gemRoutine;
    CloudCachedObject<test::VenueList> gems(false, gemRoutine.Delegate());
    gems.EnableVersionCaching(&versions, VersionedCloudModel::GemToCoinTable);
    // With the versions dirtied, a model that needed one would have to load the table again. The
    // gem table goes straight to its own routine, and its answer leaves no file behind.
    versions.SetDirty(false);
    gems.Fetch(FetchStyle::Cached);
    EXPECT_EQ(gemRoutine.calls, 1);
    EXPECT_EQ(constantsRoutine.calls, 1);  // no version wait for a model that has none
    gemRoutine.Complete(true, List(1));
    EXPECT_FALSE(gems.CheckForUpdates());
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"Cache_Venues_3"}));
}

TEST_F(VersionedCopyTest, AFailedTableStillEndsTheFetchFromTheBackend) {
    int calls = 0;
    // Adds 1 for a value and 100 for null. The total of 1 therefore proves a single call with a
    // value and rules out an extra null call at the moment the table failed.
    venues.Fetch([&](const auto& v) { calls += v ? 1 : 100; }, FetchStyle::Cached);
    constantsRoutine.Complete(false, nullptr);
    EXPECT_EQ(venueRoutine.calls, 1);
    venueRoutine.Complete(true, List(1));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(CacheFiles().empty());
}

// ---- proxies ----

struct Shown {
    virtual ~Shown() = default;
    int shownId = 0;
};
struct Held : Shown {};

class ProxyTest : public test::CachedObjectFixture {
protected:
    ManualRoutine<Held> routine;
    CloudCachedObject<Held> original{false, routine.Delegate()};
    // Converts by upcast, so the result shares ownership with the held value: the proxy hands out
    // the same object, not a copy.
    static std::shared_ptr<Shown> AsShown(const std::shared_ptr<Held>& h) { return h; }
    static std::shared_ptr<Held> Make(int id) {
        auto h = std::make_shared<Held>();
        h->shownId = id;
        return h;
    }
};

TEST_F(ProxyTest, ForwardsAndConverts) {
    auto proxy = original.CreateProxyObject<Shown>(&ProxyTest::AsShown);
    EXPECT_EQ(proxy->value(), nullptr);
    original.SetCachedObject(Make(1), false);
    EXPECT_EQ(proxy->value()->shownId, 1);
    EXPECT_EQ(std::any_cast<std::shared_ptr<Held>>(proxy->rawValue())->shownId, 1);
    EXPECT_EQ(proxy->valueType(), typeid(Held));
    // The proxy shows Shown, but setting through it still requires the original's type, a
    // shared_ptr to Held.
    EXPECT_THROW(proxy->SetCachedObject(std::make_shared<Shown>(), false), std::bad_any_cast);
}

TEST_F(ProxyTest, CallbacksAndListenersOfTwoProxies) {
    auto a = original.CreateProxyObject<Shown>(&ProxyTest::AsShown);
    auto b = original.CreateProxyObject<Shown>(&ProxyTest::AsShown);
    std::vector<std::string> trace;
    a->BindObject(
        [&](const std::shared_ptr<Shown>& v) { trace.push_back("bound a " + std::to_string(v->shownId)); },
        false);
    b->BindObject(
        [&](const std::shared_ptr<Shown>& v) { trace.push_back("bound b " + std::to_string(v->shownId)); },
        false);
    ITypedCloudCachedObject<Shown>::Callback a1([&](const auto&) { trace.push_back("a1"); });
    a->Fetch(a1, FetchStyle::FetchNow);
    a->Fetch([&](const auto&) { trace.push_back("a2"); }, FetchStyle::FetchNow);
    b->Fetch([&](const auto&) { trace.push_back("b1"); }, FetchStyle::FetchNow);
    // The cancelled a1 is missing from the trace. The bound listeners of both proxies come before
    // the fetch callbacks, and those follow proxy by proxy, a2 before b1.
    a->CancelFetchCallback(a1);
    routine.Complete(true, Make(2));
    EXPECT_EQ(trace, (std::vector<std::string>{"bound a 2", "bound b 2", "a2", "b1"}));

    // An unexpired value: the new callback and those still waiting on the proxy hear it together.
    trace.clear();
    a->fetchCallbackEvent.Add([&](const auto&) { trace.push_back("waiting"); });
    EXPECT_TRUE(a->Fetch([&](const auto& v) { trace.push_back("now " + std::to_string(v->shownId)); },
                         FetchStyle::Cached));
    EXPECT_EQ(trace, (std::vector<std::string>{"waiting", "now 2"}));
}

TEST_F(ProxyTest, AProxyThatIsGoneIsNeverCalled) {
    int calls = 0;
    {
        // The proxy dies at the end of this block with a listener bound and a callback waiting.
        // The fetch it started belongs to the original and still completes, so both must have been
        // detached by then.
        auto proxy = original.CreateProxyObject<Shown>(&ProxyTest::AsShown);
        proxy->BindObject([&](const auto&) { ++calls; }, false);
        proxy->Fetch([&](const auto&) { ++calls; }, FetchStyle::FetchNow);
    }
    routine.Complete(true, Make(1));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace oudiro
