/*
 * Owns the descriptors of registered types and finds them by name or by C++ type. Add fills one
 * owning list and two indexes over it, and lookups hand out pointers into that list.
 */
#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

#include "engine/Component.h"

namespace oudiro {

void RegisterEngineTypes(TypeRegistry& registry);

std::string TypeInfo::Name() const {
    const auto dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
    for (const TypeInfo* b = base; b; b = b->base)
        if (b == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry* registry = [] {
        auto* r = new TypeRegistry();
        // The registry is passed in because calling Instance() from here would re-enter the
        // initialisation of the same static.
        RegisterEngineTypes(*r);
        return r;
    }();
    return *registry;
}

TypeRegistry::TypeRegistry() = default;

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // The key has to be built before info is moved from below.
    const std::string key = info.fullName + ", " + info.assemblyName;
    if (byName.contains(key) || byType.contains(info.type))
        throw std::logic_error("Type registered twice: " + key);
    // Each descriptor has its own allocation, so base pointers and builders stay valid while the
    // vector grows.
    types.push_back(std::make_unique<TypeInfo>(std::move(info)));
    TypeInfo* t = types.back().get();
    byName.emplace(key, t);
    byType.emplace(t->type, t);
    return *t;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName, std::string_view assemblyName) const {
    std::string key(fullName);
    key += ", ";
    key += assemblyName;
    auto it = byName.find(key);
    return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
    // With the same full name in two assemblies, the one registered first wins.
    for (const auto& t : types)
        if (t->fullName == fullName) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const EnumInfo* FindEnumInfo(std::type_index type) {
    return TypeRegistry::Instance().FindEnum(type);
}

const TypeInfo* TypeRegistry::RuntimeTypeOf(const Component& component) const {
    // typeid sees the dynamic type and the match is exact: an unregistered subclass gives null,
    // even if its base is registered.
    return Find(std::type_index(typeid(component)));
}

}  // namespace oudiro
