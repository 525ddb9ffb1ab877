#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

// The stored form of a class type: "Full.Name, Assembly", resolved to the registry's type when
// loaded. Two references are equal when their texts are, resolved or not.
//
//   TypeReference r(TypeRegistry::Instance().Of<Image>());  // "oudiro.Image, oudiro"
class TypeReference {
public:
    TypeReference() = default;
    // Throws std::invalid_argument "'{0}' is not a class type." for an interface or value type.
    explicit TypeReference(const TypeInfo* type) { SetType(type); }

    const TypeInfo* Type() const { return type; }
    void SetType(const TypeInfo* value);
    const std::string& FullyQualifiedTypeName() const { return classRef; }

    static std::string GetClassRef(const TypeInfo* type);
    static std::string Serialize(const TypeInfo* type) { return GetClassRef(type); }
    static std::string Serialize(const TypeReference& r) { return GetClassRef(r.Type()); }
    // A reference to what the text resolves to; one with no type and no text when it does not.
    static TypeReference Deserialize(std::string_view classRef);
    // The stored text as loaded, before OnAfterLoad resolves it.
    static TypeReference FromStored(std::string classRef);

    std::string ToString() const;
    friend bool operator==(const TypeReference& a, const TypeReference& b) {
        return a.classRef == b.classRef;
    }

    void OnBeforeStore() {}
    // Resolves the text through the process-wide cache; an unknown class warns
    // "'{0}' was referenced but class type was not found." and leaves no type.
    void OnAfterLoad();

private:
    static const TypeInfo* ResolveCached(const std::string& classRef);
    std::string classRef;
    const TypeInfo* type = nullptr;
};

template <>
struct FieldCodec<TypeReference> {
    static nlohmann::json Write(const TypeReference& r, WriteContext&) { return r.FullyQualifiedTypeName(); }
    static void Read(TypeReference& r, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) {
            ctx.WrongType(j, "a class name (\"Full.Name, Assembly\")");
            return;
        }
        r = TypeReference::FromStored(j.get<std::string>());
        r.OnAfterLoad();
        if (!r.Type()) ctx.Report("unknown class " + j.get<std::string>());
    }
};

}  // namespace oudiro

template <>
struct std::hash<oudiro::TypeReference> {
    std::size_t operator()(const oudiro::TypeReference& r) const noexcept {
        return std::hash<std::string>()(r.FullyQualifiedTypeName());
    }
};
