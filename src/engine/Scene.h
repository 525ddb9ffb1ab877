#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineObject.h"

namespace oudiro {

class Engine;

// The one running scene: its engine objects, updated in creation order, and the tree of root
// objects in sibling order.
class Scene {
public:
    explicit Scene(Engine& engine) : engine(engine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& GetEngine() const { return engine; }

    EngineObject& CreateObject(std::string name);
    // Made under `parent` (local placement), inactive when `active` is false: its components do
    // not wake until it is first activated.
    EngineObject& CreateObject(std::string name, EngineObject* parent, bool active = true);
    // The first live, visible object with this name (or root path "a/b"), or null.
    EngineObject* Find(std::string_view name) const;
    EngineObject& FindOrCreate(std::string_view name);
    // The live object with this id, hidden ones included; or null.
    EngineObject* FindById(std::uint64_t id) const;
    void Destroy(EngineObject& object);
    // Destroys one component at the end of the frame.
    void Destroy(Component& component);

    const std::vector<EngineObject*>& Roots() const { return roots; }

    // The first live component of type T over the scene, in creation order; or null.
    template <class T>
    T* FindFirstComponent(bool includeInactive = false) const {
        for (const auto& o : objects) {
            if (!Listed(*o, includeInactive)) continue;
            if (auto* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Every component of type T over the scene, depth first through the roots in sibling order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (EngineObject* r : roots) {
            if (r->IsHidden() || r->IsDestroyRequested()) continue;
            for (T* t : r->template GetComponentsInChildren<T>(includeInactive))
                if (!t->Object().IsDestroyRequested()) out.push_back(t);
        }
        return out;
    }

    std::size_t ObjectCount() const;

    // Live layout components (layout groups, content size fitters, aspect ratio fitters) and text
    // components. The engine's per-frame layout and text passes walk the whole object tree, so a
    // scene without any (a server's, a headless game's) skips those walks.
    std::size_t LayoutComponentCount() const { return layoutComponents; }
    // Every live layout component (group or fitter) and every live text on the active objects
    // of the scene, in scene order, in one walk and without testing types.
    void CollectLatePassComponents(std::vector<Component*>& layouts, std::vector<Component*>& texts) const;
    std::size_t TextComponentCount() const { return textComponents; }
    // Whether the passes after the updates (releasing the destroyed, layouts, text meshes) may
    // have work: one test on the frames that have none.
    bool HasLatePassWork() const { return latePassWork != 0; }

private:
    friend class Engine;
    friend class EngineObject;
    friend class Component;
    static bool Listed(const EngineObject& o, bool includeInactive) {
        return o.IsAlive() && !o.IsDestroyRequested() && !o.IsHidden() &&
               (includeInactive || o.ActiveInHierarchy());
    }
    // Inline: it is most of every frame's own work, so the engine's frame runs it without a call.
    void UpdateAll() {
        // Objects and components added during this frame's updates are started and updated next
        // frame. Once every live component has started, the start pass has nothing to find; nor
        // has it while the unstarted ones stay disabled or inactive (a walk of every object).
        if (unstartedComponents != 0 && startScanDue) StartPending();
        // Only started components update, and they are all in the kept list, in the order of their
        // objects and then of their attachment; none joins it or leaves it during this pass.
        // So the list stays where it is and is walked by pointer.
        Component* const* const end = updaters.data() + updaters.size();
        for (Component* const* at = updaters.data(); at != end; ++at) {
            Component* c = *at;
            const EngineObject* o = c->object;
            if (!o->IsAlive() || o->destroyRequested || !o->activeInHierarchy) continue;
            if (!c->IsAlive() || !c->enabled || c->destroyRequested) continue;
            try {
                c->Update();
            } catch (...) {
                ReportUpdateFailure();
            }
        }
    }
    // Logs the exception in flight of a failed Update; the pass goes on.
    [[gnu::noinline]] static void ReportUpdateFailure();
    // Rare (frames in which components were added), so kept out of every frame's code.
    [[gnu::noinline]] void StartPending();
    // Objects die only in ReleaseDestroyed, so with nothing queued there is nothing dead to release.
    void CollectDestroyed() {
        if (!destroyQueue.empty() || !componentDestroyQueue.empty()) ReleaseDestroyed();
    }
    void ReleaseDestroyed();
    void DestroyAll();
    void RemoveRoot(EngineObject& o);
    // Counts a newly attached live component in the frame passes that visit it, and uncounts one
    // whose life ends.
    void CountFramePasses(Component& c);
    void UncountFramePasses(Component& c);
    // The update pass walks the started components in a kept list rather than every object's
    // components: a component joins it when it starts and leaves it when its life ends.
    void AddUpdater(Component& c);
    void DropDeadUpdaters();

    Engine& engine;
    std::vector<std::unique_ptr<EngineObject>> objects;
    std::vector<EngineObject*> roots;
    std::vector<EngineObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    std::vector<Component*> updaters;  // started live components, by object id then attach order
    std::uint64_t nextAttachOrder = 0;
    bool deadUpdaters = false;  // a started component's life ended since the last sweep
    std::size_t layoutComponents = 0;
    std::size_t textComponents = 0;
    std::size_t unstartedComponents = 0;  // live components whose Start has not run
    // A component was attached, enabled or activated since the last start pass: one may be startable.
    bool startScanDue = false;
    std::size_t latePassWork = 0;  // queued destroys plus layout and text components
};

}  // namespace oudiro
