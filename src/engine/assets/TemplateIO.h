#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineObject.h"
#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

class Engine;

// Our template format: one JSON object per engine object, written and read through the type
// registry, so authored templates and copies of live objects share one path.
//
//   {"name": "Popup", "active": true,
//    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
//             "sizeDelta": [0, 0], "pivot": [0.5, 0.5], "scale": [1, 1, 1]},
//    "components": [{"type": "oudiro.CanvasGroup, oudiro", "alpha": 1},
//                   {"type": "oudiro.Image, oudiro", "sprite": "ui/panel", "color": "#FFFFFFFF"}],
//    "children": [{"template": "ui/cells/Cell.json", "name": "First"}, ...]}
//
// Missing keys keep the defaults of the type; a child with "template" is a copy of that template
// with the name, active flag and rect given beside it.
nlohmann::json WriteTemplate(const EngineObject& root);
// Builds the tree under `parent` with every object asleep, settles the references, then gives
// the root its active flag (which wakes the tree when active). Null when the JSON is not a
// template.
EngineObject* ReadTemplate(const nlohmann::json& j, Engine& engine, EngineObject* parent,
                           const std::string& source);

// A copy of an object with its whole subtree under `parent`, named with "(Clone)". The copy keeps
// its local placement under the new parent, or with `worldPositionStays` its world placement.
// References inside the subtree point into the copy; others stay.
EngineObject& Instantiate(const EngineObject& original, EngineObject* parent = nullptr,
                          bool worldPositionStays = false);
template <class T>
T& Instantiate(const T& component, EngineObject* parent = nullptr, bool worldPositionStays = false) {
    const EngineObject& original = component.Object();
    EngineObject& copy = Instantiate(original, parent, worldPositionStays);
    // The same component by position among the original's components.
    std::size_t index = 0;
    const auto& comps = original.Components();
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &component) index = i;
    return dynamic_cast<T&>(*copy.Components().at(index));
}

// Template files under the resource folder, read once and kept as hidden, sleeping objects.
class TemplateLibrary {
public:
    explicit TemplateLibrary(Engine& engine) : engine(engine) {}

    // The template's root object, or null (warned) when the file is missing or not a template.
    EngineObject* Load(std::string_view path);
    // A live copy of the template under `parent`, or null.
    EngineObject* Instantiate(std::string_view path, EngineObject* parent = nullptr,
                              bool worldPositionStays = false);
    // The hidden, inactive object templates are kept under.
    EngineObject& Holder();
    // Every fault found in the templates read so far (each also logged as a warning).
    std::vector<TemplateReport>& Reports() { return reports; }

private:
    Engine& engine;
    WeakRef<EngineObject> holder;
    std::map<std::string, WeakRef<EngineObject>, std::less<>> loaded;
    std::set<std::string, std::less<>> loading;
    std::vector<TemplateReport> reports;
};

}  // namespace oudiro
