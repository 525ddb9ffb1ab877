/*
 * Carries components through Awake, OnEnable, Start, OnDisable and OnDestroy, and keeps the object
 * tree they hang on. Attaching or activating wakes components at once, while Start waits for the
 * scene's next start pass. Destroying only marks and queues; ReleaseDestroyed later runs the
 * closing hooks, unlinks the tree and frees the memory. Flags such as awoken, enabledCalled and
 * started keep the hooks paired, and are set before the hook runs so that a nested call sees the
 * new state. Hooks may change the tree or the component lists, which is why many loops here use
 * indexes, copies or repeated checks.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {

namespace {
// Shared by all scenes and only counted up, so a smaller id means an earlier object; AddUpdater
// sorts by this.
std::uint64_t nextObjectId = 0;

// Bits of Component::framePasses, which records the counters a component is included in. A newly
// attached Text holds 2 | 4 = 6, and 2 once it has started.
constexpr uint8_t kLayoutPass = 1;
constexpr uint8_t kTextPass = 2;
constexpr uint8_t kStartPass = 4;

// Runs a hook and logs what it throws, so one failing component cannot cut short the pass or leave
// the bookkeeping after the call undone.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (...) {
        EngineLog::CurrentException();
    }
}
}  // namespace

// --- Component --------------------------------------------------------------------------------

RectTransform& Component::Transform() const {
    return object->Transform();
}

void Component::Update() {}

bool Component::IsDestroyRequested() const {
    return destroyRequested || (object && object->IsDestroyRequested());
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyRequested && object && object->ActiveInHierarchy() &&
           !object->IsDestroyRequested();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Set even while the object is inactive or the component has not woken; the start pass makes
    // its own full check.
    if (value && object) object->scene.startScanDue = true;
    // While the object is inactive only the flag changes, and ActivateComponents calls OnEnable
    // later if the component is still enabled.
    if (!object || !object->ActiveInHierarchy() || !awoken || !IsAlive()) return;
    if (value && !enabledCalled && !destroyRequested) {
        enabledCalled = true;
        Guarded([&] { OnEnable(); });
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        Guarded([&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(EngineRoutine routine) {
    if (!Object().ActiveInHierarchy() || Object().IsDestroyRequested()) {
        EngineLog::Warning("A routine could not start: " + Object().Name() + " is inactive");
        return {};
    }
    // The routine is tied to activeLiveness rather than to the object's life, so deactivating the
    // object or requesting its destruction ends it too.
    return Object().GetScene().GetEngine().Routines().Start(Object().activeLiveness.Watch(),
                                                            std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Object().GetScene().GetEngine().Routines().Stop(handle);
}

// --- EngineObject -----------------------------------------------------------------------------

EngineObject::EngineObject(Scene& scene, std::string name, std::uint64_t id)
    : scene(scene), name(std::move(name)), id(id), transform(*this) {}

EngineObject::~EngineObject() = default;

Component& EngineObject::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
}

void EngineObject::Attach(std::unique_ptr<Component> component) {
    component->object = this;
    Component& c = *component;
    c.attachOrder = ++scene.nextAttachOrder;
    // The first Canvas attached stays the object's canvas; later ones do not replace it.
    if (auto* cv = dynamic_cast<Canvas*>(&c); cv && !canvas) canvas = cv;
    components.push_back(std::move(component));
    // A component given to a dead object is kept but marked dead: it is not counted and gets no
    // hooks.
    if (!IsAlive()) {
        c.liveness.Kill();
        return;
    }
    // Counted before Awake and even on inactive objects, so that UncountFramePasses has a matching
    // entry whenever the component's life ends.
    scene.CountFramePasses(c);
    if (destroyRequested || !activeInHierarchy) return;
    c.awoken = true;
    Guarded([&] { c.Awake(); });
    // Everything is tested again because Awake may have disabled the component, deactivated the
    // object or asked for destruction. Enabling inside Awake may also have called OnEnable
    // already, which enabledCalled shows.
    if (c.enabled && !c.enabledCalled && c.IsAlive() && activeInHierarchy && !c.destroyRequested) {
        c.enabledCalled = true;
        Guarded([&] { c.OnEnable(); });
    }
}

void EngineObject::ActivateComponents() {
    scene.startScanDue = true;
    // The size is read on each turn, so components attached by a hook are visited as well; their
    // flags keep Awake and OnEnable from running twice. The loop stops as soon as a hook
    // deactivates the object.
    for (std::size_t i = 0; i < components.size() && activeInHierarchy; ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive() || c->destroyRequested) continue;
        if (!c->awoken) {
            c->awoken = true;
            Guarded([&] { c->Awake(); });
        }
        if (c->enabled && !c->enabledCalled && activeInHierarchy) {
            c->enabledCalled = true;
            Guarded([&] { c->OnEnable(); });
        }
    }
}

void EngineObject::DeactivateComponents() {
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // OnDisable goes only to components whose OnEnable was called and not yet answered, so
        // disabled ones are passed over.
        if (!c->enabledCalled) continue;
        c->enabledCalled = false;
        Guarded([&] { c->OnDisable(); });
    }
}

// Recomputes the active state from the parent's state, the object's own flag and any destroy
// request, then hands the result down the subtree. Hooks run only where the state changes.
void EngineObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf && !destroyRequested;
    if (now != activeInHierarchy) {
        activeInHierarchy = now;
        if (now) {
            // Renewed before the hooks, so that Awake and OnEnable can already start routines.
            activeLiveness.Renew();
            ActivateComponents();
        } else {
            activeLiveness.Kill();
            DeactivateComponents();
        }
    }
    // Hooks may move children, so a copy is walked, and a child that now has another parent is
    // skipped because SetParent has refreshed it.
    const std::vector<EngineObject*> kids = children;
    for (EngineObject* c : kids)
        if (c->parent == this) c->RefreshActive(activeInHierarchy);
}

void EngineObject::SetActive(bool value) {
    if (activeSelf == value || !IsAlive()) return;
    activeSelf = value;
    // Under an inactive parent the new flag is stored but the object stays inactive; its hooks run
    // when the parent is activated.
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

// Walks one name per level: "a/b" takes child "a", then its child "b". The first match at a level
// is final, so a second "a" is not tried when the first has no "b". Inactive children count, and
// an empty path gives the object itself.
EngineObject* EngineObject::FindChild(std::string_view path) const {
    const EngineObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const EngineObject* next = nullptr;
        for (EngineObject* c : at->children)
            if (c->IsAlive() && !c->destroyRequested && c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<EngineObject*>(at);
}

// The object itself does not count as its own ancestor, so SetParent tests that case separately.
bool EngineObject::IsChildOf(const EngineObject& ancestor) const {
    for (const EngineObject* p = parent; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

// Leaves the object in no list at all: the caller must put it under a parent or among the roots,
// unless it is about to be freed.
void EngineObject::DetachFromParent() {
    if (parent) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent = nullptr;
    } else {
        scene.RemoveRoot(*this);
    }
}

void EngineObject::SetParent(EngineObject* newParent, bool worldPositionStays) {
    if (newParent == parent || !IsAlive()) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        EngineLog::Warning("An object cannot become a child of itself: " + name);
        return;
    }
    // Read while the object still hangs on its old parent, since the placement is to be restored
    // under the new one.
    const Vector2 worldPosition = transform.WorldPosition();
    const Vector2 worldScale = transform.WorldScale();
    DetachFromParent();
    parent = newParent;
    if (parent)
        parent->children.push_back(this);
    else
        scene.roots.push_back(this);
    if (worldPositionStays) {
        transform.SetWorldScale(worldScale);
        transform.SetWorldPosition(worldPosition);
    }
    // Comes last, so that hooks caused by the new parent's active state see the finished move.
    RefreshActive(parent ? parent->activeInHierarchy : true);
}

int EngineObject::GetSiblingIndex() const {
    const auto& list = parent ? parent->children : scene.roots;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void EngineObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene.roots;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    // The index is the final position, counted after the removal: in A B C D, moving A to 2 gives
    // B C A D. Values out of range go to the nearest end, which SetAsLastSibling relies on.
    const int to = std::clamp(index, 0, last);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, this);
}

void EngineObject::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

std::string EngineObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

// Marks the object and its whole subtree, parents ahead of children in the queue. Routines lose
// their owner at once, but OnDisable and OnDestroy wait for ReleaseDestroyed. The early return
// keeps each object in the queue once, which the matching subtraction from latePassWork needs.
void EngineObject::RequestDestroy() {
    if (destroyRequested || !IsAlive()) return;
    destroyRequested = true;
    activeLiveness.Kill();
    scene.destroyQueue.push_back(this);
    ++scene.latePassWork;
    for (EngineObject* c : children) c->RequestDestroy();
}

void EngineObject::Destroy() {
    scene.Destroy(*this);
}

// --- Scene ------------------------------------------------------------------------------------

Scene::~Scene() {
    // Run here so that the closing hooks still find the scene's lists and counters in place.
    DestroyAll();
}

EngineObject& Scene::CreateObject(std::string name) {
    return CreateObject(std::move(name), nullptr, true);
}

EngineObject& Scene::CreateObject(std::string name, EngineObject* parent, bool active) {
    objects.push_back(std::make_unique<EngineObject>(*this, std::move(name), ++nextObjectId));
    EngineObject& o = *objects.back();
    o.activeSelf = active;
    if (parent && parent->IsAlive()) {
        o.parent = parent;
        parent->children.push_back(&o);
    } else {
        roots.push_back(&o);
    }
    // Set directly rather than through RefreshActive: there are no components yet, so no hooks are
    // due.
    o.activeInHierarchy =
        active && (!o.parent || o.parent->activeInHierarchy) && !(o.parent && o.parent->destroyRequested);
    if (!o.activeInHierarchy) o.activeLiveness.Kill();
    // A child made under a parent that is being destroyed is queued as well, because the parent's
    // request has already passed over its children.
    if (o.parent && o.parent->destroyRequested) o.RequestDestroy();
    return o;
}

EngineObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects) {
        if (Listed(*o, false) && o->Name() == name) return o.get();
    }
    return nullptr;
}

EngineObject* Scene::FindById(std::uint64_t id) const {
    for (const auto& o : objects)
        if (o->Id() == id && o->IsAlive() && !o->IsDestroyRequested()) return o.get();
    return nullptr;
}

EngineObject& Scene::FindOrCreate(std::string_view name) {
    if (auto* o = Find(name)) return *o;
    return CreateObject(std::string(name));
}

void Scene::Destroy(EngineObject& object) {
    object.RequestDestroy();
}

void Scene::Destroy(Component& component) {
    if (component.destroyRequested || !component.IsAlive()) return;
    // The flag stops updates at once; the hooks and the removal follow in ReleaseDestroyed.
    component.destroyRequested = true;
    componentDestroyQueue.push_back(&component);
    ++latePassWork;
}

// Tests the types once, at attachment, and stores the result as bits, so later passes and
// UncountFramePasses need no casts. A new Text raises textComponents, unstartedComponents and
// latePassWork by one each; the start bit does not add to latePassWork.
void Scene::CountFramePasses(Component& c) {
    uint8_t passes = 0;
    if (dynamic_cast<LayoutGroup*>(&c) || dynamic_cast<ContentSizeFitter*>(&c) ||
        dynamic_cast<AspectRatioFitter*>(&c))
        passes |= kLayoutPass;
    if (dynamic_cast<Text*>(&c)) passes |= kTextPass;
    if (!c.started) passes |= kStartPass;
    c.framePasses = passes;
    if (passes & kLayoutPass) ++layoutComponents;
    if (passes & kTextPass) ++textComponents;
    if (passes & kStartPass) {
        ++unstartedComponents;
        startScanDue = true;
    }
    latePassWork += ((passes & kLayoutPass) != 0) + ((passes & kTextPass) != 0);
}

void Scene::CollectLatePassComponents(std::vector<Component*>& layouts,
                                      std::vector<Component*>& texts) const {
    layouts.clear();
    texts.clear();
    auto walk = [&](auto& self, const EngineObject& o) -> void {
        // An inactive object ends the walk for its whole subtree, as nothing below it can be
        // active.
        if (!o.ActiveInHierarchy()) return;
        if (!o.IsDestroyRequested())
            for (const auto& c : o.Components()) {
                // Only life is tested, so disabled components are collected too.
                if (!c->IsAlive()) continue;
                if (c->framePasses & kLayoutPass) layouts.push_back(c.get());
                if (c->framePasses & kTextPass) texts.push_back(c.get());
            }
        for (const EngineObject* k : o.Children()) self(self, *k);
    };
    for (EngineObject* r : roots) {
        if (r->IsHidden() || r->IsDestroyRequested()) continue;
        walk(walk, *r);
    }
}

void Scene::UncountFramePasses(Component& c) {
    if (c.framePasses & kLayoutPass) --layoutComponents;
    if (c.framePasses & kTextPass) --textComponents;
    if (c.framePasses & kStartPass) --unstartedComponents;
    latePassWork -= ((c.framePasses & kLayoutPass) != 0) + ((c.framePasses & kTextPass) != 0);
    // With the bits cleared, a second call would subtract nothing.
    c.framePasses = 0;
    if (c.started) deadUpdaters = true;
}

// Inserts in place instead of appending, because a component of an old object may start late. One
// on object 3 goes before one on object 5 even if it was attached after it; attachOrder decides
// only within one object.
void Scene::AddUpdater(Component& c) {
    const auto before = [](const Component* a, const Component* b) {
        const std::uint64_t ao = a->object->Id();
        const std::uint64_t bo = b->object->Id();
        return ao != bo ? ao < bo : a->attachOrder < b->attachOrder;
    };
    updaters.insert(std::upper_bound(updaters.begin(), updaters.end(), &c, before), &c);
}

void Scene::DropDeadUpdaters() {
    if (!deadUpdaters) return;
    deadUpdaters = false;
    // Reads through the pointers, so it must run while the dead components are still in memory.
    std::erase_if(updaters, [](const Component* c) { return !c->IsAlive(); });
}

void Scene::RemoveRoot(EngineObject& o) {
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o->IsAlive(); }));
}

void Scene::ReportUpdateFailure() {
    EngineLog::CurrentException();
}

void Scene::StartPending() {
    // Objects made during this pass start next frame; components given to the objects it has not
    // reached yet start in it.
    startScanDue = false;
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n && unstartedComponents != 0; ++i) {
        EngineObject* o = objects[i].get();
        const std::size_t m = o->components.size();
        for (std::size_t j = 0; j < m; ++j) {
            // Checked for each component, since the Start of the one before may have deactivated
            // or destroyed the object.
            if (!o->IsAlive() || o->destroyRequested || !o->activeInHierarchy) break;
            Component* c = o->components[j].get();
            if (c->started || !c->IsAlive() || !c->enabled || c->destroyRequested || !c->awoken) continue;
            c->started = true;
            // Listed before Start runs, so a component updates from this frame on even when its
            // Start throws.
            AddUpdater(*c);
            if (c->framePasses & kStartPass) {
                c->framePasses &= static_cast<uint8_t>(~kStartPass);
                --unstartedComponents;
            }
            Guarded([&] { c->Start(); });
        }
    }
}

// Each round takes the queued components first, then the queued objects. Requests made by hooks
// land in the emptied queues and are handled in the next round. Objects are freed only after the
// last round, so pointers held by the queues stay valid throughout.
void Scene::ReleaseDestroyed() {
    // Bounded: destroy steps that keep destroying cannot hold the frame forever.
    for (int round = 0; round < 16 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue);
        // Takes back the one that each queued entry added, so the counter returns to layout and
        // text components alone.
        latePassWork -= comps.size();
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            if (c->enabledCalled) {
                c->enabledCalled = false;
                Guarded([&] { c->OnDisable(); });
            }
            if (c->awoken) Guarded([&] { c->OnDestroy(); });
            c->liveness.Kill();
            UncountFramePasses(*c);
        }
        DropDeadUpdaters();  // before the dead are freed
        for (Component* c : comps) {
            // Cleared before the component is erased, so the object does not keep a pointer to a
            // freed canvas.
            if (c->object->canvas == c) c->object->canvas = nullptr;
            auto& list = c->object->components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }

        std::vector<EngineObject*> queue;
        queue.swap(destroyQueue);
        latePassWork -= queue.size();
        // The whole batch is deactivated before any of its objects gets OnDestroy, so a parent and
        // its children have all had OnDisable by then.
        for (EngineObject* o : queue) {
            if (!o->IsAlive() || !o->activeInHierarchy) continue;
            o->activeInHierarchy = false;
            o->DeactivateComponents();
        }
        for (EngineObject* o : queue) {
            if (!o->IsAlive()) continue;
            // The object is still alive here, so a component attached by an OnDestroy hook is
            // counted; rereading the size lets the loop reach it and uncount it. The object's own
            // life ends only after that.
            for (std::size_t i = 0; i < o->components.size(); ++i) {
                Component* c = o->components[i].get();
                if (!c->IsAlive()) continue;
                c->liveness.Kill();
                UncountFramePasses(*c);
                if (c->awoken) Guarded([&] { c->OnDestroy(); });
            }
            o->liveness.Kill();
        }
        DropDeadUpdaters();
        // Takes the dead out of the tree before they are freed. When a parent comes first it
        // clears its child's parent pointer, so the child's own detach looks among the roots and
        // finds nothing, which is harmless.
        for (EngineObject* o : queue) {
            o->DetachFromParent();
            for (EngineObject* c : o->children) c->parent = nullptr;
            o->children.clear();
        }
    }
    std::vector<std::unique_ptr<EngineObject>> dead;
    // A stable partition keeps the survivors in creation order, which Find and the start pass
    // depend on.
    auto keep =
        std::stable_partition(objects.begin(), objects.end(), [](const auto& o) { return o->IsAlive(); });
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(objects.end()));
    objects.erase(keep, objects.end());
    dead.clear();  // component destructors may create or destroy objects: the list is settled first
}

void Scene::DestroyAll() {
    // Hooks and destructors may create objects while others are destroyed; the next round collects
    // those, up to 16 rounds.
    for (int round = 0; round < 16 && !objects.empty(); ++round) {
        const std::size_t n = objects.size();
        for (std::size_t i = 0; i < n; ++i) objects[i]->RequestDestroy();
        CollectDestroyed();
    }
}

}  // namespace oudiro
