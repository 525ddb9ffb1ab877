#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"

namespace oudiro {

class Scene;

// A named object of the scene holding components. Destroy() ends it at once for every watch and
// find; its memory is released at the end of the frame, so code still running on it stays valid.
class EngineObject {
public:
    EngineObject(Scene& scene, std::string name, std::uint64_t id);
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    ~EngineObject();

    const std::string& Name() const { return name; }
    std::uint64_t Id() const { return id; }
    Scene& GetScene() const { return scene; }
    bool IsAlive() const { return liveness.IsAlive(); }
    LivenessWatch Watch() const { return liveness.Watch(); }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    // The first live component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    void Destroy();

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void UpdateComponents();
    void MarkDestroyed();

    Scene& scene;
    std::string name;
    std::uint64_t id;
    Liveness liveness;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace oudiro
