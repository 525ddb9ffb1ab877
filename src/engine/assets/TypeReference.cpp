/*
 * Turns "Full.Name, Assembly" text into registered class types and back. Setting a type derives
 * the text from it, while loading runs the other way: FromStored only keeps the text, and
 * OnAfterLoad must follow before Type() has an answer. Deserialize and OnAfterLoad share one cache
 * in front of the registry.
 */
#include "engine/assets/TypeReference.h"

#include <map>
#include <stdexcept>

#include "engine/EngineLog.h"

namespace oudiro {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& CachedTypes() {
    static std::map<std::string, const TypeInfo*, std::less<>> cache;
    return cache;
}

// Text without a comma never resolves, and spaces after the comma are dropped. Interfaces and
// value types give null here, so SetType cannot throw when Deserialize passes it the result.
const TypeInfo* Lookup(const std::string& classRef) {
    const auto comma = classRef.find(',');
    if (comma == std::string::npos) return nullptr;
    std::string_view assembly = std::string_view(classRef).substr(comma + 1);
    while (!assembly.empty() && assembly.front() == ' ') assembly.remove_prefix(1);
    const TypeInfo* t = TypeRegistry::Instance().Find(std::string_view(classRef).substr(0, comma), assembly);
    return t && t->isClass ? t : nullptr;
}
}  // namespace

void TypeReference::SetType(const TypeInfo* value) {
    if (value && !value->isClass)
        throw std::invalid_argument("'" + value->fullName + "' is not a class type.");
    type = value;
    classRef = GetClassRef(value);
}

std::string TypeReference::GetClassRef(const TypeInfo* t) {
    return t ? t->fullName + ", " + t->assemblyName : std::string();
}

const TypeInfo* TypeReference::ResolveCached(const std::string& text) {
    auto& cache = CachedTypes();
    if (auto it = cache.find(text); it != cache.end()) return it->second;
    const TypeInfo* t = Lookup(text);
    // Misses are stored as null too, so a type has to be registered before its text is first
    // resolved.
    cache.emplace(text, t);
    return t;
}

TypeReference TypeReference::Deserialize(std::string_view text) {
    TypeReference r;
    if (text.empty()) return r;
    if (const TypeInfo* t = ResolveCached(std::string(text))) r.SetType(t);
    return r;
}

TypeReference TypeReference::FromStored(std::string text) {
    TypeReference r;
    r.classRef = std::move(text);
    return r;
}

void TypeReference::OnAfterLoad() {
    if (classRef.empty()) {
        type = nullptr;
        return;
    }
    type = ResolveCached(classRef);
    // classRef is kept on failure, so an unresolved reference still compares and is written with
    // its text.
    if (!type) EngineLog::Warning("'" + classRef + "' was referenced but class type was not found.");
}

std::string TypeReference::ToString() const {
    if (!type) {
        const auto comma = classRef.find(',');
        if (!classRef.empty() && comma != std::string::npos) return "*" + classRef.substr(0, comma);
        return "(None)";
    }
    return type->fullName;
}

}  // namespace oudiro
