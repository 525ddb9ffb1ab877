/*
 * Checks when tweens start, move and finish, and which values they pass through. The timing table
 * runs small scripts against a Clock, which steps a headless session in fixed frames and logs
 * callbacks with their frame number; the whole log is then compared, so a surplus callback fails
 * as well as a lacking one. Other tests tween real scene objects, either by ticking the engine or
 * by placing a tween at a chosen time with Goto. Ease::Linear is set nearly throughout, because
 * the default curve would make the expected numbers harder to follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/HeadlessSession.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {
namespace {

using Log = std::vector<std::string>;

// Frames of a quarter second, so times add up exactly.
struct Clock {
    HeadlessSession session{0.25};
    Log log;
    float value = 0;
    std::string At() const { return "@" + std::to_string(session.engine.FrameCount()); }
    // Makes a tween of `value` that logs its own start and end. The callbacks hold this clock's
    // address, so the clock must stay in place while its tweens run, and tweens of one clock share
    // the same value.
    Tween Track(const std::string& name, float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(name + " start" + At()); })
            .OnComplete([this, name] { log.push_back(name + " done" + At()); });
    }
    void Frames(int n) { session.engine.StepFrames(n); }
};

TEST(TweenTest, TimingTable) {
    struct Case {
        const char* name;
        std::function<void(Clock&)> run;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"plain: starts on the first frame, ends on the last",
         [](Clock& c) {
             // A quarter of the way per frame: 2.5, then 5 after two frames, and the end after the
             // fourth. The fifth frame shows that nothing more is logged.
             c.Track("a", 10, 1);
             c.Frames(2);
             c.log.push_back("v" + std::to_string(int(c.value)));
             c.Frames(3);
         },
         {"a start@1", "v5", "a done@4"}},
        {"delay: starts after it, from the value it then finds",
         [](Clock& c) {
             // Two frames of delay end at frame 2, where the start value is read. By frame 4 half
             // a second has run: 2 + (10 - 2) / 2 = 6.
             c.Track("a", 10, 1).SetDelay(0.5f);
             c.Frames(1);
             c.value = 2;  // changed during the delay: the tween starts from here
             c.Frames(3);
             c.log.push_back("v" + std::to_string(int(c.value)));
             c.Frames(3);
         },
         {"a start@2", "v6", "a done@6"}},
        {"kill by id without completing runs no callback and leaves the value",
         [](Clock& c) {
             // The variable's address serves as the id; its value plays no part.
             int owner = 0;
             c.Track("a", 10, 1).SetId(&owner);
             c.Frames(2);
             c.log.push_back("killed " + std::to_string(Tweens::Kill(&owner)));
             c.Frames(4);
             c.log.push_back("v" + std::to_string(int(c.value)) +
                             (Tweens::IsTweening(IdOf(&owner)) ? " on" : " off"));
         },
         {"a start@1", "killed 1", "v5 off"}},
        {"kill completing jumps to the end",
         [](Clock& c) {
             Tween t = c.Track("a", 10, 1);
             c.Frames(1);
             t.Kill(true);
             c.log.push_back("v" + std::to_string(int(c.value)));
             c.Frames(4);
         },
         {"a start@1", "a done@1", "v10"}},
        {"sequence: append, insert at a time, append callback",
         [](Clock& c) {
             // On the sequence's time line `a` runs from 0 to 0.5, the callback sits at 0.5 and
             // `b` runs from 0.25 to 1. The interval is appended after the latest end, not after
             // `a`: 1 + 0.5 = 1.5 seconds, frame 6.
             Sequence s = Tweens::MakeSequence();
             s.Append(c.Track("a", 1, 0.5f));
             s.AppendCallback([&c] { c.log.push_back("cb" + c.At()); });
             s.Insert(0.25f, c.Track("b", 1, 0.75f));
             s.AppendInterval(0.5f);
             s.OnComplete([&c] { c.log.push_back("seq done" + c.At()); });
             c.Frames(8);
         },
         {"a start@1", "b start@1", "a done@2", "cb@2", "b done@4", "seq done@6"}},
        {"sequence delay holds every part",
         [](Clock& c) {
             Sequence s = Tweens::MakeSequence();
             s.Append(c.Track("a", 1, 0.25f)).SetDelay(0.5f);
             c.Frames(4);
         },
         {"a start@2", "a done@3"}},
        {"speed-based: distance over speed",
         [](Clock& c) {
             c.value = 4;
             c.Track("a", 0, 4).SetSpeedBased();  // 4 units at 4 per second: one second
             c.Frames(6);
         },
         {"a start@1", "a done@4"}},
        {"goto without playing: placed, no callbacks, stays until played",
         [](Clock& c) {
             // Play carries on from the placed time: frame 3 reaches 0.75 and frame 4 reaches 1.
             // The start callback waits for real playing, so it is logged at frame 3.
             Tween t = c.Track("a", 10, 1);
             t.Goto(0.5f);
             c.log.push_back("v" + std::to_string(int(c.value)));
             c.Frames(2);
             c.log.push_back("v" + std::to_string(int(c.value)));
             t.Play();
             c.Frames(2);
         },
         {"v5", "v5", "a start@3", "a done@4"}},
        {"a callback made tween first advances next frame",
         [](Clock& c) {
             // This replaces the completion callback set by Track, so "a done" is logged once. `b`
             // is made during frame 1 and lasts a single frame, so it starts and ends in frame 2.
             c.Track("a", 1, 0.25f).OnComplete([&c] {
                 c.log.push_back("a done" + c.At());
                 c.Track("b", 2, 0.25f);
             });
             c.Frames(3);
         },
         {"a start@1", "a done@1", "b start@2", "b done@2"}},
    };
    for (const auto& k : cases) {
        // A fresh clock per case starts the frame count, value and log anew.
        Clock c;
        k.run(c);
        EXPECT_EQ(c.log, k.expected) << k.name;
    }
}

TEST(TweenTest, DiesWithItsTarget) {
    HeadlessSession session(0.25);
    EngineObject& o = session.engine.GetScene().CreateObject("popup");
    auto& group = o.AddComponent<CanvasGroup>();
    bool done = false;
    Tween t = Tweens::Fade(group, 0, 1).OnComplete([&] { done = true; });
    session.engine.Tick();
    EXPECT_NEAR(group.alpha, 0.5625f, 1e-6);  // out-quad, the default: 1 - 0.4375 at a quarter
    o.Destroy();
    // Five frames are 1.25 seconds, well past the moment the fade would have ended, so a
    // completion callback would have had time to run.
    session.engine.StepFrames(5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(session.engine.Tweens().Count(), 0u);
}

TEST(TweenTest, ShortcutsAndEasings) {
    HeadlessSession session(0.5);
    EngineObject& o = session.engine.GetScene().CreateObject("o");
    RectTransform& rt = o.Transform();
    Tweens::AnchorPos(rt, {100, 50}, 1).SetEase(Ease::Linear);
    Tweens::ScaleY(rt, 3, 1).SetEase(Ease::Linear);
    session.engine.Tick();
    EXPECT_EQ(rt.anchoredPosition, (Vector2{50, 25}));
    EXPECT_FLOAT_EQ(rt.localScale.y, 2);
    EXPECT_FLOAT_EQ(rt.localScale.x, 1);
    // The second tick ends the first pair of tweens at (100, 50) and scale (1, 3). From there,
    // half of the next pair gives x scale 1.5, y scale 2.5 and position x 50, while position y
    // keeps its 50.
    session.engine.Tick();
    Tweens::Scale(rt, 2, 1).SetEase(Ease::Linear);
    Tweens::AnchorPosX(rt, 0, 1).SetEase(Ease::Linear);
    session.engine.Tick();
    EXPECT_FLOAT_EQ(rt.localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(rt.localScale.y, 2.5f);
    EXPECT_EQ(rt.anchoredPosition, (Vector2{50, 50}));

    // Sample points on the curves: OutQuad at a half is 1 - 0.5 * 0.5 = 0.75, and InOutExpo at a
    // quarter is 2^(20 * 0.25 - 10) / 2 = 1 / 64.
    struct E {
        Ease ease;
        float t, expected;
    };
    for (const E& e : std::vector<E>{{Ease::Linear, 0.3f, 0.3f},
                                     {Ease::OutQuad, 0.5f, 0.75f},
                                     {Ease::InOutSine, 0.5f, 0.5f},
                                     {Ease::InOutExpo, 0.5f, 0.5f},
                                     {Ease::InOutExpo, 0.25f, 0.015625f},
                                     {Ease::OutBounce, 1, 1},
                                     {Ease::InCubic, 0.5f, 0.125f}})
        EXPECT_NEAR(Evaluate(e.ease, e.t), e.expected, 1e-5) << static_cast<int>(e.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
    // Walks the enum by number, which needs Ease to be contiguous from 0; a curve added after
    // InOutBounce would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(i), 0), 0, 1e-6) << i;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(i), 1), 1, 1e-6) << i;
    }
}

}  // namespace
}  // namespace oudiro

namespace oudiro {
namespace {

// Values of the shape tweens at sampled times, moved there with Goto (linear ease).
TEST(TweenTest, RotationPathAndOneAxisScaleAtSampledTimes) {
    HeadlessSession session{0.25};
    Scene& scene = session.engine.GetScene();
    EngineObject& o = scene.CreateObject("O");
    RectTransform& rt = o.Transform();
    struct Case {
        const char* name;
        float startAngle;
        float end;
        RotateMode mode;
        float half;
        float full;
    };
    // Literal goes straight to the given number. Shortest takes the smaller turn and may leave 0
    // to 360: from 350 to 10 is +20, ending at 370, and 725 from 0 is two full turns plus 5, so it
    // ends at 5. Add treats the number as an offset: 30 + 90 = 120.
    const std::vector<Case> rotations = {
        {"literal spins the whole way", 0, 720, RotateMode::Literal, 360, 720},
        {"literal goes back the long way", 350, 10, RotateMode::Literal, 180, 10},
        {"shortest crosses zero forward", 350, 10, RotateMode::Shortest, 360, 370},
        {"shortest goes backward", 10, 350, RotateMode::Shortest, 0, -10},
        {"shortest over several turns", 0, 725, RotateMode::Shortest, 2.5f, 5},
        {"added to the start", 30, 90, RotateMode::Add, 75, 120},
    };
    for (const Case& c : rotations) {
        rt.localRotationZ = c.startAngle;
        Tween t = Tweens::Rotate(rt, c.end, 2, c.mode).SetEase(Ease::Linear);
        // The tween lasts two seconds, so this is the half-way point.
        t.Goto(1);
        EXPECT_NEAR(rt.localRotationZ, c.half, 1e-3) << c.name;
        t.Goto(2);
        EXPECT_NEAR(rt.localRotationZ, c.full, 1e-3) << c.name;
        // Ends this tween before the next case sets a new start angle on the same transform.
        t.Kill();
    }

    // Through (100, 0) and (100, 100) from the origin: two stretches of equal length, each half
    // the time; the curve passes every point and bends outward between them.
    rt.anchoredPosition = {0, 0};
    Tween path = Tweens::Path(rt, {{100, 0}, {100, 100}}, 1).SetEase(Ease::Linear);
    // The numbers fit a Catmull-Rom curve with its end points repeated. Half way along the first
    // stretch y is (9 * 0 + 9 * 0 - 0 - 100) / 16 = -6.25, and along the second x is (900 + 900 -
    // 0 - 100) / 16 = 106.25.
    const std::vector<std::pair<float, Vector2>> samples = {
        {0, {0, 0}}, {0.25f, {50, -6.25f}}, {0.5f, {100, 0}}, {0.75f, {106.25f, 50}}, {1, {100, 100}}};
    for (auto [time, at] : samples) {
        path.Goto(time);
        EXPECT_NEAR(rt.anchoredPosition.x, at.x, 1e-3) << time;
        EXPECT_NEAR(rt.anchoredPosition.y, at.y, 1e-3) << time;
    }
    path.Kill();

    rt.localScale = {1, 2, 1};
    Tween sx = Tweens::ScaleX(rt, 3, 1).SetEase(Ease::Linear);
    sx.Goto(0.5f);
    EXPECT_FLOAT_EQ(rt.localScale.x, 2);
    EXPECT_FLOAT_EQ(rt.localScale.y, 2);  // the other axis untouched
    sx.Kill();
    Tween sy = Tweens::ScaleY(rt, 0, 1).SetEase(Ease::Linear);
    // A quarter of the way from 2 to 0 is 1.5; x still holds the 2 left by the tween killed above.
    sy.Goto(0.25f);
    EXPECT_FLOAT_EQ(rt.localScale.y, 1.5f);
    EXPECT_FLOAT_EQ(rt.localScale.x, 2);
}

}  // namespace
}  // namespace oudiro
