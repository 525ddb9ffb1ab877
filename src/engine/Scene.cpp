#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {
std::uint64_t nextObjectId = 0;
}

EngineObject::EngineObject(Scene& scene, std::string name, std::uint64_t id)
    : scene(scene), name(std::move(name)), id(id) {}

EngineObject::~EngineObject() = default;

void EngineObject::Attach(std::unique_ptr<Component> component) {
    component->object = this;
    Component& c = *component;
    components.push_back(std::move(component));
    if (!IsAlive()) {
        c.liveness.Kill();
        return;
    }
    c.Awake();
}

void EngineObject::UpdateComponents() {
    // Components added during this frame are first updated in the next one.
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n && IsAlive(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive()) continue;
        try {
            c->Update();
        } catch (...) {
            EngineLog::CurrentException();
        }
    }
}

void EngineObject::MarkDestroyed() {
    if (!IsAlive()) return;
    liveness.Kill();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive()) continue;
        c->liveness.Kill();
        try {
            c->OnDestroy();
        } catch (...) {
            EngineLog::CurrentException();
        }
    }
}

void EngineObject::Destroy() {
    scene.Destroy(*this);
}

RoutineHandle Component::StartRoutine(EngineRoutine routine) {
    return Object().GetScene().GetEngine().Routines().Start(Object().Watch(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Object().GetScene().GetEngine().Routines().Stop(handle);
}

Scene::~Scene() {
    DestroyAll();
}

EngineObject& Scene::CreateObject(std::string name) {
    objects.push_back(std::make_unique<EngineObject>(*this, std::move(name), ++nextObjectId));
    return *objects.back();
}

EngineObject* Scene::Find(std::string_view name) const {
    for (const auto& o : objects) {
        if (o->IsAlive() && o->Name() == name) return o.get();
    }
    return nullptr;
}

EngineObject& Scene::FindOrCreate(std::string_view name) {
    if (auto* o = Find(name)) return *o;
    return CreateObject(std::string(name));
}

void Scene::Destroy(EngineObject& object) {
    object.MarkDestroyed();
}

std::size_t Scene::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o->IsAlive(); }));
}

void Scene::UpdateAll() {
    // Objects created during this frame are first updated in the next one.
    const std::size_t n = objects.size();
    for (std::size_t i = 0; i < n; ++i) {
        EngineObject* o = objects[i].get();
        if (o->IsAlive()) o->UpdateComponents();
    }
}

void Scene::CollectDestroyed() {
    std::vector<std::unique_ptr<EngineObject>> dead;
    auto keep =
        std::stable_partition(objects.begin(), objects.end(), [](const auto& o) { return o->IsAlive(); });
    dead.assign(std::make_move_iterator(keep), std::make_move_iterator(objects.end()));
    objects.erase(keep, objects.end());
    dead.clear();  // component destructors may create or destroy objects: the list is settled first
}

void Scene::DestroyAll() {
    // Bounded: destructors that keep making objects cannot hold the shutdown forever.
    for (int round = 0; round < 16 && !objects.empty(); ++round) {
        const std::size_t n = objects.size();
        for (std::size_t i = 0; i < n; ++i) objects[i]->MarkDestroyed();
        CollectDestroyed();
    }
}

}  // namespace oudiro
