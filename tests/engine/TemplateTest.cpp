/*
 * Checks that object trees built from JSON templates, or copied from live objects, keep their
 * names, fields, references and placement, and that the caches and serializable types built around
 * them behave. Several tests open a Fixture, which holds a headless session reading from the test
 * data folder, then load or build objects and read them back. Expected warnings are caught by
 * running a step inside Warnings(). Type registration lasts for the whole process, while a
 * Fixture's scene lasts one test. TemplateCache is reached through static calls, so its test
 * clears it before and after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace oudiro {
namespace {

// Four fields are registered and so travel into copies. `awakes` is left out, so a copy counts its
// own wake-ups from zero, which the copy test relies on.
struct Widget : Component {
    int value = 0;
    std::vector<int> numbers;
    WeakRef<EngineObject> target;
    WeakRef<Image> image;
    int awakes = 0;
    void Awake() override { ++awakes; }
};
// Two sibling subclasses under one base let the cache test ask for Panel and see which subclass
// answers.
struct Panel : Component {};
struct RoundPanel : Panel {};
struct SquarePanel : Panel {};
class IShape {
public:
    virtual ~IShape() = default;
};

void RegisterTestTypes() {
    // A function-local static runs its initializer on the first call only, so several tests can
    // call this without registering a type twice.
    static const bool done = [] {
        auto& r = TypeRegistry::Instance();
        r.Register<Widget, Component>("Tests.Widget", "tests")
            .Field("value", &Widget::value)
            .Field("numbers", &Widget::numbers)
            .Field("target", &Widget::target)
            .Field("image", &Widget::image);
        r.Register<Panel, Component>("Tests.Panel", "tests");
        r.Register<RoundPanel, Panel>("Tests.RoundPanel", "tests");
        r.Register<SquarePanel, Panel>("Tests.SquarePanel", "tests");
        r.RegisterNonClass<IShape>("Tests.IShape", "tests");
        return true;
    }();
    (void)done;
}

struct Fixture {
    HeadlessSession session;
    // Initialized from `session`, so it must stay declared after it.
    Scene& scene = session.engine.GetScene();
    Fixture() {
        RegisterTestTypes();
        session.engine.Resources().SetFolder(OUDIRO_TEST_DIR "/data");
    }
};

// Runs f and returns the texts of the warnings logged meanwhile, in order, dropping other levels.
// The handler writes to `out` by reference, so the subscription is declared after it and is
// destroyed first.
std::vector<std::string> Warnings(const std::function<void()>& f) {
    std::vector<std::string> out;
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Warning) out.push_back(m);
        });
    f();
    return out;
}

TEST(TemplateTest, TheSampleSceneReads) {
    HeadlessSession session;
    session.engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
    session.Platform().SetScreen(ScreenMetrics::Of(540, 960));
    EngineObject* scene = session.engine.Templates().Instantiate("ui/samples/SmallScene.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "SmallScene(Clone)");
    EXPECT_NEAR(scene->GetComponent<Canvas>()->ScaleFactor(), 0.5f, 1e-6);
    const auto* arabic = scene->FindChild("ArabicLabel")->GetComponent<Text>();
    EXPECT_TRUE(arabic->isRightToLeftText);
    EXPECT_EQ(arabic->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(scene->FindChild("EnglishLabel")->GetComponent<Text>()->Runs().size(), 2u);
    EXPECT_NEAR(scene->FindChild("Popup")->GetComponent<CanvasGroup>()->alpha, 0.5f, 1e-6);
    // Placement in screen pixels at half scale: the button is 200 x 60 around (270, 380).
    const Rect button = scene->FindChild("PlayButton")->Transform().WorldRect();
    // The rect's origin is its corner, not its middle: 270 - 200 / 2 = 170 and 380 - 60 / 2 = 350.
    EXPECT_NEAR(button.x, 170, 1e-3);
    EXPECT_NEAR(button.y, 350, 1e-3);
    EXPECT_NEAR(button.width, 200, 1e-3);
    EXPECT_EQ(scene->FindChild("PlayButton/Label")->GetComponent<Text>()->GetText(), "OK");
    EXPECT_NE(scene->FindChild("PlayButton")->GetComponent<Button>(), nullptr);
}

TEST(TemplateTest, TemplatesNestAndReferToTheirOwnParts) {
    Fixture f;
    // The self-including template costs two warnings but does not stop the outer one: Load still
    // returns List.
    std::vector<std::string> warnings =
        Warnings([&] { EXPECT_NE(f.session.engine.Templates().Load("ui/List.json"), nullptr); });
    // The loop is also reported against the object that names it.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Template refers to itself: ui/Loop.json",
                  "Template ui/Loop.json: Loop/[ui/Loop.json]: template: no template ui/Loop.json"}));
    EngineObject* list = f.session.engine.Templates().Instantiate("ui/List.json");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->ActiveSelf());  // authored inactive
    EXPECT_EQ(list->Name(), "List(Clone)");
    EngineObject* rows = list->FindChild("Rows");
    ASSERT_EQ(rows->ChildCount(), 2u);
    EXPECT_EQ(rows->GetChild(0)->Name(), "First");
    EXPECT_FALSE(rows->GetChild(1)->ActiveSelf());
    EXPECT_EQ(rows->GetChild(0)->FindChild("Caption")->GetComponent<Text>()->GetText(), "cell");
    EXPECT_EQ(rows->GetChild(0)->Transform().sizeDelta, (Vector2{100, 40}));
    auto* scroll = list->GetComponent<ScrollRect>();
    // References authored inside the template point into this copy: at its own Rows and, for the
    // viewport, at the copy's root.
    EXPECT_EQ(scroll->content.Get(), rows);
    EXPECT_EQ(scroll->viewport.Get(), list);
    auto* layout = list->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(layout->padding.bottom, 4);
    EXPECT_EQ(layout->spacing, 4);
    // Templates themselves stay out of the scene.
    EXPECT_EQ(f.scene.FindObjectsOfType<ScrollRect>(true), std::vector<ScrollRect*>{scroll});
    // A path that climbs out of the resource folder gets the same answer as an absent file: a null
    // pointer, not an exception.
    EXPECT_EQ(f.session.engine.Templates().Load("../outside.json"), nullptr);
    EXPECT_EQ(f.session.engine.Templates().Load("ui/Missing.json"), nullptr);
}

TEST(TemplateTest, CopiesKeepFieldsAndRemapInnerReferences) {
    Fixture f;
    EngineObject& outside = f.scene.CreateObject("Outside");
    // The last argument makes the row inactive, so nothing on it wakes while the fields are
    // filled, and its copies start inactive too.
    EngineObject& root = f.scene.CreateObject("Row", nullptr, false);
    root.Transform().anchoredPosition = {5, 6};
    EngineObject& icon = f.scene.CreateObject("Icon", &root);
    auto& image = icon.AddComponent<Image>();
    image.color = {0.5f, 0.25f, 1, 1};
    auto& w = root.AddComponent<Widget>();
    w.value = 7;
    w.numbers = {1, 2, 3};
    w.target = MakeWeak(&outside);
    w.image = MakeWeak(&image);
    auto& inner = icon.AddComponent<Widget>();
    inner.target = MakeWeak(&root);

    EngineObject& parent = f.scene.CreateObject("Parent");
    parent.Transform().anchoredPosition = {100, 100};
    // Copying through a component copies its whole object with the children and returns the
    // matching component of the copy.
    Widget& copy = Instantiate(w, &parent);
    EngineObject& c = copy.Object();
    EXPECT_EQ(c.Name(), "Row(Clone)");
    EXPECT_EQ(c.FindChild("Icon")->Name(), "Icon");  // only the root is renamed
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_EQ(copy.awakes, 0);  // a copy of an inactive object sleeps
    EXPECT_EQ(copy.value, 7);
    EXPECT_EQ(copy.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy.target.Get(), &outside);                                   // outside: the same object
    EXPECT_EQ(copy.image.Get(), c.FindChild("Icon")->GetComponent<Image>());  // inside: the copy's
    EXPECT_EQ(copy.image->color, image.color);
    EXPECT_EQ(c.FindChild("Icon")->GetComponent<Widget>()->target.Get(), &c);
    EXPECT_EQ(c.Parent(), &parent);
    EXPECT_EQ(c.Transform().anchoredPosition, (Vector2{5, 6}));  // local placement kept

    // With the flag set the copy stays where the original is. The row lies at (5, 6) without a
    // parent, so under a parent at (100, 100) its offset becomes 5 - 100 = -95 and 6 - 100 = -94.
    EngineObject& world = Instantiate(root, &parent, true);
    EXPECT_EQ(world.Transform().anchoredPosition, (Vector2{-95, -94}));  // world placement kept
    c.SetActive(true);
    EXPECT_EQ(copy.awakes, 1);
    // The source is active by now, so its copy wakes during Instantiate. Had `awakes` been copied
    // as well, the count would be 2.
    Widget& second = Instantiate(copy);
    EXPECT_EQ(second.Object().Name(), "Row(Clone)(Clone)");
    EXPECT_EQ(second.awakes, 1);
}

TEST(TemplateTest, TypeReferences) {
    RegisterTestTypes();
    auto& reg = TypeRegistry::Instance();
    const TypeReference a(reg.Of<RoundPanel>()), b(reg.Of<RoundPanel>());
    EXPECT_EQ(a.FullyQualifiedTypeName(), "Tests.RoundPanel, tests");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TypeReference>()(a), std::hash<TypeReference>()(b));
    EXPECT_EQ(a.ToString(), "Tests.RoundPanel");
    EXPECT_EQ(TypeReference().ToString(), "(None)");
    // The exact message is compared, which EXPECT_THROW cannot do; reaching ADD_FAILURE means the
    // constructor accepted the type.
    try {
        TypeReference bad(reg.Of<IShape>());
        ADD_FAILURE() << "an interface made a reference";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'Tests.IShape' is not a class type.");
    }
    // The stored text names an unregistered type. The loop shows that the warning is repeated on a
    // second load, not held back after the first.
    TypeReference gone = TypeReference::FromStored("Tests.Gone, tests");
    for (int i = 0; i < 2; ++i) {
        const auto w = Warnings([&] { gone.OnAfterLoad(); });
        EXPECT_EQ(
            w, std::vector<std::string>{"'Tests.Gone, tests' was referenced but class type was not found."});
    }
    // An unresolved reference has no type but keeps its stored text, so the name is not lost.
    // Deserialize, further down, drops a name it cannot resolve and leaves an empty reference.
    EXPECT_EQ(gone.Type(), nullptr);
    EXPECT_EQ(gone.ToString(), "*Tests.Gone");
    EXPECT_EQ(gone.FullyQualifiedTypeName(), "Tests.Gone, tests");
    EXPECT_EQ(TypeReference::Deserialize("Tests.Gone, tests").FullyQualifiedTypeName(), "");
    EXPECT_EQ(TypeReference::Deserialize("Tests.Panel, tests").Type(), reg.Of<Panel>());
}

TEST(TemplateTest, SerializedDictionary) {
    // The container keeps a lookup beside stored arrays of keys and values; the steps below show
    // which calls change both and which just one.
    SerializedDictionary<std::string, int> d;
    EXPECT_TRUE(d.Keys().empty());
    d.Add("k", 1);
    EXPECT_EQ(d.Keys(), std::vector<std::string>{"k"});
    d.Set("m", 2);
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"k", "m"}));
    EXPECT_THROW(d.Add("k", 5), std::invalid_argument);
    EXPECT_EQ(d["k"], 1);
    // Unlike std::map, reading an absent key throws instead of inserting a default value.
    EXPECT_THROW(d["z"], std::out_of_range);
    d.SetAtPosition(0, 9);
    EXPECT_EQ(d.Values()[0], 9);  // the array only
    EXPECT_EQ(d["k"], 1);
    // The new key receives the looked-up 1, not the 9 written to the array above, and the old key
    // stays readable beside it.
    d.OverrideKey("k", "n");
    EXPECT_EQ(d["n"], 1);
    EXPECT_EQ(d["k"], 1);
    d.OverrideKeyAndValue("k", "p", 4);
    EXPECT_EQ(d["k"], 1);
    EXPECT_EQ(d["p"], 4);

    SerializedDictionary<std::string, int> loaded;
    // With a key stored twice the later value wins: A is first 1, then 3, so three stored pairs
    // give two entries.
    loaded.SetStoredArrays({"A", "B", "A"}, {1, 2, 3});
    loaded.OnAfterLoad();
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_EQ(loaded["A"], 3);
    EXPECT_EQ(loaded["B"], 2);
    EXPECT_EQ(loaded.Keys().size(), 3u);  // the loaded arrays until the first change
    // A change brings the arrays back in line with the lookup, so the duplicate A goes along with
    // B and one key is left.
    loaded.Remove("B");
    EXPECT_EQ(loaded.Keys(), std::vector<std::string>{"A"});
    SerializedDictionary<std::string, int> shortValues;
    shortValues.SetStoredArrays({"A", "B"}, {1});
    // Pairs are loaded in order: A gets 1 before B finds no value and throws, so one entry remains
    // after the exception.
    EXPECT_THROW(shortValues.OnAfterLoad(), std::out_of_range);
    EXPECT_EQ(shortValues.Count(), 1u);
}

TEST(TemplateTest, AssetCacheLookups) {
    Fixture f;
    EXPECT_EQ(AssetCache::Global(), nullptr);
    AssetCache::InitializeIfNull();
    AssetCache* cache = AssetCache::Global();
    ASSERT_NE(cache, nullptr);
    AssetCache::InitializeIfNull();
    EXPECT_EQ(AssetCache::Global(), cache);
    EngineObject& holder = f.scene.CreateObject("holder", nullptr, false);
    auto& round = holder.AddComponent<RoundPanel>();
    auto& square = holder.AddComponent<SquarePanel>();
    auto& square2 = holder.AddComponent<SquarePanel>();

    cache->AddAsset(round);
    cache->AddAsset(square);
    EXPECT_EQ(cache->GetAsset<Panel>(), &square);  // no exact entry: the later subclass wins
    EXPECT_FALSE(cache->ContainsAsset<Panel>());
    EXPECT_TRUE(cache->ContainsAsset<SquarePanel>());
    cache->AddAsset(square2);  // same type: replaces
    EXPECT_EQ(cache->GetAsset<SquarePanel>(), &square2);
    EXPECT_EQ(cache->Assets().Count(), 2u);
    EXPECT_EQ(cache->GetAsset<Widget>(true), nullptr);
    try {
        cache->GetAsset<Widget>();
        ADD_FAILURE() << "a missing type was found";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not find asset of type 'Widget' in AssetCache.");
    }
    // The flag covers an absent asset, as with Widget above, but not a wrong kind of type: an
    // interface throws even with it.
    EXPECT_THROW(cache->GetAsset<IShape>(true), std::invalid_argument);
    auto& panel = holder.AddComponent<Panel>();
    cache->AddAsset(panel);
    EXPECT_EQ(cache->GetAsset<Panel>(), &panel);
    const TypeInfo* panelType = TypeRegistry::Instance().Of<Panel>();
    // Allowing subclasses here returns round although an exact Panel is stored, whereas GetAsset
    // prefers the exact entry.
    EXPECT_EQ(cache->Assets().FindAssetOfType(panelType, true)->Template(), &round);  // first subclass key
    EXPECT_EQ(cache->Assets().FindAssetOfType(panelType, false)->Template(), &panel);

    RoundPanel& copy = cache->InstantiateComponent<RoundPanel>(nullptr);
    EXPECT_EQ(copy.Object().Name(), "holder(Clone)");
    EXPECT_NE(&copy, &round);

    // Stored and read back through a template: the same lookups.
    EngineObject& authored = f.scene.CreateObject("Caches", nullptr, false);
    authored.AddComponent<AssetCache>().assets = cache->Assets();
    EngineObject& reread = Instantiate(authored);
    auto* again = reread.GetComponent<AssetCache>();
    EXPECT_EQ(again->Assets().Count(), 3u);
    // The panel lies outside the copied object, so the copy's entry still refers to this same
    // panel and not to a clone.
    EXPECT_EQ(again->GetAsset<Panel>(), &panel);
}

TEST(TemplateTest, TemplateCacheCopiesTheFirstOfAType) {
    Fixture f;
    TemplateCache::ClearAll();
    EngineObject& a = f.scene.CreateObject("A", nullptr, false);
    EngineObject& b = f.scene.CreateObject("B", nullptr, false);
    // Created inactive so that the list can be filled before the component wakes; activating it is
    // what puts both templates into the cache.
    EngineObject& pre = f.scene.CreateObject("Pre", nullptr, false);
    auto& p = pre.AddComponent<PreCacheTemplates>();
    p.components = {MakeWeak<Component>(&a.AddComponent<Panel>()),
                    MakeWeak<Component>(&b.AddComponent<Panel>())};
    pre.SetActive(true);
    EXPECT_EQ(TemplateCache::Count(), 2u);
    EXPECT_EQ(TemplateCache::Instantiate<Panel>().Object().Name(), "A(Clone)");
    EXPECT_EQ(Warnings([] { EXPECT_EQ(TemplateCache::Get<RoundPanel>(), nullptr); }),
              std::vector<std::string>{"Object of type Tests.RoundPanel was not previously cached."});
    // For a type not cached, Get answers with null and a warning, while Instantiate, whose result
    // is used directly as a component, throws.
    EXPECT_THROW(TemplateCache::Instantiate<RoundPanel>(), std::runtime_error);
    TemplateCache::ClearAll();
}

}  // namespace
}  // namespace oudiro
