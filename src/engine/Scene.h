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

// The one running scene: its engine objects in creation order.
class Scene {
public:
    explicit Scene(Engine& engine) : engine(engine) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& GetEngine() const { return engine; }

    EngineObject& CreateObject(std::string name);
    // The first live object with this name, or null.
    EngineObject* Find(std::string_view name) const;
    EngineObject& FindOrCreate(std::string_view name);
    void Destroy(EngineObject& object);

    // The first live component of type T over every live object, in creation order; or null.
    template <class T>
    T* FindFirstComponent() const {
        for (const auto& o : objects) {
            if (!o->IsAlive()) continue;
            if (auto* t = o->template GetComponent<T>()) return t;
        }
        return nullptr;
    }

    std::size_t ObjectCount() const;

private:
    friend class Engine;
    void UpdateAll();
    void CollectDestroyed();
    void DestroyAll();

    Engine& engine;
    std::vector<std::unique_ptr<EngineObject>> objects;
};

}  // namespace oudiro
