#pragma once

#include <cmath>
#include <string>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/ui/Canvas.h"
#include "support/ScreenTest.h"

namespace oudiro::testsupport {

// A screen test with a canvas to put widgets on and time counted in frames of 1/60 s.
class WidgetTest : public ScreenTest {
protected:
    EngineObject& canvas = engine.GetScene().CreateObject("Canvas");

    WidgetTest() {
        canvas.AddComponent<Canvas>();
        RegisterAllTypes();
    }
    EngineObject& Make(const std::string& name, EngineObject* parent = nullptr, Vector2 size = {100, 100}) {
        EngineObject& o = engine.GetScene().CreateObject(name, parent ? parent : &canvas);
        o.Transform().sizeDelta = size;
        return o;
    }
    // Frames until `seconds` more of game time have passed.
    void StepSeconds(double seconds) {
        const double until = engine.GameTime() + seconds - 1e-9;
        while (engine.GameTime() < until) Step();
    }
};

}  // namespace oudiro::testsupport
