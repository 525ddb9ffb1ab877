#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Puts its rectangle's pivot where a text and the element beside it meet, when started.
class TextPivotResetter : public Component {
public:
    WeakRef<Text> text;
    WeakRef<EngineObject> otherT;

protected:
    void Start() override;
};

// Grows an image to a whole number of its sprite's tiles each way, when it wakes.
class ImageExpander : public Component {
public:
    WeakRef<Image> image;

    void ExpandToNearestIncrement();

protected:
    void Awake() override { ExpandToNearestIncrement(); }
};

// Finding or adding a component on an object or on a named child.
template <class T>
struct TransformHelper {
    static T& GetOrCreateComponent(EngineObject& object) {
        if (T* t = object.GetComponent<T>()) return *t;
        return object.AddComponent<T>();
    }
    static T& GetOrCreateComponentInChild(EngineObject& object, const std::string& childName) {
        EngineObject* child = object.FindChild(childName);
        if (!child) child = &object.GetScene().CreateObject(childName, &object);
        return GetOrCreateComponent(*child);
    }
};

}  // namespace oudiro
