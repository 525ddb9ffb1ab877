/*
 * Turns a tree of engine objects into JSON and back, and copies live objects by doing both in a
 * row. Reading has two passes: ReadNode creates objects and components and fills plain values,
 * while references are queued in the ReadContext and settled by ReadTemplate once the whole tree
 * exists. The root stays inactive until then and gets its authored active flag last.
 * TemplateLibrary keeps one loaded instance per path under a hidden, inactive holder and clones it
 * on request. A nested template goes through the same library, so loading can re-enter itself.
 */
#include "engine/assets/TemplateIO.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/assets/TypeReference.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/ParticleSystem.h"

namespace oudiro {

using nlohmann::json;

namespace {

// The root has depth 0, so 65 levels fit. A deeper object is reported and dropped with its
// subtree, which bounds ReadNode's recursion.
constexpr int MaxDepth = 64;

json WriteRect(const RectTransform& t) {
    // An empty context will do, because the vector codecs don't look at it.
    WriteContext w;
    return {{"anchorMin", FieldCodec<Vector2>::Write(t.anchorMin, w)},
            {"anchorMax", FieldCodec<Vector2>::Write(t.anchorMax, w)},
            {"anchoredPosition", FieldCodec<Vector2>::Write(t.anchoredPosition, w)},
            {"sizeDelta", FieldCodec<Vector2>::Write(t.sizeDelta, w)},
            {"pivot", FieldCodec<Vector2>::Write(t.pivot, w)},
            {"scale", FieldCodec<Vector3>::Write(t.localScale, w)},
            {"z", t.localPositionZ},
            {"rotation", t.localRotationZ}};
}

// Keys absent from the JSON leave the transform as it is, so a node built from a nested template
// overrides only what it names.
void ReadRect(RectTransform& t, const json& j, ReadContext& ctx) {
    KeyScope rect(ctx, "rect");
    if (!j.is_object()) {
        ctx.WrongType(j, "an object");
        return;
    }
    ctx.CheckKeys(
        j, {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot", "scale", "z", "rotation"});
    // The codec is chosen from the member's own type. The nested scope makes faults read like
    // "rect.pivot".
    auto field = [&](const char* k, auto& v) {
        if (auto it = j.find(k); it != j.end()) {
            KeyScope key(ctx, std::string(".") + k);
            FieldCodec<std::remove_cvref_t<decltype(v)>>::Read(v, *it, ctx);
        }
    };
    field("anchorMin", t.anchorMin);
    field("anchorMax", t.anchorMax);
    field("anchoredPosition", t.anchoredPosition);
    field("sizeDelta", t.sizeDelta);
    field("pivot", t.pivot);
    field("scale", t.localScale);
    field("z", t.localPositionZ);
    field("rotation", t.localRotationZ);
}

// The type and its bases, outermost base first: for C derived from B derived from A the result is
// A, B, C. A null type gives an empty chain.
std::vector<const TypeInfo*> Chain(const TypeInfo* t) {
    std::vector<const TypeInfo*> chain;
    for (; t; t = t->base) chain.insert(chain.begin(), t);
    return chain;
}

json WriteNode(const EngineObject& o, WriteContext& w) {
    json node{{"name", o.Name()}, {"active", o.ActiveSelf()}, {"rect", WriteRect(o.Transform())}};
    json comps = json::array();
    for (const auto& c : o.Components()) {
        // Components on their way out are not copied, and the same test is applied to children
        // below.
        if (!c->IsAlive() || c->IsDestroyRequested()) continue;
        const TypeInfo* t = TypeRegistry::Instance().RuntimeTypeOf(*c);
        if (!t) {
            EngineLog::Warning("A component of " + o.Name() + " has no registered type and is not copied");
            continue;
        }
        // The type is written as a class reference, which FindType takes apart again on reading.
        json cj{{"type", TypeReference::GetClassRef(t)}, {"enabled", c->Enabled()}};
        // Bases come first, so where a derived type reuses a field name its value replaces the
        // base's under that key.
        for (const TypeInfo* link : Chain(t))
            for (const FieldInfo& f : link->fields) cj[f.name] = f.write(*c, w);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    json kids = json::array();
    for (const EngineObject* k : o.Children())
        if (k->IsAlive() && !k->IsDestroyRequested()) kids.push_back(WriteNode(*k, w));
    node["children"] = std::move(kids);
    return node;
}

// Accepts a bare type name or "Name, Assembly". For "Game.Card, Core" the part after the comma is
// " Core", trimmed to "Core", and the lookup uses both parts.
const TypeInfo* FindType(const std::string& name) {
    const auto comma = name.find(',');
    auto& reg = TypeRegistry::Instance();
    if (comma == std::string::npos) return reg.Find(name);
    std::string_view assembly = std::string_view(name).substr(comma + 1);
    while (!assembly.empty() && assembly.front() == ' ') assembly.remove_prefix(1);
    return reg.Find(std::string_view(name).substr(0, comma), assembly);
}

EngineObject* ReadNode(const json& j, EngineObject* parent, ReadContext& ctx, bool isRoot, int depth);

// Adds the listed components in order. A faulty entry is reported and skipped, and the entries
// after it are still read.
void ReadComponents(EngineObject& o, const json& list, ReadContext& ctx) {
    KeyScope components(ctx, "components");
    if (!list.is_array()) {
        ctx.WrongType(list, "a list");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& cj = list[i];
        KeyScope index(ctx, "[" + std::to_string(i) + "]");
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Report("a component without a type");
            continue;
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* t = FindType(typeName);
        // A type that is registered but has no create function can't be built, so it is treated
        // like an unknown one.
        if (!t || !t->create) {
            KeyScope type(ctx, ".type");
            ctx.Report("unknown component type " + typeName);
            continue;
        }
        Component& c = o.AddComponent(t->create());
        const auto chain = Chain(t);
        // Checked by hand instead of with CheckKeys, as the permitted names depend on the
        // component's type chain.
        for (const auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            bool known = key == "enabled";
            for (const TypeInfo* link : chain)
                for (const FieldInfo& f : link->fields) known = known || f.name == key;
            if (!known) {
                KeyScope k(ctx, "." + key);
                ctx.Report("unknown key of " + t->fullName);
            }
        }
        if (auto it = cj.find("enabled"); it != cj.end()) {
            KeyScope k(ctx, ".enabled");
            // Starts as true, so a value of the wrong kind is reported and the component ends up
            // enabled.
            bool enabled = true;
            FieldCodec<bool>::Read(enabled, *it, ctx);
            c.SetEnabled(enabled);
        }
        // Only fields present in the JSON are read; the others keep what the new component was
        // created with. Reference fields merely queue a fix-up here that holds the field's
        // address.
        for (const TypeInfo* link : chain)
            for (const FieldInfo& f : link->fields)
                if (auto it = cj.find(f.name); it != cj.end()) {
                    KeyScope k(ctx, "." + f.name);
                    f.read(c, *it, ctx);
                }
    }
}

EngineObject* ReadNode(const json& j, EngineObject* parent, ReadContext& ctx, bool isRoot, int depth) {
    if (!j.is_object()) {
        ctx.WrongType(j, "an object");
        return nullptr;
    }
    if (depth > MaxDepth) {
        ctx.Report("objects nested too deep");
        return nullptr;
    }
    // Kept so that each later exit can restore it; otherwise the next sibling's faults would be
    // reported under this object's path.
    const std::string parentPath = ctx.objectPath;
    {
        // A provisional name for faults found before the object exists: its own name, else the
        // template's path in brackets, such as "[ui/cell.json]", else "Object". The real name
        // replaces it once the object is made.
        const std::string jsonName = j.contains("name") && j["name"].is_string()
                                         ? j["name"].get<std::string>()
                                     : j.contains("template") && j["template"].is_string()
                                         ? "[" + j["template"].get<std::string>() + "]"
                                         : "Object";
        ctx.objectPath = isRoot ? jsonName : parentPath + "/" + jsonName;
    }
    ctx.CheckKeys(j, {"name", "active", "rect", "components", "children", "template"});
    // Reports a key of the wrong kind but lets reading go on; the code below tests the kinds again
    // and falls back to defaults.
    auto typed = [&](const char* k, bool ok, std::string_view expected) {
        if (auto it = j.find(k); it != j.end() && !ok) {
            KeyScope key(ctx, k);
            ctx.WrongType(*it, expected);
        }
    };
    typed("name", !j.contains("name") || j["name"].is_string(), "a text");
    typed("active", !j.contains("active") || j["active"].is_boolean(), "true or false");
    typed("template", !j.contains("template") || j["template"].is_string(), "a template's path");
    typed("children", !j.contains("children") || j["children"].is_array(), "a list");
    // Missing or not a boolean counts as active.
    const bool active = !j.contains("active") || !j["active"].is_boolean() || j["active"].get<bool>();
    EngineObject* o = nullptr;
    if (auto t = j.find("template"); t != j.end() && t->is_string() && ctx.templates) {
        // This is the library's shared instance, so it is cloned below and not attached to the
        // tree itself. A template that is still being loaded comes back as null, which ends a
        // cycle here.
        EngineObject* source = ctx.templates->Load(t->get<std::string>());
        if (!source) {
            KeyScope key(ctx, "template");
            ctx.Report("no template " + t->get<std::string>());
            ctx.objectPath = parentPath;
            return nullptr;
        }
        o = &Instantiate(*source, parent, false);
        // Instantiate appends "(Clone)" to the name; a nested template should carry its plain one
        // unless the node gives another.
        o->SetName(source->Name());
        // The root is held inactive whatever the JSON says. ReadTemplate applies the authored flag
        // after references are settled.
        o->SetActive(isRoot ? false : active);
    } else {
        std::string name =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Object";
        o = &ctx.scene->CreateObject(std::move(name), parent, isRoot ? false : active);
    }
    if (j.contains("name") && j["name"].is_string()) o->SetName(j["name"].get<std::string>());
    if (isRoot) ctx.root = o;
    ctx.objectPath = isRoot ? o->Name() : parentPath + "/" + o->Name();
    // On a nested template these steps work on top of the clone: the rect overrides single values,
    // while components and children are added to those it already has.
    if (j.contains("rect")) ReadRect(o->Transform(), j["rect"], ctx);
    if (j.contains("components")) ReadComponents(*o, j["components"], ctx);
    if (auto kids = j.find("children"); kids != j.end() && kids->is_array())
        for (const json& k : *kids) ReadNode(k, o, ctx, false, depth + 1);
    ctx.objectPath = parentPath;
    return o;
}

}  // namespace

std::string TemplateReport::ToString() const {
    // With only a file and a message the result is "ui/a.json: (root): -: not valid JSON".
    return file + ": " + (path.empty() ? std::string("(root)") : path) + ": " + (key.empty() ? "-" : key) +
           ": " + message;
}

void ReadContext::Report(std::string message) {
    TemplateReport r{source, objectPath, key, std::move(message)};
    // Logged before the report is moved into the list, since the text is built from it.
    EngineLog::Warning("Template " + r.ToString());
    if (reports) reports->push_back(std::move(r));
}

void ReadContext::WrongType(const json& found, std::string_view expected) {
    Report("expected " + std::string(expected) + ", found " + (found.is_null() ? "null" : found.dump()));
}

void ReadContext::CheckKeys(const json& j, std::initializer_list<std::string_view> known) {
    // Silent for anything but an object; callers report the wrong kind themselves.
    if (!j.is_object()) return;
    for (const auto& [k, v] : j.items()) {
        bool found = false;
        for (std::string_view n : known) found = found || n == k;
        if (found) continue;
        // Inside "components[1]" an unknown "foo" is reported as "components[1].foo"; at the top
        // of a node the key is empty and no dot is added.
        KeyScope scope(*this, key.empty() ? k : "." + k);
        Report("unknown key");
    }
}

json WriteTemplate(const EngineObject& root) {
    // Knowing the root lets references inside the tree be written as child indices, so a copy
    // points at its own objects. Those leading outside are written by object id and still point at
    // the same object.
    WriteContext w{&root};
    return WriteNode(root, w);
}

EngineObject* ReadTemplate(const json& j, Engine& engine, EngineObject* parent, const std::string& source) {
    if (!j.is_object()) {
        EngineLog::Warning("Not a template: " + source);
        return nullptr;
    }
    ReadContext ctx;
    ctx.scene = &engine.GetScene();
    ctx.resources = &engine.Resources();
    ctx.templates = &engine.Templates();
    ctx.source = source;
    ctx.reports = &engine.Templates().Reports();
    EngineObject* root = ReadNode(j, parent, ctx, true, 0);
    if (!root) return nullptr;
    // Run in the order they were queued. A stored dictionary depends on this: the fix-ups of its
    // elements come before the one that moves them into the map.
    for (std::size_t i = 0; i < ctx.fixups.size(); ++i) {
        // One failing fix-up, such as a dictionary with two keys and one value, is logged and the
        // rest still run.
        try {
            ctx.fixups[i]();
        } catch (...) {
            EngineLog::CurrentException();
        }
    }
    const bool active = !j.contains("active") || !j["active"].is_boolean() || j["active"].get<bool>();
    root->SetActive(active);
    return root;
}

// Copies through JSON, so the clone has what WriteNode stores: registered component types and
// their listed fields. State held elsewhere is not carried over.
EngineObject& Instantiate(const EngineObject& original, EngineObject* parent, bool worldPositionStays) {
    Engine& engine = original.GetScene().GetEngine();
    // Taken from the original up front, because the copy may get a different parent.
    const Vector2 worldPosition = original.Transform().WorldPosition();
    const Vector2 worldScale = original.Transform().WorldScale();
    json j = WriteTemplate(original);
    const bool active = j["active"].get<bool>();
    j["active"] = false;  // wakes only after placement
    // Not null here: WriteTemplate yields an object without a "template" key, and such a root is
    // always created.
    EngineObject* copy = ReadTemplate(j, engine, parent, original.Name());
    copy->SetName(original.Name() + "(Clone)");
    if (worldPositionStays) {
        copy->Transform().SetWorldScale(worldScale);
        copy->Transform().SetWorldPosition(worldPosition);
    }
    // Comes after naming and placement, so components that wake see the final name and position.
    copy->SetActive(active);
    return *copy;
}

EngineObject& TemplateLibrary::Holder() {
    // Replaced when it is gone or about to be destroyed. The templates were its children, so the
    // cache is emptied along with it.
    if (EngineObject* h = holder.Get(); h && !h->IsDestroyRequested()) return *h;
    EngineObject& h = engine.GetScene().CreateObject("Templates", nullptr, false);
    h.SetHidden(true);
    holder = WeakRef<EngineObject>(&h, h.Watch());
    loaded.clear();
    return h;
}

EngineObject* TemplateLibrary::Load(std::string_view path) {
    // Must come before the cache lookup, since making a new holder clears the cache.
    EngineObject& h = Holder();
    // An entry may outlive its object. In that case the file is read again and the entry
    // overwritten.
    if (auto it = loaded.find(path); it != loaded.end())
        if (EngineObject* o = it->second.Get()) return o;
    // Holds the paths being read right now. If A uses B and B uses A, the inner request for A ends
    // here instead of recursing.
    if (loading.contains(path)) {
        EngineLog::Warning("Template refers to itself: " + std::string(path));
        return nullptr;
    }
    const auto file = engine.Resources().Find(path);
    std::ifstream in(file ? *file : std::filesystem::path());
    if (!file || !in) {
        EngineLog::Warning("Template not found: " + std::string(path));
        return nullptr;
    }
    // With exceptions turned off, bad input gives a discarded value that is tested next.
    const json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        reports.push_back({std::string(path), "", "", "not valid JSON"});
        EngineLog::Warning("Template is not valid JSON: " + std::string(path));
        return nullptr;
    }
    loading.emplace(path);
    // Read under the holder with the authored active flag kept: the holder is inactive, so
    // nothing in a template ever wakes.
    EngineObject* root = ReadTemplate(j, engine, &h, std::string(path));
    loading.erase(loading.find(path));
    if (!root) return nullptr;
    // Only a success is cached, so a path that failed is tried again on the next request.
    loaded[std::string(path)] = WeakRef<EngineObject>(root, root->Watch());
    return root;
}

EngineObject* TemplateLibrary::Instantiate(std::string_view path, EngineObject* parent,
                                           bool worldPositionStays) {
    EngineObject* t = Load(path);
    // The qualified name is needed because this member hides the free function of the same name.
    return t ? &oudiro::Instantiate(*t, parent, worldPositionStays) : nullptr;
}

// --- references -------------------------------------------------------------------------------

EngineObject* ResolveObjectRef(const json& j, ReadContext& ctx) {
    if (!j.is_object()) return nullptr;
    // "ref" takes precedence over "object", and "object" over "template".
    if (auto r = j.find("ref"); r != j.end()) {
        EngineObject* at = ctx.root;
        if (!at) return nullptr;
        if (r->is_string()) {
            const std::string path = r->get<std::string>();
            EngineObject* found = path.empty() ? at : at->FindChild(path);
            if (!found) ctx.Report("a reference to a missing object " + path);
            return found;
        }
        if (r->is_array()) {
            // Each number steps one level down: [0, 2] is the third child of the root's first
            // child, and an empty list is the root itself.
            for (const json& i : *r) {
                // The order matters: kind and sign are checked before the number is read as
                // unsigned, and the bound before GetChild.
                if (!i.is_number_integer() || i.get<long long>() < 0 || !at ||
                    i.get<std::size_t>() >= at->ChildCount()) {
                    ctx.Report("a reference to a missing object " + r->dump());
                    return nullptr;
                }
                at = at->GetChild(i.get<std::size_t>());
            }
            return at;
        }
        ctx.WrongType(*r, "a path of names or of child numbers");
        return nullptr;
    }
    if (auto id = j.find("object"); id != j.end() && id->is_number_integer() && id->get<long long>() >= 0)
        return ctx.scene ? ctx.scene->FindById(id->get<std::uint64_t>()) : nullptr;
    if (auto t = j.find("template"); t != j.end() && t->is_string() && ctx.templates) {
        // Gives the library's shared instance itself, not a clone.
        EngineObject* found = ctx.templates->Load(t->get<std::string>());
        if (!found) ctx.Report("no template " + t->get<std::string>());
        return found;
    }
    ctx.Report("a reference names neither \"ref\", \"object\" nor \"template\"");
    return nullptr;
}

Component* ResolveComponentRef(const json& j, ReadContext& ctx, const TypeInfo* wanted) {
    EngineObject* o = ResolveObjectRef(j, ctx);
    if (!o) return nullptr;
    const TypeInfo* t = wanted;
    if (auto tj = j.find("type"); tj != j.end() && tj->is_string()) {
        // A type named in the reference replaces the wanted one; if it is unknown, the fault is
        // reported and the wanted type still applies.
        if (const TypeInfo* named = FindType(tj->get<std::string>()))
            t = named;
        else
            ctx.Report("a reference to an unknown type " + tj->get<std::string>());
    }
    std::size_t index = 0;
    if (auto ij = j.find("index"); ij != j.end() && ij->is_number_integer() && ij->get<long long>() >= 0)
        index = ij->get<std::size_t>();
    auto& reg = TypeRegistry::Instance();
    for (const auto& c : o->Components()) {
        const TypeInfo* ct = reg.RuntimeTypeOf(*c);
        if (!ct || (t && !ct->IsAssignableTo(*t))) continue;
        // Counts down over matching components only. With index 2 the first two matches lower it
        // to 0 and the third is returned.
        if (index-- == 0) return c.get();
    }
    ctx.Report("a reference to a missing component on " + o->Name());
    return nullptr;
}

json WriteObjectRef(const EngineObject* o, WriteContext& ctx) {
    if (!o) return nullptr;
    // The ancestor test guarantees that the walk up through the parents ends at the root. Each
    // index is put in front, so the path reads from the root down.
    if (ctx.root && (o == ctx.root || o->IsChildOf(*ctx.root))) {
        json path = json::array();
        for (const EngineObject* at = o; at != ctx.root; at = at->Parent())
            path.insert(path.begin(), at->GetSiblingIndex());
        return {{"ref", path}};
    }
    return {{"object", o->Id()}};
}

json WriteComponentRef(const Component* c, WriteContext& ctx) {
    if (!c) return nullptr;
    json j = WriteObjectRef(&c->Object(), ctx);
    auto& reg = TypeRegistry::Instance();
    const TypeInfo* t = reg.RuntimeTypeOf(*c);
    if (!t) return nullptr;
    j["type"] = TypeReference::GetClassRef(t);
    std::size_t index = 0;
    // Counts earlier components with the same assignability test ResolveComponentRef uses, derived
    // types included; both must change together. Zero is left out because it is the default on
    // reading.
    for (const auto& other : c->Object().Components()) {
        if (other.get() == c) break;
        if (const TypeInfo* ot = reg.RuntimeTypeOf(*other); ot && ot->IsAssignableTo(*t)) ++index;
    }
    if (index) j["index"] = index;
    return j;
}

void FieldCodec<WeakRef<EngineObject>>::Read(WeakRef<EngineObject>& v, const json& j, ReadContext& ctx) {
    // Null needs no tree, so the field is emptied at once. A value of the wrong kind leaves it
    // untouched.
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_object()) {
        ctx.WrongType(j, "a reference ({\"ref\": ...}, {\"template\": ...}) or null");
        return;
    }
    // The fix-up keeps the addresses of the field and the context, so the field must not move
    // before ReadTemplate runs it.
    WeakRef<EngineObject>* field = &v;
    ReadContext* c = &ctx;
    // Path and key are captured by value because the context will have moved on by then; restoring
    // them makes a late fault name the right place.
    ctx.fixups.push_back([field, j, c, path = ctx.objectPath, key = ctx.key] {
        c->objectPath = path;
        c->key = key;
        EngineObject* o = ResolveObjectRef(j, *c);
        *field = o ? WeakRef<EngineObject>(o, o->Watch()) : WeakRef<EngineObject>();
    });
}

// The codec assigns whatever is returned, so null empties the field. An explicit null is a valid
// way to say "no sprite" and is not reported.
const Sprite* ResolveSprite(const json& j, ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        ctx.WrongType(j, "a sprite's name or null");
        return nullptr;
    }
    if (!ctx.resources) return nullptr;
    const Sprite* s = ctx.resources->GetSprite(j.get<std::string>());
    if (!s) ctx.Report("no sprite " + j.get<std::string>());
    return s;
}

const AudioClip* ResolveClip(const json& j, ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        ctx.WrongType(j, "a sound's path or null");
        return nullptr;
    }
    if (!ctx.resources) return nullptr;
    const AudioClip* c = ctx.resources->GetClip(j.get<std::string>());
    if (!c) ctx.Report("no sound " + j.get<std::string>());
    return c;
}

json WriteGradient(const Gradient& g) {
    json a = json::array();
    WriteContext w;
    // Each key becomes [time, [r, g, b, a]].
    for (const auto& [t, c] : g.keys) a.push_back({t, FieldCodec<Color>::Write(c, w)});
    return a;
}

void ReadGradient(Gradient& g, const json& j) {
    // Tested before the keys are cleared, so a value that is not a list leaves the gradient as it
    // was.
    if (!j.is_array()) return;
    // A separate context without file or report list: a bad colour is only logged, and its key is
    // still added with Color's default value.
    ReadContext ctx;
    g.keys.clear();
    for (const json& k : j) {
        // Malformed entries are left out and the others are kept in their order.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number()) continue;
        Color c;
        FieldCodec<Color>::Read(c, k[1], ctx);
        g.keys.emplace_back(k[0].get<float>(), c);
    }
}

const TypeInfo* TypeOfComponentClass(std::type_index t) {
    // The result serves as the wanted type in ResolveComponentRef, where null would mean no filter
    // by field type.
    return TypeRegistry::Instance().Find(t);
}

}  // namespace oudiro
