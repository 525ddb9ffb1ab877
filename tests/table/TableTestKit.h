#pragma once

// Small builders for the table's widgets in headless tests: objects made inactive, filled, then
// woken, the way a template reader hands them over.

#include <string>

#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "table/TableTypes.h"

namespace oudiro::testsupport {

class TableTest : public ScreenTest {
protected:
    TableTest() {
        RegisterTableTypes();
        canvas.AddComponent<Canvas>();
    }

    EngineObject& Make(const std::string& name, EngineObject* parent, Vector2 at = {},
                       Vector2 size = {100, 100}, bool active = true) {
        EngineObject& o = engine.GetScene().CreateObject(name, parent ? parent : &canvas, active);
        o.Transform().anchoredPosition = at;
        o.Transform().sizeDelta = size;
        return o;
    }
    template <class T>
    static WeakRef<T> Ref(T& t) {
        return MakeWeak(&t);
    }
    // A tappable button: an image that takes taps and a button.
    Button& MakeButton(const std::string& name, EngineObject* parent, Vector2 at) {
        EngineObject& o = Make(name, parent, at, {120, 120});
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    Text& MakeText(const std::string& name, EngineObject* parent, Vector2 at = {}) {
        EngineObject& o = Make(name, parent, at, {120, 60});
        return o.AddComponent<Text>();
    }

    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
};

}  // namespace oudiro::testsupport
