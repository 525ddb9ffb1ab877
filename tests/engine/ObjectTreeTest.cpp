/*
 * Pins down the order in which component hooks run, and how the object tree behaves when objects
 * are destroyed, moved, searched or deactivated. The lifecycle cases act on a fresh scene while
 * their components append to one shared log, which is then compared as a whole, so an extra,
 * absent or misplaced hook fails the case. Cases also push plain words such as "tick" to show
 * which hooks run inside a call and which wait for the frame. The remaining tests query the tree
 * directly, before and after a Tick where the timing matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/assets/TemplateIO.h"

namespace oudiro {
namespace {

using Log = std::vector<std::string>;

// Writes every lifecycle hook into a shared log as "tag:Hook".
struct Hooks : Component {
    // Keeps a bare pointer to the log, so the log has to outlive the component, including the
    // hooks run while the session is torn down.
    Hooks(Log* log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void Update() override { log->push_back(tag + ":Update"); }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
    Log* log;
    std::string tag;
};

// Gives another object a component when it starts.
struct AddsOnStart : Component {
    AddsOnStart(Log* log, EngineObject* target) : log(log), target(target) {}
    // The target is active, so the new component's Awake and OnEnable run inside this call, in the
    // middle of the frame's Start pass.
    void Start() override { target->AddComponent<Hooks>(log, "late"); }
    Log* log;
    EngineObject* target;
};

// One scenario and the complete log it must leave. Hooks that run when the session ends are not
// listed, because the comparison happens while the session is still alive.
struct LifecycleCase {
    const char* name;
    std::function<void(Scene&, Engine&, Log&)> run;
    Log expected;
};

TEST(ObjectTreeTest, LifecycleOrder) {
    const std::vector<LifecycleCase> cases = {
        {"active object: awake and enable at once, start before the first update",
         [](Scene& s, Engine& e, Log& log) {
             // Awake and OnEnable run inside AddComponent, hence before "tick" is logged. The two
             // frames then give one Start and two Updates.
             s.CreateObject("a").AddComponent<Hooks>(&log, "a");
             log.push_back("tick");
             e.StepFrames(2);
         },
         {"a:Awake", "a:OnEnable", "tick", "a:Start", "a:Update", "a:Update"}},
        {"created inactive: nothing until the first activation",
         [](Scene& s, Engine& e, Log& log) {
             // The last argument creates the object inactive. The Tick before "activate" must log
             // nothing, since even Awake is held back until the object first becomes active.
             EngineObject& o = s.CreateObject("a", nullptr, false);
             o.AddComponent<Hooks>(&log, "a");
             e.Tick();
             log.push_back("activate");
             o.SetActive(true);
             e.Tick();
         },
         {"activate", "a:Awake", "a:OnEnable", "a:Start", "a:Update"}},
        {"a child under an inactive parent wakes with the parent, parent first",
         [](Scene& s, Engine&, Log& log) {
             EngineObject& p = s.CreateObject("p", nullptr, false);
             EngineObject& c = s.CreateObject("c", &p);
             c.AddComponent<Hooks>(&log, "c");
             // The parent's component is added after the child's on purpose: the expected order
             // follows the tree, not the order of adding. An object's Awake and OnEnable both run
             // before its children are reached.
             p.AddComponent<Hooks>(&log, "p");
             p.SetActive(true);
         },
         {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}},
        {"deactivate and reactivate: disable, enable, no second awake or start",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& o = s.CreateObject("a");
             o.AddComponent<Hooks>(&log, "a");
             e.Tick();
             // OnDisable and the later OnEnable come from the SetActive calls themselves. The Tick
             // between them adds nothing to the log.
             o.SetActive(false);
             e.Tick();
             o.SetActive(true);
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnEnable", "a:Update"}},
        {"disabled component: no update, enable hooks on switch",
         [](Scene& s, Engine& e, Log& log) {
             auto& h = s.CreateObject("a").AddComponent<Hooks>(&log, "a");
             // Switched off before its first frame, the component has not started yet. Its Start
             // stays pending through the first Tick and runs in the second, ahead of its first
             // Update.
             h.SetEnabled(false);
             e.Tick();
             h.SetEnabled(true);
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update"}},
        {"left disabled or inactive for frames: each starts in the frame after it is switched on",
         [](Scene& s, Engine& e, Log& log) {
             auto& h = s.CreateObject("a").AddComponent<Hooks>(&log, "a");
             h.SetEnabled(false);
             EngineObject& parent = s.CreateObject("p", nullptr, false);
             s.CreateObject("c", &parent).AddComponent<Hooks>(&log, "c");
             // Several idle frames pass so that a waiting component cannot be forgotten after
             // being skipped more than once.
             e.StepFrames(3);
             log.push_back("enable");
             h.SetEnabled(true);
             e.StepFrames(2);
             log.push_back("activate");
             // In the following frame c:Start comes before a:Update, because the starts of the
             // frame are done before its updates begin.
             parent.SetActive(true);
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "a:OnDisable", "enable", "a:OnEnable", "a:Start", "a:Update", "a:Update",
          "activate", "c:Awake", "c:OnEnable", "c:Start", "a:Update", "c:Update"}},
        {"destroy: still updated by nobody, disabled then destroyed at the end of the frame, children too",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& p = s.CreateObject("p");
             p.AddComponent<Hooks>(&log, "p");
             s.CreateObject("c", &p).AddComponent<Hooks>(&log, "c");
             e.Tick();
             log.push_back("destroy");
             // Destroy only marks the tree, so "asked" is logged before any hook. The next Tick
             // skips the updates of parent and child, then disables both before it destroys either
             // one.
             p.Destroy();
             log.push_back("asked");
             e.Tick();
         },
         {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "p:Start", "c:Start", "p:Update", "c:Update",
          "destroy", "asked", "p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}},
        {"destroying a never-activated object runs no hook",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& o = s.CreateObject("a", nullptr, false);
             o.AddComponent<Hooks>(&log, "a");
             // OnDisable and OnDestroy are owed just to components that had their Awake, and this
             // one never did, so the log stays empty.
             o.Destroy();
             e.Tick();
         },
         {}},
        {"destroying one component leaves its object",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& o = s.CreateObject("a");
             auto& h = o.AddComponent<Hooks>(&log, "a");
             o.AddComponent<Hooks>(&log, "b");
             // The component goes before its first frame, so it gets neither Start nor Update. Its
             // closing hooks come after b:Update, which shows that removal happens at the end of
             // the frame.
             s.Destroy(h);
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "b:Start", "b:Update", "a:OnDisable",
          "a:OnDestroy"}},
        {"frames after every component started, a new one still starts before its first update",
         [](Scene& s, Engine& e, Log& log) {
             s.CreateObject("a").AddComponent<Hooks>(&log, "a");
             // After these frames no component is waiting to start. The new one must still be
             // noticed, and its Start must precede even the update of the older object.
             e.StepFrames(2);
             s.CreateObject("b").AddComponent<Hooks>(&log, "b");
             log.push_back("tick");
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:Update", "b:Awake", "b:OnEnable", "tick",
          "b:Start", "a:Update", "b:Update"}},
        {"destroyed components, started or not, leave later ones starting",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& o = s.CreateObject("a");
             o.AddComponent<Hooks>(&log, "a");
             e.Tick();
             auto& never = s.CreateObject("n").AddComponent<Hooks>(&log, "n");
             // The component and then its own object are both destroyed in one frame, yet its
             // closing hooks may run just once. The reference is still usable on the next line
             // because removal waits for the frame's end.
             s.Destroy(never);
             never.Object().Destroy();
             // Requested after the other two, so its hooks come last although this object was
             // created first.
             o.Destroy();
             e.Tick();
             s.CreateObject("b").AddComponent<Hooks>(&log, "b");
             log.push_back("tick");
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "n:Awake", "n:OnEnable", "n:OnDisable",
          "n:OnDestroy", "a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable", "tick", "b:Start",
          "b:Update"}},
        {"a component added later to an earlier object updates before the later objects' ones",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& a = s.CreateObject("a");
             a.AddComponent<Hooks>(&log, "a");
             s.CreateObject("b").AddComponent<Hooks>(&log, "b");
             e.Tick();
             // Updates go object by object in tree order and, within an object, in the order of
             // adding. The newcomer therefore runs between a and b, not at the end.
             a.AddComponent<Hooks>(&log, "a2");
             log.push_back("tick");
             e.Tick();
         },
         {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start", "a:Update", "b:Update",
          "a2:Awake", "a2:OnEnable", "tick", "a2:Start", "a:Update", "a2:Update", "b:Update"}},
        {"a component given to a later object by an earlier one's Start starts and updates in that frame",
         [](Scene& s, Engine& e, Log& log) {
             EngineObject& a = s.CreateObject("a");
             EngineObject& b = s.CreateObject("b");
             b.AddComponent<Hooks>(&log, "b");
             // The object a comes first in the tree, so its Start runs before b's although b got
             // its component earlier. That is why late:Awake precedes b:Start, and late:Start
             // still fits into the same pass.
             a.AddComponent<AddsOnStart>(&log, &b);
             log.push_back("tick");
             e.Tick();
         },
         {"b:Awake", "b:OnEnable", "tick", "late:Awake", "late:OnEnable", "b:Start", "late:Start", "b:Update",
          "late:Update"}},
    };
    for (const auto& c : cases) {
        Log log;  // outlives the session, whose end still runs hooks
        HeadlessSession session;
        c.run(session.engine.GetScene(), session.engine, log);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(ObjectTreeTest, DestroyedObjectsReadAsAbsentAfterTheFrame) {
    Log log;
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& p = scene.CreateObject("p");
    EngineObject& c = scene.CreateObject("c", &p);
    auto& h = c.AddComponent<Hooks>(&log, "c");
    // Both handles are taken before the destruction, because the plain references must not be used
    // once the frame has ended.
    const LivenessWatch objectWatch = c.Watch();
    const WeakRef<Hooks> ref = MakeWeak(&h);
    c.Destroy();
    EXPECT_TRUE(objectWatch.IsAlive());  // until the frame ends
    // Lookups skip the object from the moment destruction is asked for, even though its memory
    // stays valid until the end of the frame.
    EXPECT_EQ(p.FindChild("c"), nullptr);
    EXPECT_TRUE(scene.FindObjectsOfType<Hooks>().empty());
    session.engine.Tick();
    EXPECT_FALSE(objectWatch.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(p.ChildCount(), 0u);
}

TEST(ObjectTreeTest, SiblingMoves) {
    // The move receives the children a, b, c, d in that order; expected spells their names in the
    // order they must end up in.
    struct Case {
        const char* name;
        std::function<void(std::vector<EngineObject*>&)> move;
        std::string expected;
    };
    // An index means the final position, counted with the moved child already taken out: moving b
    // to 2 in abcd gives acbd. Values outside the range are clamped, so 99 acts as 3 and -5 as 0.
    const std::vector<Case> cases = {
        {"last to first", [](auto& k) { k[3]->SetSiblingIndex(0); }, "dabc"},
        {"first to last", [](auto& k) { k[0]->SetAsLastSibling(); }, "bcda"},
        {"middle to 2", [](auto& k) { k[1]->SetSiblingIndex(2); }, "acbd"},
        {"beyond the end clamps", [](auto& k) { k[0]->SetSiblingIndex(99); }, "bcda"},
        {"negative clamps", [](auto& k) { k[2]->SetSiblingIndex(-5); }, "cabd"},
        {"reparent to another parent and back appends",
         [](auto& k) {
             EngineObject& other = k[0]->GetScene().CreateObject("other");
             k[1]->SetParent(&other);
             k[1]->SetParent(k[0]->Parent());
         },
         "acdb"},
    };
    for (const auto& c : cases) {
        HeadlessSession session;
        Scene& scene = session.engine.GetScene();
        EngineObject& root = scene.CreateObject("root");
        std::vector<EngineObject*> kids;
        for (const char* n : {"a", "b", "c", "d"}) kids.push_back(&scene.CreateObject(n, &root));
        c.move(kids);
        std::string order;
        for (EngineObject* k : root.Children()) order += k->Name();
        EXPECT_EQ(order, c.expected) << c.name;
        // The index a child reports must agree with its place in the parent's list after the move,
        // not just the visible order of names.
        for (std::size_t i = 0; i < root.ChildCount(); ++i)
            EXPECT_EQ(root.GetChild(i)->GetSiblingIndex(), static_cast<int>(i)) << c.name;
    }
}

// A component without hooks, used as something to search for and as the owner of a routine.
struct Marker : Component {
    int value = 0;
    WeakRef<EngineObject> other;
};

TEST(ObjectTreeTest, ComponentsInChildrenAndSceneEnumeration) {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& root = scene.CreateObject("root");
    // Created inactive and ahead of "on", so a search that includes inactive objects meets its
    // child first and one that leaves them out has to pass over it.
    EngineObject& off = scene.CreateObject("off", &root, false);
    auto& deep = scene.CreateObject("deep", &off).AddComponent<Marker>();
    auto& on = scene.CreateObject("on", &root).AddComponent<Marker>();
    EngineObject& hidden = scene.CreateObject("hidden");
    hidden.SetHidden(true);
    scene.CreateObject("inside", &hidden).AddComponent<Marker>();

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &on);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &deep);  // sibling order, depth first
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(), std::vector<Marker*>{&on});
    // Asking for inactive objects adds deep but not the marker under the hidden root: hiding is
    // separate from being inactive and takes the whole subtree out of scene searches.
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{&deep, &on}));
    EXPECT_EQ(scene.Find("inside"), nullptr);
    // A slash walks down one level at a time, relative to the object asked, and the walk passes
    // through inactive objects.
    EXPECT_EQ(root.FindChild("off/deep"), &deep.Object());
    EXPECT_EQ(deep.Object().Path(), "root/off/deep");
    EXPECT_FALSE(deep.Object().ActiveInHierarchy());
    // The object's own switch is still on; it counts as inactive in the hierarchy because its
    // parent is off.
    EXPECT_TRUE(deep.Object().ActiveSelf());
}

TEST(ObjectTreeTest, RoutinesEndWhenTheObjectIsDeactivated) {
    HeadlessSession session;
    EngineObject& o = session.engine.GetScene().CreateObject("o");
    auto& m = o.AddComponent<Marker>();
    int steps = 0;
    // The counter comes in as a parameter, not as a capture: parameters are copied into the
    // coroutine's frame, while captures stay in the lambda object, which may be gone when the
    // routine resumes.
    auto loop = [](int* n) -> EngineRoutine {
        for (;;) {
            ++*n;
            // Hands control back until the next frame; without it the endless loop would never
            // return.
            co_await WaitForNextFrame{};
        }
    };
    m.StartRoutine(loop(&steps));
    session.engine.StepFrames(2);
    o.SetActive(false);
    // Read after the deactivation, so the comparison checks that the two further frames add no
    // step, whatever the count was by then.
    const int before = steps;
    session.engine.StepFrames(2);
    EXPECT_EQ(steps, before);
    EXPECT_FALSE(m.StartRoutine(loop(&steps)));  // nothing starts on an inactive object
}

}  // namespace
}  // namespace oudiro
