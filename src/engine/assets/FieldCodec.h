#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace oudiro {

class EngineObject;
class ResourceLibrary;
class Scene;
class TemplateLibrary;
struct Gradient;
struct TypeInfo;

// What reading a template needs: where names of sprites, clips and other templates resolve, the
// root of the tree being read (references inside it are paths from it), and the references to
// settle once the whole tree exists.
struct ReadContext {
    Scene* scene = nullptr;
    ResourceLibrary* resources = nullptr;
    TemplateLibrary* templates = nullptr;
    EngineObject* root = nullptr;
    std::string source;  // for warnings
    std::vector<std::function<void()>> fixups;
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
    static void Read(V& v, const nlohmann::json& j, ReadContext&) {
        if constexpr (std::is_same_v<V, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (j.is_string()) v = j.get<std::string>();
        } else {
            if (j.is_number()) v = j.get<V>();
        }
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static nlohmann::json Write(const V& v, WriteContext&) { return static_cast<long long>(v); }
    static void Read(V& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_number_integer()) v = static_cast<V>(j.get<long long>());
    }
};

template <>
struct FieldCodec<Vector2> {
    static nlohmann::json Write(const Vector2& v, WriteContext&) { return {v.x, v.y}; }
    static void Read(Vector2& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) v = {j[0], j[1]};
    }
};

template <>
struct FieldCodec<Vector3> {
    static nlohmann::json Write(const Vector3& v, WriteContext&) { return {v.x, v.y, v.z}; }
    static void Read(Vector3& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
            v = {j[0], j[1], j[2]};
    }
};

template <>
struct FieldCodec<Rect> {
    static nlohmann::json Write(const Rect& v, WriteContext&) { return {v.x, v.y, v.width, v.height}; }
    static void Read(Rect& v, const nlohmann::json& j, ReadContext&) {
        if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() &&
            j[3].is_number())
            v = {j[0], j[1], j[2], j[3]};
    }
};

// "#RRGGBBAA" (or any form Color::Parse reads) or [r, g, b, a] from 0 to 1.
template <>
struct FieldCodec<Color> {
    static nlohmann::json Write(const Color& c, WriteContext&) { return {c.r, c.g, c.b, c.a}; }
    static void Read(Color& c, const nlohmann::json& j, ReadContext&) {
        if (j.is_string()) {
            if (auto p = Color::Parse(j.get<std::string>())) c = *p;
        } else if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() &&
                   j[2].is_number() && j[3].is_number()) {
            c = {j[0], j[1], j[2], j[3]};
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
        WeakRef<T>* field = &v;
        nlohmann::json copy = j;
        ReadContext* c = &ctx;
        ctx.fixups.push_back([field, copy, c] {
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
        if (!j.is_array()) return;
        v.clear();
        v.resize(j.size());  // sized first: reference fix-ups point into it
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<V>::Read(v[i], j[i], ctx);
    }
};

template <>
struct FieldCodec<Gradient> {
    static nlohmann::json Write(const Gradient& g, WriteContext&) { return WriteGradient(g); }
    static void Read(Gradient& g, const nlohmann::json& j, ReadContext&) { ReadGradient(g, j); }
};

}  // namespace oudiro
