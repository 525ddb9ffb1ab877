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
             c.Track("a", 10, 1);
             c.Frames(2);
             c.log.push_back("v" + std::to_string(int(c.value)));
             c.Frames(3);
         },
         {"a start@1", "v5", "a done@4"}},
        {"delay: starts after it, from the value it then finds",
         [](Clock& c) {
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
             c.Track("a", 1, 0.25f).OnComplete([&c] {
                 c.log.push_back("a done" + c.At());
                 c.Track("b", 2, 0.25f);
             });
             c.Frames(3);
         },
         {"a start@1", "a done@1", "b start@2", "b done@2"}},
    };
    for (const auto& k : cases) {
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
    session.engine.Tick();
    Tweens::Scale(rt, 2, 1).SetEase(Ease::Linear);
    Tweens::AnchorPosX(rt, 0, 1).SetEase(Ease::Linear);
    session.engine.Tick();
    EXPECT_FLOAT_EQ(rt.localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(rt.localScale.y, 2.5f);
    EXPECT_EQ(rt.anchoredPosition, (Vector2{50, 50}));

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
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(i), 0), 0, 1e-6) << i;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(i), 1), 1, 1e-6) << i;
    }
}

}  // namespace
}  // namespace oudiro
