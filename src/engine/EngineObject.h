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
#include "engine/RectTransform.h"

namespace oudiro {

class Scene;
class Canvas;

// A named object of the scene: a node of the object tree with a rect transform and components.
// It has its own active flag and an effective one (active in the hierarchy: it and all its
// parents active). Destroy() takes it out of scene lookups and updates at once and destroys it at
// the end of the frame (disable, then destroy); from then on it reads as absent to every watch.
// Hidden objects (templates held by caches) are not part of the scene's enumeration.
class EngineObject {
public:
    EngineObject(Scene& scene, std::string name, std::uint64_t id);
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    ~EngineObject();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    std::uint64_t Id() const { return id; }
    Scene& GetScene() const { return scene; }
    bool IsAlive() const { return liveness.IsAlive(); }
    LivenessWatch Watch() const { return liveness.Watch(); }
    // True from Destroy() until the object is gone.
    bool IsDestroyRequested() const { return destroyRequested; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Hidden itself or under a hidden object.
    bool IsHidden() const { return hidden || (parent && parent->IsHidden()); }
    void SetHidden(bool value) { hidden = value; }

    RectTransform& Transform() { return transform; }
    const RectTransform& Transform() const { return transform; }
    Canvas* GetCanvasComponent() const { return canvas; }

    // The tree. Children are in sibling order, which is also the drawing and hit-testing order.
    EngineObject* Parent() const { return parent; }
    const std::vector<EngineObject*>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    EngineObject* GetChild(std::size_t index) const {
        return index < children.size() ? children[index] : nullptr;
    }
    // The child with this name (or path "a/b"), or null.
    EngineObject* FindChild(std::string_view path) const;
    // Null parent makes it a root object of the scene. With `worldPositionStays` the world
    // position and scale are kept, otherwise the local placement.
    void SetParent(EngineObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const EngineObject& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "Root/Child/Grandchild".
    std::string Path() const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Takes a component made elsewhere (the template reader); returns it.
    Component& AddComponent(std::unique_ptr<Component> component);

    // The first live component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (!c->IsAlive()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first in sibling order, this object first; inactive ones included when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (EngineObject* c : children)
            if (auto* t = c->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The nearest component of type T on this object or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const EngineObject* o = this; o; o = o->parent)
            if (auto* t = o->template GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    void Destroy();

private:
    friend class Scene;
    friend class Canvas;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (EngineObject* c : children) c->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void RequestDestroy();
    void DetachFromParent();

    Scene& scene;
    std::string name;
    std::uint64_t id;
    Liveness liveness;
    Liveness activeLiveness;  // ends with deactivation or destruction: routines watch it
    RectTransform transform;
    EngineObject* parent = nullptr;
    std::vector<EngineObject*> children;
    Canvas* canvas = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool hidden = false;
    bool destroyRequested = false;
};

}  // namespace oudiro
