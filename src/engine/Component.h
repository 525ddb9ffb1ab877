#pragma once

#include <cstdint>

#include "engine/EngineRoutine.h"
#include "engine/Liveness.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

class EngineObject;
class RectTransform;

// A behaviour attached to an engine object. Hooks, in the order the engine calls them:
// Awake when the object is first active in the hierarchy (at once for an active object, at the
// first activation for one made inactive); OnEnable whenever the component becomes enabled on an
// active object; Start once, before its first Update; Update once per frame while enabled and
// active, in the order objects and their components were added; OnDisable when it stops being
// enabled or active, and before destruction; OnDestroy when its object (or it) is destroyed at the
// end of the frame, for components that were awake.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    EngineObject& Object() const { return *object; }
    RectTransform& Transform() const;
    // Alive until its destruction at the end of the frame in which it was destroyed.
    bool IsAlive() const { return liveness.IsAlive(); }
    LivenessWatch Watch() const { return liveness.Watch(); }

    bool Enabled() const { return enabled; }
    // True from its (or its object's) destruction request until it is gone.
    bool IsDestroyRequested() const;
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts an engine routine that ends with this component's object, or when the object is
    // deactivated. On an inactive object nothing starts (an empty handle).
    RoutineHandle StartRoutine(EngineRoutine routine);
    void StopRoutine(RoutineHandle handle);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Defined out of line, so the update pass makes one plain virtual call rather than first
    // testing for this empty body.
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class EngineObject;
    friend class Scene;
    EngineObject* object = nullptr;
    Liveness liveness;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool destroyRequested = false;
    uint8_t framePasses = 0;        // the per-frame passes that visit it, while it is counted by its scene
    std::uint64_t attachOrder = 0;  // with its object's id, its place in the update order
};

template <class T>
WeakRef<T> MakeWeak(T* component) {
    return component ? WeakRef<T>(component, component->Watch()) : WeakRef<T>();
}

}  // namespace oudiro
