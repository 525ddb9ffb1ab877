#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/EnumInfo.h"

namespace oudiro {

class Component;
class EngineObject;
struct ReadContext;
struct WriteContext;

// One stored field of a component type: its name in templates and how it is written and read.
struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
    std::function<void(Component&, const nlohmann::json&, ReadContext&)> read;
};

// The run-time descriptor of a registered type: its full name ("oudiro.Image"), its assembly
// ("oudiro"), its base, whether it is a class (interfaces are registered as not), how to make
// one, and its stored fields.
struct TypeInfo {
    std::string fullName;
    std::string assemblyName;
    const TypeInfo* base = nullptr;
    bool isClass = true;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;

    // The name after the last dot.
    std::string Name() const;
    // Derived from `other` through its chain of bases; the type itself does not count.
    bool IsSubclassOf(const TypeInfo& other) const;
    bool IsAssignableTo(const TypeInfo& other) const { return this == &other || IsSubclassOf(other); }
};

template <class T>
class TypeBuilder;

// The run-time type registry: resolves a class from its full name and assembly name, and a
// component to its run-time type. Engine types are registered when it is first used; other
// libraries register theirs at start-up:
//
//   TypeRegistry::Instance().Register<Popup, View>("Loomwork.Popup").Field("closeOnBack",
//   &Popup::closeOnBack);
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // A component class (or an abstract one when T cannot be made). Base is void or a
    // registered type.
    template <class T, class Base = void>
    TypeBuilder<T> Register(std::string fullName, std::string assemblyName = "oudiro");
    // A type that is not a class (an interface, a value type): known by name, never stored.
    template <class T>
    void RegisterNonClass(std::string fullName, std::string assemblyName = "oudiro") {
        Add(TypeInfo{std::move(fullName), std::move(assemblyName), nullptr, false, typeid(T), nullptr, {}});
    }

    // The names templates may give an enumeration's values:
    //   r.RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft}, ...});
    template <class E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info{std::move(name), {}};
        for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<long long>(v));
        enums[std::type_index(typeid(E))] = std::move(info);
    }
    const EnumInfo* FindEnum(std::type_index type) const {
        auto it = enums.find(type);
        return it == enums.end() ? nullptr : &it->second;
    }

    const TypeInfo* Find(std::string_view fullName, std::string_view assemblyName) const;
    // By full name in any assembly.
    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    // The most derived registered type of a component.
    const TypeInfo* RuntimeTypeOf(const Component& component) const;

    TypeInfo& Add(TypeInfo info);

private:
    TypeRegistry();
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::type_index, TypeInfo*> byType;
    std::map<std::string, TypeInfo*, std::less<>> byName;  // "full, assembly"
    std::map<std::type_index, EnumInfo> enums;
};

}  // namespace oudiro

#include "engine/assets/FieldCodec.h"

namespace oudiro {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info.fields.push_back({std::move(name),
                               [member](const Component& c, WriteContext& w) {
                                   return FieldCodec<V>::Write(static_cast<const T&>(c).*member, w);
                               },
                               [member](Component& c, const nlohmann::json& j, ReadContext& r) {
                                   FieldCodec<V>::Read(static_cast<T&>(c).*member, j, r);
                               }});
        return *this;
    }
    template <class V>
    TypeBuilder& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        info.fields.push_back({std::move(name),
                               [get](const Component& c, WriteContext& w) {
                                   return FieldCodec<V>::Write(get(static_cast<const T&>(c)), w);
                               },
                               [set](Component& c, const nlohmann::json& j, ReadContext& r) {
                                   V v{};
                                   FieldCodec<V>::Read(v, j, r);
                                   set(static_cast<T&>(c), std::move(v));
                               }});
        return *this;
    }

private:
    TypeInfo& info;
};

template <class T, class Base>
TypeBuilder<T> TypeRegistry::Register(std::string fullName, std::string assemblyName) {
    TypeInfo info;
    info.fullName = std::move(fullName);
    info.assemblyName = std::move(assemblyName);
    info.type = typeid(T);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.base = Of<Base>();
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(Add(std::move(info)));
}

}  // namespace oudiro
