/*
 * Gives the view tests a shared log, view types that write their lifecycle steps into it, and a
 * fixture with a headless engine, a canvas, a fade cover and hidden templates. A test makes or
 * shows views, moves time on with Frames or PressBack, and compares what TakeTrace returns with
 * the expected order of steps. The log and the view registries are static and outlive a test, so
 * the fixture clears them before it builds its scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "views/LayoutHelpers.h"
#include "views/LoomworkEngine.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Popup.h"
#include "views/TabView.h"
#include "views/Transitions.h"
#include "views/TypeNames.h"
#include "views/ViewTypes.h"
#include "views/Views.h"

namespace oudiro::Loomwork::testing {

// A static inside an inline function is one object for the whole program, so test files that
// include this header write to the same log.
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Logs its steps; a trace tween of its own duration moves nothing.
class TraceTransition : public StoredTransition {
public:
    float duration = 0.5f;
    float value = 0;
    float Duration() const override { return duration; }
    void BeforeTransitionIn(View&) override { Trace().push_back("BeforeTransitionIn"); }
    void AfterTransitionOut(View&) override { Trace().push_back("AfterTransitionOut"); }
    Tween TransitionIn(View& v) override { return Make(v, 1); }
    Tween TransitionOut(View& v) override { return Make(v, 0); }
    std::string Kind() const override { return "Trace"; }
    nlohmann::json Store() const override { return {{"kind", "Trace"}, {"duration", duration}}; }

private:
    // Animates from the current value, so In followed by Out runs 0 to 1 and back to 0. The tween
    // reads and writes through this transition, which therefore has to live as long as the tween
    // does.
    Tween Make(View& v, float end) {
        return Tweens::To([this] { return value; }, [this](float x) { value = x; }, end, duration)
            .SetEase(Ease::Linear)
            .SetTarget(v.Object().Watch());
    }
};

// Writes every step it takes, prefixed with its name.
template <class Base>
class Traced : public Base {
public:
    // When empty, the type's name is logged instead; MakeView fills it in, MakeTemplate leaves it
    // empty.
    std::string label;

protected:
    // typeid of a polymorphic object gives its dynamic type, so a SceneBChild logs under its own
    // name although it inherits this method through SceneB. With the label "A" an entry reads
    // "A.ViewWillShow".
    void Note(const std::string& s) {
        Trace().push_back((label.empty() ? SimpleNameOf(typeid(*this)) : label) + "." + s);
    }
    // The step is noted before the base runs, so whatever the base logs in turn comes after it.
    void ViewWillShow() override {
        Note("ViewWillShow");
        Base::ViewWillShow();
    }
    void ViewDidShow() override {
        Note("ViewDidShow");
        Base::ViewDidShow();
    }
    void ViewWillHide() override {
        Note("ViewWillHide");
        Base::ViewWillHide();
    }
    void ViewDidHide() override {
        Note("ViewDidHide");
        Base::ViewDidHide();
    }
    // The duration is cut to three characters, not rounded: 0.5 becomes "0.500000" and then "0.5",
    // while 0.25 would read "0.2".
    void ViewWillTransitionIn(float d) override {
        Note("ViewWillTransitionIn " + std::to_string(d).substr(0, 3));
    }
    void ViewWillTransitionOut(float d) override {
        Note("ViewWillTransitionOut " + std::to_string(d).substr(0, 3));
    }
};

class TraceView : public Traced<View> {};
class OtherView : public Traced<View> {};
class ThirdView : public Traced<View> {};
class SceneA : public Traced<Scene> {};
class SceneB : public Traced<Scene> {};
class SceneBChild : public SceneB {};
class PopupA : public Traced<Popup> {};
class PopupB : public Traced<Popup> {};
class PopupAChild : public PopupA {};

inline void RegisterTestTypes() {
    RegisterViewTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    // The registry is a process-wide singleton and the fixture calls this for each test, so
    // TraceView's presence stands for the whole batch below.
    if (r.Of<TraceView>()) return;
    // Reads what Store writes; a missing duration falls back to the class default of 0.5.
    StoredTransition::RegisterKind("Trace", [](const nlohmann::json& j) {
        auto t = std::make_shared<TraceTransition>();
        t->duration = j.value("duration", 0.5f);
        return t;
    });
    r.Register<TraceView, View>("Tests.TraceView", "Tests");
    r.Register<OtherView, View>("Tests.OtherView", "Tests");
    r.Register<ThirdView, View>("Tests.ThirdView", "Tests");
    r.Register<SceneA, Scene>("Tests.SceneA", "Tests");
    r.Register<SceneB, Scene>("Tests.SceneB", "Tests");
    r.Register<SceneBChild, SceneB>("Tests.SceneBChild", "Tests");
    r.Register<PopupA, Popup>("Tests.PopupA", "Tests");
    r.Register<PopupB, Popup>("Tests.PopupB", "Tests");
    r.Register<PopupAChild, PopupA>("Tests.PopupAChild", "Tests");
}

// A headless engine of 0.1 s frames with a 1080 x 1920 canvas, the global fade view, the back-key
// component, and a view cache holding SceneA, SceneB, PopupA, PopupB and PopupAChild.
class ViewsTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the cache and the scene pointers below go before the
    // engine that owns the objects.
    HeadlessSession session{0.1};
    EngineObject* canvas = nullptr;
    EngineObject* holder = nullptr;
    ViewCache cache;

    ViewsTest() {
        // Static state left by an earlier test goes before any object of this one exists.
        Views::Reset();
        View::ResetPopups();
        MobileDeviceShortcuts::Reset();
        FadeView::ResetInstance();
        LoomworkEngine::ResetRegistry();
        RectTransformExpander::ResetCutouts();
        AspectCanvasScaler::PhoneToTabletRatio() = 0;
        Trace().clear();
        RegisterTestTypes();
        oudiro::Scene& s = session.engine.GetScene();
        canvas = &s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<MobileDeviceShortcuts>();
        EngineObject& fade = s.CreateObject("Fade", canvas);
        fade.Transform().Stretch();
        fade.AddComponent<Image>().color = {0, 0, 0, 0};
        fade.AddComponent<FadeView>();
        fade.SetAsLastSibling();
        // An inactive parent keeps the templates below it from running as live views.
        holder = &s.CreateObject("Templates", nullptr, false);
        holder->SetHidden(true);
        cache.AddScene(MakeTemplate<SceneA>("SceneA"));
        cache.AddScene(MakeTemplate<SceneB>("SceneB"));
        cache.AddPopup(MakeTemplate<PopupA>("PopupA"));
        cache.AddPopup(MakeTemplate<PopupB>("PopupB"));
        cache.AddPopup(MakeTemplate<PopupAChild>("PopupAChild"));
        // Comes last because Views is handed the address of the filled cache and the finished
        // canvas.
        Views::Initialize(&cache, canvas);
    }
    ~ViewsTest() override {
        // The destructor body runs before the members are destroyed, so Views lets go while the
        // cache and the engine still exist.
        Views::Reset();
        View::ResetPopups();
        MobileDeviceShortcuts::Reset();
        FadeView::ResetInstance();
        LoomworkEngine::ResetRegistry();
    }

    template <class T>
    T& MakeTemplate(const std::string& name) {
        EngineObject& o = session.engine.GetScene().CreateObject(name, holder);
        o.Transform().Stretch();
        o.AddComponent<CanvasGroup>();
        T& v = o.AddComponent<T>();
        return v;
    }
    // A live view on a new object under the canvas.
    template <class T>
    T& MakeView(const std::string& name, std::shared_ptr<Transition> transition = nullptr) {
        // Created inactive so that the label and transition are in place before the view first
        // wakes; activation has to stay the last step.
        EngineObject& o = session.engine.GetScene().CreateObject(name, canvas, false);
        o.Transform().Stretch();
        o.AddComponent<CanvasGroup>();
        T& v = o.AddComponent<T>();
        v.label = name;
        v.transition = std::move(transition);
        o.SetActive(true);
        return v;
    }
    void Frames(int n) { session.engine.StepFrames(n); }
    void PressBack() {
        session.Platform().PressKey(KeyCode::Escape);
        // The key press is queued on the platform and takes a frame to reach the views.
        Frames(1);
    }
    // Copies and empties the log, so the next check sees just the steps taken after this call.
    static std::vector<std::string> TakeTrace() {
        auto t = Trace();
        Trace().clear();
        return t;
    }
};

}  // namespace oudiro::Loomwork::testing
