/*
 * Checks the mirroring of interface elements between left-to-right and right-to-left, from the
 * bare rectangle flip up to the components that also turn alignment, padding, child order or
 * sprites. Each component keeps its current side in isRTL; a toggle changes side unconditionally,
 * whereas an update acts only when the side differs from the language. The later tests cover when
 * that happens: on creation, in UpdateAll, on waking and on enabling. The language is static, so
 * the fixture returns it to English, which makes objects created at the start of a test begin
 * left-to-right.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appservices/LocalizationManager.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "translation/LocalizedLayout.h"

namespace oudiro {
namespace {

// The part of a rectangle that mirroring may touch. Scale is left out, so a flip done through
// localScale has to be checked on its own. Comparison is exact, which works because the x values
// used here, such as 0.25 and 0.75, have exact float forms.
struct Placement {
    Vector2 anchorMin, anchorMax, anchoredPosition, pivot, sizeDelta;
    friend bool operator==(const Placement&, const Placement&) = default;
};

Placement Of(const RectTransform& rt) {
    return {rt.anchorMin, rt.anchorMax, rt.anchoredPosition, rt.pivot, rt.sizeDelta};
}

void Place(RectTransform& rt, const Placement& p) {
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.anchoredPosition = p.anchoredPosition;
    rt.pivot = p.pivot;
    rt.sizeDelta = p.sizeDelta;
}

TEST(FlipLayoutTest, Cases) {
    struct Case {
        const char* name;
        Placement before;
        Placement after;
    };
    // Only x changes. The new anchorMin.x is 1 minus the old anchorMax.x and the other way round,
    // which keeps min at or below max: 0 to 0.25 becomes 0.75 to 1. The pivot becomes 1 minus
    // itself, the position changes sign, and sizeDelta stays because the size does not change.
    const std::vector<Case> cases = {
        {"LeftQuarter",
         {{0, 0.2f}, {0.25f, 0.4f}, {10, 5}, {0, 0.3f}, {20, 30}},
         {{0.75f, 0.2f}, {1, 0.4f}, {-10, 5}, {1, 0.3f}, {20, 30}}},
        {"Centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0.5f}, {8, 8}},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, 0.5f}, {8, 8}}},
        {"Stretched",
         {{0, 0}, {1, 1}, {-4, 2}, {0.25f, 1}, {-10, -10}},
         {{0, 0}, {1, 1}, {4, 2}, {0.75f, 1}, {-10, -10}}},
        {"RightEdgePoint",
         {{1, 0}, {1, 0}, {-30, 12}, {1, 0}, {60, 24}},
         {{0, 0}, {0, 0}, {30, 12}, {0, 0}, {60, 24}}},
    };
    HeadlessSession session;
    EngineObject& parent = session.engine.GetScene().CreateObject("Parent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineObject& o = session.engine.GetScene().CreateObject(c.name, &parent);
        Place(o.Transform(), c.before);
        const Rect worldBefore = o.Transform().WorldRect();
        LocalizedLayout::FlipLayout(o.Transform());
        EXPECT_EQ(Of(o.Transform()), c.after);
        // The mirror image in the parent: same size, the other side of its centre line.
        const Rect parentRect = parent.Transform().WorldRect();
        const Rect worldAfter = o.Transform().WorldRect();
        EXPECT_FLOAT_EQ(worldAfter.width, worldBefore.width);
        EXPECT_FLOAT_EQ(worldAfter.y, worldBefore.y);
        // For LeftQuarter in a parent 400 wide, the element is 100 + 20 = 120 wide and runs from
        // 10 to 130. Mirrored it runs from 270 to 390, and 270 is the 400 - 130 that was free on
        // its right.
        EXPECT_NEAR(worldAfter.x - parentRect.x, parentRect.xMax() - worldBefore.xMax(), 1e-3f);
        // Flipping is its own inverse, which is what lets a toggle restore a layout without
        // storing the original values.
        LocalizedLayout::FlipLayout(o.Transform());
        EXPECT_EQ(Of(o.Transform()), c.before);
    }
}

class LocalizedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::Install();
        LocalizationManager::SetCurrentLanguage("English");
    }
    void TearDown() override { LocalizationManager::SetCurrentLanguage("English"); }

    // Places the object in the left quarter of its parent, so anchorMin.x alone tells the side: 0
    // is the original and 0.75 the mirrored one. With active false, components added to it are not
    // laid out until the object is activated.
    EngineObject& Make(const char* name, EngineObject* parent = nullptr, bool active = true) {
        EngineObject& o = session.engine.GetScene().CreateObject(name, parent, active);
        Place(o.Transform(), {{0, 0}, {0.25f, 1}, {10, 0}, {0, 0.5f}, {0, 0}});
        return o;
    }
    static std::vector<std::string> ChildNames(const EngineObject& o) {
        std::vector<std::string> names;
        for (const EngineObject* c : o.Children()) names.push_back(c->Name());
        return names;
    }

    HeadlessSession session;
};

// Every kind, toggled twice, is back where it was; once, it made its own change and (unless told
// not to) mirrored its rectangle.
TEST_F(LocalizedLayoutTest, EveryKindTogglesAndRestores) {
    EngineObject& row = Make("Row");
    for (const char* n : {"a", "b", "c"}) Make(n, &row);
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.childAlignment = TextAnchor::LowerLeft;
    // Left and right padding differ so that a swap is visible; equal values would pass even if
    // nothing happened.
    group.padding = {1, 9, 0, 0};
    Sprite on, off;
    on.name = "on";
    off.name = "off";
    auto& image = row.AddComponent<Image>();
    image.sprite = &off;
    auto& text = row.AddComponent<Text>();
    text.alignment = TextAnchor::UpperRight;
    const Placement start = Of(row.Transform());

    // The components pile up on the same row, but ToggleRTL is called on one at a time and affects
    // only that one. Each must therefore be toggled back before the next, or the comparisons with
    // start would fail.
    auto& groupLayout = row.AddComponent<LocalizedGroupLayout>();
    groupLayout.ToggleRTL();
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_NE(Of(row.Transform()), start);
    EXPECT_TRUE(groupLayout.isToggled());
    groupLayout.ToggleRTL();
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Of(row.Transform()), start);

    auto& layoutGroup = row.AddComponent<LocalizedLayoutGroup>();
    layoutGroup.layoutGroup = MakeWeak<LayoutGroup>(&group);
    layoutGroup.localizeChildOrder = true;
    layoutGroup.localizeLayoutPadding = true;
    layoutGroup.dontLocalizeLayout = true;
    layoutGroup.ToggleRTL();
    EXPECT_EQ(group.childAlignment, TextAnchor::LowerRight);
    EXPECT_EQ(group.padding.left, 9);
    EXPECT_EQ(group.padding.right, 1);
    // Whatever the toggle does to the group on the way, it must leave it enabled, or the children
    // would no longer be arranged.
    EXPECT_TRUE(group.Enabled());
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(Of(row.Transform()), start) << "dontLocalizeLayout keeps the rectangle";
    layoutGroup.ToggleRTL();
    EXPECT_EQ(group.childAlignment, TextAnchor::LowerLeft);
    EXPECT_EQ(group.padding.left, 1);
    EXPECT_EQ(ChildNames(row), (std::vector<std::string>{"a", "b", "c"}));

    auto& imageLayout = row.AddComponent<LocalizedImageLayout>();
    imageLayout.image = MakeWeak(&image);
    imageLayout.onSprite = &on;
    imageLayout.offSprite = &off;
    imageLayout.flipObjectHorizonatlly = true;
    imageLayout.ToggleRTL();
    EXPECT_EQ(image.sprite, &on);
    // This flip goes through the scale, which Placement does not compare, so it is checked here
    // and again after the way back.
    EXPECT_EQ(row.Transform().localScale.x, -1);
    imageLayout.ToggleRTL();
    EXPECT_EQ(image.sprite, &off);
    EXPECT_EQ(row.Transform().localScale.x, 1);
    EXPECT_EQ(Of(row.Transform()), start);

    auto& label = row.AddComponent<LocalizedLabelLayout>();  // finds the text on its object
    label.ToggleRTL();
    EXPECT_EQ(text.alignment, TextAnchor::UpperLeft);
    label.ToggleRTL();
    EXPECT_EQ(text.alignment, TextAnchor::UpperRight);

    auto& textLayout = row.AddComponent<LocalizedTextLayout>();
    textLayout.text = MakeWeak(&text);
    text.alignment = TextAnchor::MiddleCenter;
    textLayout.ToggleRTL();
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter) << "centred alignments stay";
    // The alignment never moved, but the rectangle did; this brings it back for the final
    // comparison with start.
    textLayout.ToggleRTL();

    Text& inner = row.GetChild(0)->AddComponent<Text>();
    inner.alignment = TextAnchor::MiddleLeft;
    auto& multiple = row.AddComponent<LocalizedMultipleLabelLayout>();
    multiple.LinkAllChildren();
    // The two are the row's own label and the one just added to its first child, so linking covers
    // the component's own object as well.
    EXPECT_EQ(multiple.texts.size(), 2u);
    multiple.ToggleRTL();
    EXPECT_EQ(inner.alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    multiple.ToggleRTL();
    EXPECT_EQ(inner.alignment, TextAnchor::MiddleLeft);
    EXPECT_EQ(Of(row.Transform()), start);
}

// Components follow the interface language when they are made and on UpdateAll; components on
// inactive objects keep their side until they are updated themselves.
TEST_F(LocalizedLayoutTest, LanguageSideAndInactiveObjects) {
    LocalizationManager::SetCurrentLanguage("Arabic");
    EngineObject& badge = Make("Badge");
    auto& created = badge.AddComponent<LocalizedLayout>();
    EXPECT_TRUE(created.isRTL) << "laid out for the language on creation";
    EXPECT_FLOAT_EQ(badge.Transform().anchorMin.x, 0.75f);
    // The side already matches the language, so a second flip, which would bring the anchor back
    // to 0, must not happen.
    created.UpdateLayout();
    EXPECT_FLOAT_EQ(badge.Transform().anchorMin.x, 0.75f) << "a matching side does nothing";

    EngineObject& hidden = Make("Hidden", nullptr, false);
    auto& sleeping = hidden.AddComponent<LocalizedLayout>();
    // Kept inactive until dontLocalizeLayout is set. On an active object AddComponent would lay it
    // out at once, as with Badge above, and the rectangle would be mirrored before the flag could
    // prevent it.
    EngineObject& keep = Make("Keep", nullptr, false);
    Text& keepText = keep.AddComponent<Text>();
    keepText.alignment = TextAnchor::LowerLeft;
    auto& fixedRect = keep.AddComponent<LocalizedLabelLayout>();
    fixedRect.dontLocalizeLayout = true;
    keep.SetActive(true);
    EXPECT_TRUE(fixedRect.isRTL);
    EXPECT_EQ(keepText.alignment, TextAnchor::LowerRight);
    EXPECT_FLOAT_EQ(keep.Transform().anchorMin.x, 0) << "only the member's own change";

    LocalizationManager::SetCurrentLanguage("English");
    LocalizedLayout::UpdateAll(session.engine.GetScene());
    EXPECT_FALSE(created.isRTL);
    EXPECT_FLOAT_EQ(badge.Transform().anchorMin.x, 0);
    EXPECT_FALSE(fixedRect.isRTL);
    EXPECT_EQ(keepText.alignment, TextAnchor::LowerLeft);
    EXPECT_FLOAT_EQ(keep.Transform().anchorMin.x, 0);
    // It has never been active, so it still has its initial side, although the language was Arabic
    // when it was added.
    EXPECT_FALSE(sleeping.isRTL) << "not created yet";
    LocalizationManager::SetCurrentLanguage("Arabic");
    LocalizedLayout::UpdateAll(session.engine.GetScene());
    hidden.SetActive(true);
    EXPECT_TRUE(sleeping.isRTL) << "laid out when it wakes";

    // The subtree form toggles every component below, inactive ones too.
    EngineObject& panel = Make("Panel");
    auto& top = panel.AddComponent<LocalizedLayout>();
    EngineObject& child = Make("Child", &panel, false);
    auto& below = child.AddComponent<LocalizedLayout>();
    // The two start on different sides: the language is Arabic, so top was mirrored on creation,
    // while below sits on an inactive object and was not. The call without an argument turns each
    // from its own side, so they end up swapped rather than on a common side.
    const bool topSide = top.isRTL, belowSide = below.isRTL;
    top.ToggleComponentAndChildren(topSide);
    EXPECT_EQ(top.isRTL, topSide) << "already on that side";
    top.ToggleComponentAndChildren();
    EXPECT_NE(top.isRTL, topSide);
    EXPECT_NE(below.isRTL, belowSide);
}

// A cached sub-view is inactive while hidden: a switch it missed is made up for when it is
// enabled again, and only then.
TEST_F(LocalizedLayoutTest, AnElementInactiveDuringASwitchMirrorsOnItsNextEnable) {
    EngineObject& cached = Make("Cached");
    auto& layout = cached.AddComponent<LocalizedLayout>();
    ASSERT_FALSE(layout.isRTL);
    cached.SetActive(false);
    LocalizationManager::SetCurrentLanguage("Arabic");
    LocalizedLayout::UpdateAll(session.engine.GetScene());
    EXPECT_FALSE(layout.isRTL) << "inactive objects are left out of the switch";
    cached.SetActive(true);
    EXPECT_TRUE(layout.isRTL);
    EXPECT_FLOAT_EQ(cached.Transform().anchorMin.x, 0.75f);

    // Set by hand after the switch: enabling again does not undo it.
    layout.SetRTL(false);
    cached.SetActive(false);
    cached.SetActive(true);
    EXPECT_FALSE(layout.isRTL);
}

}  // namespace
}  // namespace oudiro
