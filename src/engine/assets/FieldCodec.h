#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/assets/EnumInfo.h"

namespace oudiro {

class EngineObject;
class ResourceLibrary;
class Scene;
class TemplateLibrary;
struct Gradient;
struct TypeInfo;

// One fault found while reading a template: the file, the object's path from the template's root,
// the key inside the object ("components[1].fontSize") and what is wrong.
struct TemplateReport {
    std::string file;
    std::string path;
    std::string key;
    std::string message;
    // "file: path: key: message"
    std::string ToString() const;
};

// What reading a template needs: where names of sprites, clips and other templates resolve, the
// root of the tree being read (references inside it are paths from it), and the references to
// settle once the whole tree exists. Faults are reported (logged and kept in `reports`) with
// the object and key being read, and the value keeps its default.
struct ReadContext {
    Scene* scene = nullptr;
    ResourceLibrary* resources = nullptr;
    TemplateLibrary* templates = nullptr;
    EngineObject* root = nullptr;
    std::string source;  // the file
    std::vector<std::function<void()>> fixups;
    std::vector<TemplateReport>* reports = nullptr;
    std::string objectPath;  // of the object being read
    std::string key;         // being read inside it

    void Report(std::string message);
    // The value at the current key is not of the kind expected ("a number").
    void WrongType(const nlohmann::json& found, std::string_view expected);
    // Reports every key of the object `j` that is not among `known`.
    void CheckKeys(const nlohmann::json& j, std::initializer_list<std::string_view> known);
};

// Appends a part to the context's key for its scope: KeyScope k(ctx, ".fontSize").
class KeyScope {
public:
    KeyScope(ReadContext& ctx, std::string_view part) : ctx(ctx), size(ctx.key.size()) { ctx.key += part; }
    ~KeyScope() { ctx.key.resize(size); }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

private:
    ReadContext& ctx;
    std::size_t size;
};

struct WriteContext {
    const EngineObject* root = nullptr;
};

// References in templates: {"ref": "Child/Grandchild"} (names) or {"ref": [0, 2]} (child
// indices) from the root, "" or [] for the root; {"object": id} for an object outside the tree;
// {"template": "ui/cell.json"} for another template's root. A component reference adds its
// "type" (a class reference) and optionally "index" among components of that type.
EngineObject* ResolveObjectRef(const nlohmann::json& j, ReadContext& ctx);
Component* ResolveComponentRef(const nlohmann::json& j, ReadContext& ctx, const TypeInfo* wanted);
nlohmann::json WriteObjectRef(const EngineObject* o, WriteContext& ctx);
nlohmann::json WriteComponentRef(const Component* c, WriteContext& ctx);
const Sprite* ResolveSprite(const nlohmann::json& j, ReadContext& ctx);
const AudioClip* ResolveClip(const nlohmann::json& j, ReadContext& ctx);
nlohmann::json WriteGradient(const Gradient& g);
void ReadGradient(Gradient& g, const nlohmann::json& j);
const TypeInfo* TypeOfComponentClass(std::type_index t);

template <class V, class Enable = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static nlohmann::json Write(const V& v, WriteContext&) { return v; }
    static void Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        if constexpr (std::is_same_v<V, bool>) {
            if (j.is_boolean())
                v = j.get<bool>();
            else
                ctx.WrongType(j, "true or false");
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (j.is_string())
                v = j.get<std::string>();
            else
                ctx.WrongType(j, "a text");
        } else if constexpr (std::is_integral_v<V>) {
            const double d = j.is_number() ? j.get<double>() : 0.5;
            if (!j.is_number() || d != std::floor(d)) {
                ctx.WrongType(j, "a whole number");
            } else if (d < static_cast<double>(std::numeric_limits<V>::min()) ||
                       d > static_cast<double>(std::numeric_limits<V>::max())) {
                ctx.Report("the number " + j.dump() + " is out of range");
            } else if (j.is_number_unsigned()) {
                v = static_cast<V>(j.get<unsigned long long>());
            } else if (j.is_number_integer()) {
                v = static_cast<V>(j.get<long long>());
            } else {
                v = static_cast<V>(d);
            }
        } else {
            if (j.is_number())
                v = j.get<V>();
            else
                ctx.WrongType(j, "a number");
        }
    }
};

// By name ("MiddleCenter") where the enumeration's names are registered, or by number.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static nlohmann::json Write(const V& v, WriteContext&) { return static_cast<long long>(v); }
    static void Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        const EnumInfo* info = FindEnumInfo(typeid(V));
        if (j.is_number_integer()) {
            const long long n = j.get<long long>();
            if (info) {
                bool known = false;
                for (const auto& [name, value] : info->values) known = known || value == n;
                if (!known) {
                    ctx.Report("no value " + std::to_string(n) + " in " + info->name);
                    return;
                }
            }
            v = static_cast<V>(n);
        } else if (j.is_string()) {
            const std::string text = j.get<std::string>();
            if (info)
                for (const auto& [name, value] : info->values)
                    if (name == text) {
                        v = static_cast<V>(value);
                        return;
                    }
            ctx.Report("unknown name \"" + text + "\"" + (info ? " of " + info->name : std::string()));
        } else {
            ctx.WrongType(j, "a name or a number");
        }
    }
};

template <>
struct FieldCodec<Vector2> {
    static nlohmann::json Write(const Vector2& v, WriteContext&) { return {v.x, v.y}; }
    static void Read(Vector2& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
            v = {j[0], j[1]};
        else
            ctx.WrongType(j, "[x, y]");
    }
};

template <>
struct FieldCodec<Vector3> {
    static nlohmann::json Write(const Vector3& v, WriteContext&) { return {v.x, v.y, v.z}; }
    static void Read(Vector3& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
            v = {j[0], j[1], j[2]};
        else
            ctx.WrongType(j, "[x, y, z]");
    }
};

template <>
struct FieldCodec<Rect> {
    static nlohmann::json Write(const Rect& v, WriteContext&) { return {v.x, v.y, v.width, v.height}; }
    static void Read(Rect& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
            j[3].is_number())
            v = {j[0], j[1], j[2], j[3]};
        else
            ctx.WrongType(j, "[x, y, width, height]");
    }
};

// "#RRGGBBAA" (or any form Color::Parse reads) or [r, g, b, a] from 0 to 1.
template <>
struct FieldCodec<Color> {
    static nlohmann::json Write(const Color& c, WriteContext&) { return {c.r, c.g, c.b, c.a}; }
    static void Read(Color& c, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_string()) {
            if (auto p = Color::Parse(j.get<std::string>()))
                c = *p;
            else
                ctx.Report("\"" + j.get<std::string>() + "\" is not a colour");
        } else if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() &&
                   j[2].is_number() && j[3].is_number()) {
            c = {j[0], j[1], j[2], j[3]};
        } else {
            ctx.WrongType(j, "a colour (\"#RRGGBBAA\" or [r, g, b, a])");
        }
    }
};

template <>
struct FieldCodec<const Sprite*> {
    static nlohmann::json Write(const Sprite* s, WriteContext&) {
        return s ? nlohmann::json(s->resourceName) : nlohmann::json();
    }
    static void Read(const Sprite*& s, const nlohmann::json& j, ReadContext& ctx) {
        s = ResolveSprite(j, ctx);
    }
};

template <>
struct FieldCodec<const AudioClip*> {
    static nlohmann::json Write(const AudioClip* c, WriteContext&) {
        return c ? nlohmann::json(c->name) : nlohmann::json();
    }
    static void Read(const AudioClip*& c, const nlohmann::json& j, ReadContext& ctx) {
        c = ResolveClip(j, ctx);
    }
};

template <>
struct FieldCodec<WeakRef<EngineObject>> {
    static nlohmann::json Write(const WeakRef<EngineObject>& v, WriteContext& w) {
        return WriteObjectRef(v.Get(), w);
    }
    static void Read(WeakRef<EngineObject>& v, const nlohmann::json& j, ReadContext& ctx);
};

template <class T>
struct FieldCodec<WeakRef<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static nlohmann::json Write(const WeakRef<T>& v, WriteContext& w) {
        return WriteComponentRef(v.Get(), w);
    }
    static void Read(WeakRef<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_object()) {
            ctx.WrongType(j, "a reference ({\"ref\": ...}, {\"template\": ...}) or null");
            return;
        }
        WeakRef<T>* field = &v;
        nlohmann::json copy = j;
        ReadContext* c = &ctx;
        ctx.fixups.push_back([field, copy, c, path = ctx.objectPath, key = ctx.key] {
            c->objectPath = path;
            c->key = key;
            Component* found = ResolveComponentRef(copy, *c, TypeOfComponentClass(typeid(T)));
            T* t = dynamic_cast<T*>(found);
            *field = t ? WeakRef<T>(t, t->Watch()) : WeakRef<T>();
        });
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static nlohmann::json Write(const std::vector<V>& v, WriteContext& w) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e, w));
        return a;
    }
    static void Read(std::vector<V>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.WrongType(j, "a list");
            return;
        }
        v.clear();
        v.resize(j.size());  // sized first: reference fix-ups point into it
        for (std::size_t i = 0; i < j.size(); ++i) {
            KeyScope k(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<V>::Read(v[i], j[i], ctx);
        }
    }
};

template <>
struct FieldCodec<Gradient> {
    static nlohmann::json Write(const Gradient& g, WriteContext&) { return WriteGradient(g); }
    static void Read(Gradient& g, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) ctx.WrongType(j, "a list of [time, colour]");
        ReadGradient(g, j);
    }
};

// A plain record stored as a JSON object of its fields, read strictly: specialise RecordFields
// with a Visit that names each field once.
//
//   template <> struct RecordFields<CardBack> {
//       static constexpr bool isRecord = true;
//       template <class F> static void Visit(F&& f) { f("name", &CardBack::name); }
//   };
template <class T>
struct RecordFields {
    static constexpr bool isRecord = false;
};

template <class V>
struct FieldCodec<V, std::enable_if_t<RecordFields<V>::isRecord>> {
    static nlohmann::json Write(const V& v, WriteContext& w) {
        nlohmann::json out = nlohmann::json::object();
        RecordFields<V>::Visit([&](const char* name, auto V::*member) {
            using M = std::remove_cvref_t<decltype(v.*member)>;
            out[name] = FieldCodec<M>::Write(v.*member, w);
        });
        return out;
    }
    static void Read(V& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.WrongType(j, "an object");
            return;
        }
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            bool known = false;
            RecordFields<V>::Visit([&](const char* name, auto) { known = known || key == name; });
            if (!known) {
                KeyScope k(ctx, "." + key);
                ctx.Report("unknown key");
            }
        }
        RecordFields<V>::Visit([&](const char* name, auto V::*member) {
            using M = std::remove_cvref_t<decltype(v.*member)>;
            if (auto it = j.find(name); it != j.end()) {
                KeyScope k(ctx, std::string(".") + name);
                FieldCodec<M>::Read(v.*member, *it, ctx);
            }
        });
    }
};

}  // namespace oudiro
