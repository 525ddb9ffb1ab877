#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/FloatExtensions.h"
#include "runtime/IterableDictionary.h"
#include "runtime/ListExtensions.h"
#include "runtime/OrderedMap.h"
#include "runtime/OrderedMapJson.h"
#include "runtime/RoundRobinList.h"
#include "runtime/SerializableListBase.h"

namespace oudiro {
namespace {

using Strings = std::vector<std::string>;

TEST(OrderedMapTest, KeepsInsertionOrderThroughEraseAndReplace) {
    OrderedMap<std::string, int> m;
    EXPECT_TRUE(m.insert("c", 3));
    EXPECT_TRUE(m.insert("a", 1));
    EXPECT_FALSE(m.insert("c", 30));
    m["b"] = 2;
    m.insert_or_assign("a", 10);
    EXPECT_EQ(m.Keys(), (Strings{"c", "a", "b"}));
    EXPECT_EQ(m.at("a"), 10);
    EXPECT_TRUE(m.erase("c"));
    EXPECT_FALSE(m.erase("c"));
    EXPECT_EQ(m.Keys(), (Strings{"a", "b"}));
    EXPECT_EQ(*m.IndexOf("b"), 1u);  // indexes follow the erase
    EXPECT_EQ(m.find("b")->second, 2);
    EXPECT_THROW(m.at("zz"), std::out_of_range);
    EXPECT_THROW(m.ValueAt(2), std::out_of_range);
    EXPECT_THROW(m.Add("a", 0), std::invalid_argument);

    nlohmann::json j = m;
    EXPECT_EQ(j.dump(), R"([["a",10],["b",2]])");
    auto back = j.get<OrderedMap<std::string, int>>();
    EXPECT_EQ(back, m);
    EXPECT_THROW((nlohmann::json::parse(R"([["a",1],["a",2]])").get<OrderedMap<std::string, int>>()),
                 std::invalid_argument);
}

// Small maps are scanned and large ones hashed: lookups, positions and order must agree with a
// plain list of pairs while the map grows past the switch and shrinks back under it. A map that
// keeps a few entries inside itself also crosses its move to the heap on the way.
template <class Map>
void CheckLookupsAtEverySize() {
    Map m;
    std::vector<std::pair<int, int>> model;
    auto check = [&] {
        ASSERT_EQ(m.size(), model.size());
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(m.KeyAt(i), model[i].first);
            EXPECT_EQ(*m.IndexOf(model[i].first), i);
            EXPECT_EQ(m.at(model[i].first), model[i].second);
        }
        EXPECT_FALSE(m.contains(-1));
        EXPECT_EQ(m.find(-1), m.end());
    };
    for (int i = 0; i < 40; ++i) {
        const int key = (i * 17) % 41;  // not in ascending order
        m[key] = i;
        model.emplace_back(key, i);
        check();
    }
    Map copy = m;
    while (!model.empty()) {
        const size_t at = model.size() / 3;
        EXPECT_TRUE(m.erase(model[at].first));
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        check();
    }
    m.insert(7, 70);
    model.emplace_back(7, 70);
    check();
    EXPECT_EQ(copy.size(), 40u);
    EXPECT_EQ(copy.at((39 * 17) % 41), 39);

    // Assigned across the switch either way, a map answers as its source does and grows on.
    Map small{{1, 10}, {2, 20}};
    Map large = copy;
    large = small;
    EXPECT_EQ(large, small);
    EXPECT_FALSE(large.contains(0));  // a key of the hashed map it was
    EXPECT_EQ(large.at(2), 20);
    for (int k = 3; k < 30; ++k) large[k] = k;
    EXPECT_EQ(*large.IndexOf(29), 28u);
    EXPECT_EQ(*large.IndexOf(1), 0u);
    small = copy;
    EXPECT_EQ(small, copy);
    EXPECT_EQ(*small.IndexOf((39 * 17) % 41), 39u);
    EXPECT_FALSE(small.contains(-1));

    // Moved whole, from inside a map or from the heap, into a map of either kind.
    Map few{{5, 50}, {6, 60}};
    Map movedFew = std::move(few);
    EXPECT_EQ(movedFew, (Map{{5, 50}, {6, 60}}));
    Map movedMany = std::move(small);
    EXPECT_EQ(movedMany, copy);
    movedMany = std::move(movedFew);
    EXPECT_EQ(movedMany, (Map{{5, 50}, {6, 60}}));
    movedFew = Map(copy);
    EXPECT_EQ(movedFew, copy);
    EXPECT_EQ(*movedFew.IndexOf((39 * 17) % 41), 39u);
}

TEST(OrderedMapTest, LookupsFollowTheOrderAtEverySize) {
    CheckLookupsAtEverySize<OrderedMap<int, int>>();
    CheckLookupsAtEverySize<OrderedMap<int, int, std::hash<int>, std::equal_to<int>, 4>>();
}

TEST(IterableDictionaryTest, OrderAndPositions) {
    // Loaded from its stored entries in this order.
    auto d = nlohmann::json::parse(R"([["A",1],["B",2],["C",3]])").get<OrderedMap<std::string, int>>();
    IterableDictionary<std::string, int> dict;
    for (const auto& [k, v] : d) dict.Add(k, v);
    EXPECT_EQ(dict.GetFirst(), 1);
    EXPECT_EQ(dict.ValueAt(2), 3);
    dict.ValueAt(1) = 20;
    EXPECT_EQ(dict.at("B"), 20);

    EXPECT_TRUE(dict.Remove("A"));
    dict.Add("D", 4);
    EXPECT_EQ(dict.NewKeys(), (Strings{"B", "C", "D"}));
    EXPECT_THROW(dict.Add("C", 9), std::invalid_argument);
    EXPECT_EQ(dict.NewKeys(), (Strings{"B", "C", "D"}));
    int v = 0;
    EXPECT_TRUE(dict.TryGetValue("C", v));
    EXPECT_EQ(v, 3);
    dict.Clear();
    EXPECT_THROW(dict.GetFirst(), std::out_of_range);
    EXPECT_THROW(dict.ValueAt(0), std::out_of_range);
}

TEST(RoundRobinListTest, HandsOutInTurnAndAdjustsOnRemove) {
    RoundRobinList<std::string> list;
    EXPECT_THROW(list.GetNext(), std::out_of_range);
    for (const char* s : {"A", "B", "C"}) list.Add(s);
    EXPECT_EQ(list.GetNext(), "A");
    EXPECT_EQ(list.GetNext(), "B");
    EXPECT_EQ(list.GetNext(), "C");
    EXPECT_EQ(list.GetNext(), "A");

    RoundRobinList<std::string> afterB;
    for (const char* s : {"A", "B", "C"}) afterB.Add(s);
    afterB.GetNext();
    afterB.GetNext();
    afterB.Remove("B");  // the one handed out last: the next is the one that followed it
    EXPECT_EQ(afterB.GetNext(), "C");

    RoundRobinList<std::string> removeA;
    for (const char* s : {"A", "B", "C"}) removeA.Add(s);
    removeA.GetNext();
    removeA.GetNext();
    removeA.Remove("A");
    removeA.Remove("Z");  // absent: nothing happens
    EXPECT_EQ(removeA.lastItem, 1);
    EXPECT_EQ(removeA.GetNext(), "B");

    auto all = list.GetAll();
    all[0] = "changed";
    EXPECT_EQ(list.GetAll()[0], "A");
}

TEST(SerializableListBaseTest, ForwardsToItsList) {
    SerializableListBase<int> l;
    l.Add(4);
    l.Add(5);
    l.Add(4);
    l.Remove(9);
    l.Remove(4);
    EXPECT_EQ(l.list, (std::vector<int>{5, 4}));
    EXPECT_TRUE(l.Contains(4));
    EXPECT_EQ(l.Count(), 2);
    l[0] = 7;
    EXPECT_EQ(l[0], 7);
    EXPECT_THROW(l[2], std::out_of_range);
    EXPECT_EQ(nlohmann::json(l).dump(), "[7,4]");
}

TEST(ListExtensionsTest, AddSortedSwapAndRemoveExcess) {
    struct Item {
        int key;
        char tag;
        bool operator<(const Item& o) const { return key < o.key; }
    };
    std::vector<Item> items{{1, 'a'}, {5, 'b'}, {9, 'c'}};
    ListExtensions::AddSorted(items, Item{5, 'n'});
    std::string tags;
    for (const auto& i : items) tags += i.tag;
    EXPECT_EQ(tags, "anbc");  // next to the existing 5, before it

    std::vector<int> two{1, 3};
    ListExtensions::AddSorted(two, 3);
    ListExtensions::AddSorted(two, 0);
    ListExtensions::AddSorted(two, 2);
    EXPECT_EQ(two, (std::vector<int>{0, 1, 2, 3, 3}));

    Strings s{"a", "b", "c", "d"};
    ListExtensions::Swap(s, 0, 3);
    EXPECT_EQ(s, (Strings{"d", "b", "c", "a"}));
    EXPECT_THROW(ListExtensions::Swap(s, 0, 4), std::out_of_range);
    ListExtensions::RemoveExcessFromStart(s, 2);
    EXPECT_EQ(s, (Strings{"c", "a"}));
    ListExtensions::RemoveExcessFromStart(s, 5);
    EXPECT_EQ(s.size(), 2u);
}

TEST(FloatExtensionsTest, RemapInSinglePrecisionTruncatedTowardZero) {
    struct Case {
        float value;
        int expected;
    };
    // Onto -100..100 from -300..300; the last three differ from a double-precision computation.
    for (const Case& c :
         {Case{119, 39}, Case{0, 0}, Case{600, 200}, Case{-138, -45}, Case{15, 4}, Case{-135, -45}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatExtensions::Remap(c.value, -300, 300, -100, 100), c.expected);
    }
    EXPECT_EQ(FloatExtensions::Remap(1e30f, 0, 1, 0, 1), INT32_MIN);
}

}  // namespace
}  // namespace oudiro
