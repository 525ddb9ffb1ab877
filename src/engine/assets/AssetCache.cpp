/*
 * Finds templates by type in two stores: a dictionary held by a component, which falls back to
 * derived types, and a static list that matches exact types only. Both refer to their templates
 * weakly, so a stored entry does not keep its template alive. Plain copies from either store go
 * through CopyAtZero. The global cache is itself only a weak reference to its component.
 */
#include "engine/assets/AssetCache.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace oudiro {

namespace {
WeakRef<AssetCache>& GlobalRef() {
    static WeakRef<AssetCache> global;
    return global;
}

// Finds the position of t among its object's components, copies the whole object and returns the
// component at the same position. If t is the third component, index is 2 and the result is
// copy.Components().at(2). This relies on the copy keeping the component order.
Component& CopyAtZero(Component& t) {
    const auto& comps = t.Object().Components();
    std::size_t index = 0;
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &t) index = i;
    EngineObject& copy = Instantiate(t.Object(), nullptr, false);
    copy.Transform().anchoredPosition = {};
    copy.Transform().localRotationZ = 0;
    return *copy.Components().at(index);
}
}  // namespace

Component& GameAsset::Instantiate() const {
    Component* t = Template();
    if (!t) throw std::runtime_error("The Object you want to instantiate is null.");
    return CopyAtZero(*t);
}

GameAssetPtr GameAssetDictionary::FindAssetOfType(const TypeInfo* type, bool allowSubclassTypes) const {
    if (!type) return nullptr;
    for (const auto& [key, value] : Entries()) {
        const TypeInfo* kt = key.Type();
        if (!kt) continue;
        // An exact match has no priority: with subclasses allowed, an earlier subclass entry wins
        // over a later exact key.
        if (kt == type || (allowSubclassTypes && kt->IsSubclassOf(*type))) return value;
    }
    return nullptr;
}

AssetCache* AssetCache::Global() {
    return GlobalRef().Get();
}

void AssetCache::InitializeGlobalCache(AssetCache* globalCache) {
    GlobalRef() = MakeWeak(globalCache);
}

void AssetCache::InitializeIfNull() {
    if (Global()) return;
    EngineObject& o = Engine::Current().GetScene().CreateObject("AssetCache");
    o.SetHidden(true);
    InitializeGlobalCache(&o.AddComponent<AssetCache>());
}

void AssetCache::AddAsset(Component& asset) {
    const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(asset);
    if (!t) throw std::logic_error("Type is not registered: " + std::string(typeid(asset).name()));
    assets.Set(TypeReference(t), GameAsset::NewTemplate(asset));
}

GameAssetPtr AssetCache::Lookup(const TypeInfo& type, bool safe) {
    GameAssetPtr found;
    if (assets.TryGetValue(TypeReference(&type), found)) return found;
    auto& reg = TypeRegistry::Instance();
    for (const GameAssetPtr& a : assets.Values()) {
        Component* t = a ? a->Template() : nullptr;
        if (!t) continue;
        const TypeInfo* rt = reg.RuntimeTypeOf(*t);
        // Compares the template's run-time type, not the key it was filed under. The loop runs on,
        // so a later match replaces an earlier one.
        if (rt && rt->IsSubclassOf(type)) found = a;
    }
    if (found || safe) return found;
    throw std::runtime_error("Could not find asset of type '" + type.Name() + "' in AssetCache.");
}

std::vector<TemplateCache::TemplateData>& TemplateCache::List() {
    static std::vector<TemplateData> list;
    return list;
}

void TemplateCache::Add(Component& component) {
    // Duplicates are not checked: adding a component twice counts twice.
    List().push_back({MakeWeak(&component), TypeRegistry::Instance().RuntimeTypeOf(component)});
}

Component* TemplateCache::Get(const TypeInfo& type) {
    for (const TemplateData& d : List())
        if (d.type == &type) return d.component.Get();
    EngineLog::Warning("Object of type " + type.fullName + " was not previously cached.");
    return nullptr;
}

Component& TemplateCache::InstantiateCopy(Component* t) {
    if (!t) throw std::runtime_error("The Object you want to instantiate is null.");
    return CopyAtZero(*t);
}

void TemplateCache::ClearAll() {
    List().clear();
}

std::size_t TemplateCache::Count() {
    return List().size();
}

void PreCacheTemplates::Awake() {
    for (const auto& c : components)
        if (Component* t = c.Get()) TemplateCache::Add(*t);
}

}  // namespace oudiro
