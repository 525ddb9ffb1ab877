#pragma once

#include "engine/EngineRoutine.h"
#include "engine/Liveness.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

class EngineObject;

// A behaviour attached to an engine object. The engine calls Update once per frame for every live
// component, in the order objects and their components were added; Awake runs when the component
// is attached and OnDestroy when its object is destroyed.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    EngineObject& Object() const { return *object; }
    bool IsAlive() const { return liveness.IsAlive(); }
    LivenessWatch Watch() const { return liveness.Watch(); }

    // Starts an engine routine that ends with this component's object.
    RoutineHandle StartRoutine(EngineRoutine routine);
    void StopRoutine(RoutineHandle handle);

protected:
    virtual void Awake() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class EngineObject;
    EngineObject* object = nullptr;
    Liveness liveness;
};

}  // namespace oudiro
