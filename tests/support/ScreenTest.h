#pragma once

// The fixture every screen test stands on: a headless engine on a virtual clock with the
// process-wide state of the screens reset before and after, and a person's use of a screen as
// calls: find by path, tap, drag, hover, keys, typed text, frames stepped until something shows.
//
//   TEST_F(ScreenTest, OkClosesThePopup) {
//       ...
//       Tap("Canvas/Popup/Ok");
//       ASSERT_TRUE(StepUntil([&] { return !Find("Canvas/Popup"); }));
//   }

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/HeadlessSession.h"
#include "engine/Input.h"
#include "support/DrawQuery.h"

namespace oudiro::testsupport {

// Every process-wide singleton a screen touches back to its start: the view manager, popups,
// the back stack, the global fade, the service registry, preferences, the interface language and
// its term tables, the installed translation package and language switch, the measured cutouts.
void ResetScreenSingletons();

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // The object at a path of names from a scene root ("Canvas/Popup/Ok"), active or not; null
    // when there is none.
    EngineObject* Find(std::string_view path) const;
    // Find, failing the test with the path when it is missing.
    EngineObject& Get(std::string_view path) const;
    // The centre of the object's rect in screen pixels.
    static Vector2 CentreOf(const EngineObject& object);

    // A press and release at the object's centre, delivered in the next frame, which is stepped.
    void Tap(std::string_view path);
    void TapAt(Vector2 at);
    // Press at `from`, move in `steps` frames to `to`, release there: one frame per step.
    void Drag(Vector2 from, Vector2 to, int steps = 5);
    void Drag(std::string_view fromPath, std::string_view toPath, int steps = 5);
    // The pointer moved over the object without a press; one frame.
    void Hover(std::string_view path);
    // A key pressed and released; one frame.
    void Key(KeyCode key);
    // Text typed at the object: it is tapped first (to take the focus), then the text arrives
    // as one text event; one frame each.
    void Type(std::string_view path, std::string_view text);

    // Frames one by one, each frame's draw list kept in Draws().
    void Step(int frames = 1);
    DrawQuery& Draws() { return draws; }
    // Steps frames until the condition holds (checked before each frame) or `seconds` of game
    // time have passed; whether it held.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10);

    HeadlessSession session;
    Engine& engine = session.engine;
    HeadlessPlatform& platform = session.Platform();

private:
    DrawQuery draws;
};

}  // namespace oudiro::testsupport
