/*
 * Turns a registered type description into rows of labels, text fields and buttons for one live
 * object. DrawGUI gets the object's TypeData through ObjectTypeCache; on a type's first request
 * TypeCache builds it from the Inspectable registry, adding fields gathered along the base chain.
 * DrawField and DrawMethod then work on the raw address through the stored accessors, so it must
 * point to an object of the described type. A built TypeData is kept, so a type and its bases must
 * be described before they are first inspected.
 */
#include "devgui/ObjectInspector.h"

#include <cxxabi.h>
#include <charconv>

#include <fmt/format.h>

#include "engine/EngineLog.h"

namespace oudiro::DevGUI {
namespace {

constexpr GUIColor Magenta{1, 0, 1, 1};
constexpr GUIColor Grey{0.5f, 0.5f, 0.5f, 1};

// For example, "std::vector<a::B>" sets cut to 5 at the first "::" and ignores the one at depth 1,
// giving "vector<a::B>"; a name without "::" comes back whole.
std::string LastPart(std::string name) {
    // Template arguments may hold "::" too: cut at the last one outside angle brackets.
    int depth = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

// The case numbers are the positions of the alternatives in InspectValue, so reordering that
// variant means renumbering them here. Index 0, the null value, yields an empty name.
std::string ValueTypeName(const InspectValue& v) {
    switch (v.index()) {
        case 1:
            return "Int32";
        case 2:
            return "String";
        case 3:
            return "Single";
        case 4:
            return "Double";
        case 5:
            return "Boolean";
        case 6:
            return ObjectTypeCache::GetCachedTypeData(std::get<InspectedObject>(v)).typeName;
        default:
            return {};
    }
}

std::string TextForm(const InspectValue& v) {
    if (const float* f = std::get_if<float>(&v)) return fmt::format("{}", *f);
    if (const double* d = std::get_if<double>(&v)) return fmt::format("{}", *d);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (const auto* o = std::get_if<InspectedObject>(&v))
        return ObjectTypeCache::GetCachedTypeData(*o).typeName;
    return {};
}

std::optional<std::int32_t> ParseWhole(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number in range: "12a" stops before the end, "2147483648"
    // overflows, and "-" or an empty text has no digits, so these give no value.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

void DrawField(IGUILayer& gui, const FieldData& field, void* obj) {
    gui.BeginHorizontal();
    gui.Space(20);
    gui.color = Magenta;
    gui.Label(field.typeName, GUIOptions::Width(60));
    gui.color = Grey;
    gui.Label(field.name, GUIOptions::Width(100));
    gui.color = White;
    const InspectValue value = field.GetValue(obj);
    const std::string kind = ValueTypeName(value);
    if (std::holds_alternative<std::monostate>(value)) {
        gui.Label("null", GUIOptions::Width(100));
    } else if (kind == "Int32") {
        const std::string shown = std::to_string(std::get<std::int32_t>(value));
        const std::string typed = gui.TextField(shown, GUIOptions::Width(100));
        // A half-typed number such as "-" does not parse, so the field keeps its old value and the
        // next pass starts from that again.
        if (typed != shown)
            if (auto parsed = ParseWhole(typed)) field.SetValue(obj, *parsed);
    } else if (kind == "String") {
        const std::string& shown = std::get<std::string>(value);
        std::string typed = gui.TextField(shown, GUIOptions::Width(100));
        if (typed != shown) field.SetValue(obj, std::move(typed));
    } else {
        // Single, Double, Boolean and nested objects come here: shown as plain text, not editable,
        // with a log entry on each draw.
        EngineLog::Log("Undefined type: " + kind);
        gui.Label(TextForm(value), GUIOptions::Width(100));
    }
    gui.EndHorizontal();
}

void DrawMethod(IGUILayer& gui, const MethodData& method, void* obj) {
    gui.BeginHorizontal();
    gui.Space(20);
    gui.color = method.isPublic ? White : Grey;
    if (method.numberOfParameters == 0 && gui.Button(method.name)) method.Invoke(obj);
    gui.EndHorizontal();
    gui.color = White;
}

}  // namespace

std::unordered_map<std::type_index, Inspectable::Description>& Inspectable::Registry() {
    // A local static is built on first use, so Describe calls made during static initialisation
    // find it ready. The map does not move its elements when it grows, which keeps a Builder's
    // reference and Find's pointers valid.
    static std::unordered_map<std::type_index, Description> registry;
    return registry;
}

const Inspectable::Description* Inspectable::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : &it->second;
}

std::string Inspectable::ShortName(std::type_index type) {
    if (const Description* d = Find(type)) return d->name;
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free; when it fails, the
    // implementation's raw type name is cut instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return LastPart(status == 0 && name ? name.get() : type.name());
}

const TypeData& TypeCache::GetTypeData(std::type_index type) {
    static std::unordered_map<std::type_index, TypeData> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    TypeData data;
    data.typeName = Inspectable::ShortName(type);
    data.isPrimitive = type == typeid(std::int32_t) || type == typeid(float) || type == typeid(double) ||
                       type == typeid(bool) || type == typeid(char);
    if (const Inspectable::Description* d = Inspectable::Find(type)) {
        data.fieldData = d->fields;
        data.methodData = d->methods;
        // Inherited fields, each reached through the chain of casts to its own base.
        std::function<void*(void*)> toBase = d->toBase;
        const Inspectable::Description* base = d->toBase ? Inspectable::Find(d->base) : nullptr;
        // For Derived from Middle from Root, the first turn adds Middle's fields through
        // Derived-to-Middle; toBase then becomes that cast followed by Middle-to-Root, for Root's
        // fields. The walk also ends at a base that is not described.
        while (base && toBase) {
            for (const FieldData& f : base->fields) {
                if (f.access == MemberAccess::Private) continue;
                FieldData inherited = f;
                // The lambda copies toBase because the loop later replaces it. The cast also
                // corrects the address where a base does not start at the object's own address.
                inherited.get = [toBase, get = f.get](void* o) { return get(toBase(o)); };
                inherited.set = [toBase, set = f.set](void* o, const InspectValue& v) {
                    // The wrapper is itself never empty, so the test in FieldData::SetValue passes
                    // and the original setter has to be tested here.
                    if (set) set(toBase(o), v);
                };
                data.fieldData.push_back(std::move(inherited));
            }
            if (!base->toBase) break;
            toBase = [outer = toBase, inner = base->toBase](void* o) { return inner(outer(o)); };
            base = Inspectable::Find(base->base);
        }
    }
    return cache.emplace(type, std::move(data)).first->second;
}

std::type_index ObjectTypeCache::GetCachedType(const InspectedObject& obj) {
    auto& map = Map();
    auto it = map.find(obj.address);
    return it == map.end() ? obj.type : it->second;
}

const TypeData& ObjectTypeCache::GetCachedTypeData(const InspectedObject& obj) {
    auto& map = Map();
    auto it = map.try_emplace(obj.address, obj.type).first;
    return TypeCache::GetTypeData(it->second);
}

std::unordered_map<const void*, std::type_index>& ObjectTypeCache::Map() {
    static std::unordered_map<const void*, std::type_index> map;
    return map;
}

void ObjectGUI::DrawGUI(IGUILayer& gui, const InspectedObject& obj) {
    if (!obj.address) {
        gui.Label("null");
        return;
    }
    // This reference stays valid while drawing a nested object adds that object's type to the
    // cache, since an unordered_map does not move its elements.
    const TypeData& type = ObjectTypeCache::GetCachedTypeData(obj);
    gui.Label(type.typeName);
    if (!type.fieldData.empty()) {
        gui.Space(2);
        gui.Label("Fields");
        for (const FieldData& f : type.fieldData) DrawField(gui, f, obj.address);
        gui.Space(10);
    }
    if (!type.methodData.empty()) {
        gui.Space(2);
        gui.Label("Methods");
        for (const MethodData& m : type.methodData) DrawMethod(gui, m, obj.address);
        gui.Space(10);
    }
}

}  // namespace oudiro::DevGUI
