#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/assets/SerializedDictionary.h"
#include "engine/assets/TemplateIO.h"
#include "engine/assets/TypeReference.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

// The registered class of T; throws for an unregistered type and, like a type reference,
// std::invalid_argument "'{0}' is not a class type." for an interface.
template <class T>
const TypeInfo& ClassTypeOf() {
    const TypeInfo* t = TypeRegistry::Instance().Of<T>();
    if (!t) throw std::logic_error(std::string("Type is not registered: ") + typeid(T).name());
    if (!t->isClass) throw std::invalid_argument("'" + t->fullName + "' is not a class type.");
    return *t;
}

// One cached template: a component on a template object (or a configuration component).
struct GameAsset {
    WeakRef<Component> templateRef;

    static std::shared_ptr<GameAsset> NewTemplate(Component& t) {
        auto a = std::make_shared<GameAsset>();
        a->templateRef = WeakRef<Component>(&t, t.Watch());
        return a;
    }
    Component* Template() const { return templateRef.Get(); }
    // A copy of the template's object at position zero with no parent; its copy of the template.
    Component& Instantiate() const;
    // The template as a T (std::bad_cast otherwise), copied with its object under `parent`.
    template <class T>
    T& InstantiateComponent(EngineObject* parent, bool instantiateInWorldSpace) const {
        Component* t = Template();
        T* typed = dynamic_cast<T*>(t);
        if (!typed) throw std::bad_cast();
        return oudiro::Instantiate(*typed, parent, instantiateInWorldSpace);
    }
};

using GameAssetPtr = std::shared_ptr<GameAsset>;

template <>
struct FieldCodec<GameAssetPtr> {
    static nlohmann::json Write(const GameAssetPtr& a, WriteContext& w) {
        return {{"template", a ? WriteComponentRef(a->Template(), w) : nlohmann::json()}};
    }
    static void Read(GameAssetPtr& a, const nlohmann::json& j, ReadContext& ctx) {
        a = std::make_shared<GameAsset>();
        if (!j.is_object()) {
            ctx.WrongType(j, "{\"template\": ...}");
            return;
        }
        ctx.CheckKeys(j, {"template"});
        if (j.contains("template")) {
            KeyScope k(ctx, ".template");
            FieldCodec<WeakRef<Component>>::Read(a->templateRef, j["template"], ctx);
        }
    }
};

class GameAssetDictionary : public SerializedDictionary<TypeReference, GameAssetPtr> {
public:
    // The first entry, in enumeration order, whose key's type is `type` or, when allowed, a
    // proper subclass of it; keys that did not resolve are passed over.
    GameAssetPtr FindAssetOfType(const TypeInfo* type, bool allowSubclassTypes) const;
};

template <>
struct FieldCodec<GameAssetDictionary> : FieldCodec<SerializedDictionary<TypeReference, GameAssetPtr>> {};

// Answers which authored object stands for a type: exact key first, else the last cached
// template whose run-time type derives from it. One global cache serves the whole program;
// views carry caches of their own.
//
//   AssetCache::InitializeIfNull();
//   AssetCache::Global()->AddAsset(serverConfig);
//   auto* config = AssetCache::Global()->GetAsset<ServerConfig>();
class AssetCache : public Component {
public:
    GameAssetDictionary assets;
    GameAssetDictionary& Assets() { return assets; }

    // The global cache, or null before one is installed (or after its engine ended).
    static AssetCache* Global();
    static void InitializeGlobalCache(AssetCache* globalCache);
    // Installs a new, empty global cache on a hidden object when there is none.
    static void InitializeIfNull();

    void AddAsset(Component& asset);
    template <class T>
    bool ContainsAsset() {
        return assets.ContainsKey(TypeReference(&ClassTypeOf<T>()));
    }
    template <class T>
    T* GetAsset(bool nullIfNotFound = false) {
        GameAssetPtr a = Lookup(ClassTypeOf<T>(), nullIfNotFound);
        if (!a) return nullptr;
        T* t = dynamic_cast<T*>(a->Template());
        if (!t) throw std::bad_cast();
        return t;
    }
    template <class T>
    T& InstantiateAsset() {
        GameAssetPtr a = Lookup(ClassTypeOf<T>(), false);
        T* t = dynamic_cast<T*>(&a->Instantiate());
        if (!t) throw std::bad_cast();
        return *t;
    }
    template <class T>
    T& InstantiateComponent(EngineObject* parent, bool instantiateInWorldSpace = false) {
        return Lookup(ClassTypeOf<T>(), false)
            ->template InstantiateComponent<T>(parent, instantiateInWorldSpace);
    }

private:
    GameAssetPtr Lookup(const TypeInfo& type, bool safe);
};

// A class-wide list of component templates looked up by exact type.
class TemplateCache {
public:
    struct TemplateData {
        WeakRef<Component> component;
        const TypeInfo* type = nullptr;
    };
    static void Add(Component& component);
    // The first template of exactly type T, or null with the warning
    // "Object of type {full name} was not previously cached.".
    template <class T>
    static T* Get() {
        return dynamic_cast<T*>(Get(ClassTypeOf<T>()));
    }
    // A copy at position zero with no parent; throws when nothing was cached.
    template <class T>
    static T& Instantiate() {
        return dynamic_cast<T&>(InstantiateCopy(Get<T>()));
    }
    static void ClearAll();
    static std::size_t Count();

private:
    static Component* Get(const TypeInfo& type);
    static Component& InstantiateCopy(Component* t);
    static std::vector<TemplateData>& List();
};

// Adds its templates to the template cache when it wakes.
class PreCacheTemplates : public Component {
public:
    std::vector<WeakRef<Component>> components;

protected:
    void Awake() override;
};

}  // namespace oudiro
