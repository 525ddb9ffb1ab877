/*
 * Turns a test's gestures into input on the headless platform and steps the engine so that they
 * take effect. Calls that name a path resolve it with Get, aim at the centre of the object's rect
 * and end in Step, which ticks the engine and hands the rendered frame to the draw query.
 * Process-wide screen state is reset at both ends of a fixture's life.
 */
#include "support/ScreenTest.h"

#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "runtime/TranslateUtility.h"
#include "views/LayoutHelpers.h"
#include "views/LoomworkEngine.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Popup.h"
#include "views/View.h"
#include "views/Views.h"

namespace oudiro::testsupport {

namespace {
InputEvent Pointer(InputEventType type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    return e;
}
}  // namespace

void ResetScreenSingletons() {
    using namespace Loomwork;
    Views::Reset();
    View::ResetPopups();
    FadeView::ResetInstance();
    MobileDeviceShortcuts::Reset();
    LoomworkEngine::ResetRegistry();
    RectTransformExpander::ResetCutouts();
    Preferences::ResetStaticState("screen-test");
    LocalizationManager::ClearTermTables();
    LocalizationManager::SetCurrentLanguage("English");
    TranslateUtility::SetLocalizationPackage(nullptr);
    TranslateUtility::SetLanguageSwitch({});
}

ScreenTest::ScreenTest() {
    ResetScreenSingletons();
    platform.SetScreen(ScreenMetrics::Of(1080, 1920));
    platform.SetRendersFrames(true);
}

ScreenTest::~ScreenTest() {
    // The destructor's body runs before the members are destroyed, so the singletons are reset
    // while the engine still exists.
    ResetScreenSingletons();
    Preferences::ResetStaticState();
}

EngineObject* ScreenTest::Find(std::string_view path) const {
    // "Canvas/Popup/Ok" splits into the root "Canvas" and the rest "Popup/Ok"; without a slash the
    // whole path is the root's name.
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    for (EngineObject* r : engine.GetScene().Roots()) {
        if (r->Name() != root || r->IsDestroyRequested()) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so a miss under one goes on to the next.
        if (EngineObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

EngineObject& ScreenTest::Get(std::string_view path) const {
    EngineObject* found = Find(path);
    if (!found) throw std::runtime_error("No object at " + std::string(path));
    return *found;
}

Vector2 ScreenTest::CentreOf(const EngineObject& object) {
    const Rect r = object.Transform().WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void ScreenTest::Tap(std::string_view path) {
    TapAt(CentreOf(Get(path)));
}

void ScreenTest::TapAt(Vector2 at) {
    platform.Tap(at);
    Step();
}

void ScreenTest::Drag(Vector2 from, Vector2 to, int steps) {
    // Zero steps would otherwise release at the end without a single move.
    if (steps < 1) steps = 1;
    platform.Inject(Pointer(InputEventType::PointerDown, from));
    Step();
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps t runs 0.2, 0.4 and on to 1, so the last move lands on the end point before
        // the release; press and release bring the drag to 7 frames.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        platform.Inject(Pointer(InputEventType::PointerMove, Vector2::Lerp(from, to, t)));
        Step();
    }
    platform.Inject(Pointer(InputEventType::PointerUp, to));
    Step();
}

void ScreenTest::Drag(std::string_view fromPath, std::string_view toPath, int steps) {
    Drag(CentreOf(Get(fromPath)), CentreOf(Get(toPath)), steps);
}

void ScreenTest::Hover(std::string_view path) {
    platform.MovePointer(CentreOf(Get(path)));
    Step();
}

void ScreenTest::Key(KeyCode key) {
    platform.PressKey(key);
    Step();
}

void ScreenTest::Type(std::string_view path, std::string_view text) {
    Tap(path);
    platform.TypeText(std::string(text));
    Step();
}

void ScreenTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine.Tick();
        if (platform.RendersFrames())
            draws.Take(platform.LastFrame(), engine.FrameCount(), engine.GetScene());
    }
}

bool ScreenTest::StepUntil(const std::function<bool()>& condition, double seconds) {
    const double end = engine.GameTime() + seconds;
    // Bounded by frames too, should a clock not advance.
    const double dt = session.clock.DeltaTime() > 0 ? session.clock.DeltaTime() : 1.0 / 60.0;
    // For 1 second at 0.02 a frame this allows 52 passes; the 2 spare ones leave the ending to the
    // game-time check unless the clock lags.
    const long frames = static_cast<long>(seconds / dt) + 2;
    for (long i = 0; i < frames; ++i) {
        if (condition()) return true;
        if (engine.GameTime() >= end) break;
        Step();
    }
    // When the frame bound ends the loop, the last step has not been checked yet. When time ends
    // it, the condition runs twice with no frame between, so it should bear repeated calls.
    return condition();
}

}  // namespace oudiro::testsupport
