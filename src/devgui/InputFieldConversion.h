#pragma once

#include <string>
#include <vector>

#include "devgui/GUILayer.h"
#include "engine/Component.h"

namespace oudiro {
class EngineObject;
class Text;
}  // namespace oudiro

namespace oudiro::DevGUI {

// The look of a control in its five states, as a screen converter copies it.
struct StateColors {
    GUIColor normal, highlighted, pressed, selected, disabled;
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The settings of an input field kept while a screen object is moved from one kind of input
// field to another. There is one kind of input field here, so nothing is copied: the data stays
// for templates that carry it.
class DummierThing : public Component {
public:
    bool interactable = true;
    StateColors colors;
    Text* textField_TMP = nullptr;
    Text* placeholder = nullptr;
    std::string text;
    int characterLimit = 0;
    int inputType = 0;
    int contentType = 0;
};

struct SerializationReference {
    std::string serializationPath;
    EngineObject* targetObject = nullptr;
    EngineObject* replaceObject = nullptr;
};

// References a converter rewires; it has no behaviour of its own.
class DummyThing : public Component {
public:
    int alignment = 0;
    std::vector<SerializationReference> references;
};

}  // namespace oudiro::DevGUI
