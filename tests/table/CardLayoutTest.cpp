/*
 * Checks how a fan of cards is placed and turned, how the animator blends two layout
 * configurations, and whether the shipped table assets load complete. The fan tests build their
 * cards through one helper, then either lay the fan out directly or let engine frames do it, and
 * read each card's transform afterwards. The animator test sets a progress value and compares the
 * blended configuration with both ends. The asset test loads the real template files and finishes
 * by requiring an empty load report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "alltypes/AllTypes.h"
#include "engine/assets/TemplateIO.h"
#include "table/CardLayout.h"
#include "table/CardTableFixture.h"
#include "table/TrixGameAssets.h"
#include "table/TrixGameConfig.h"
#include "table/UITrixPlayerConfig.h"

namespace oudiro::testsupport {

namespace {

class CardLayoutTest : public CardTableTest {
protected:
    // The card objects are made under the root before LoadCards runs, because the tests reach them
    // through fan.cards afterwards. With n = 0 the root has no children and the list stays empty.
    CardLayout& Fan(int n) {
        EngineObject& root = engine.GetScene().CreateObject("Fan", canvas);
        CardLayout& fan = root.AddComponent<CardLayout>();
        for (int i = 0; i < n; ++i) engine.GetScene().CreateObject("C" + std::to_string(i), &root);
        fan.LoadCards();
        return fan;
    }
};

TEST_F(CardLayoutTest, TheDefaultFanTurnsThreeCardsAboutTheRaisedPivot) {
    CardLayout& fan = Fan(3);
    fan.UpdateLayout(false);
    // Angles are in degrees, positive counter-clockwise, with 3 between neighbours and the fan
    // centred on zero. So n cards start at (n - 1) / 2 * 3, which is 3 here and 1.5 for the two
    // cards of the next test.
    const float angles[] = {3, 0, -3};
    const Vector2 pivot{0, -1794.5f};
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt = fan.cards[static_cast<size_t>(i)].Get()->Transform();
        EXPECT_FLOAT_EQ(rt.localRotationZ, angles[i]);
        EXPECT_EQ(rt.sizeDelta, (Vector2{151, 281}));
        // Each card's position is the origin swung about the pivot by the card's own angle. For 3
        // degrees that gives x = -1794.5 * sin 3, about -93.9, and y about -2.5, so outer cards
        // sit slightly lower than the middle one.
        const Vector2 expected = UICardLayout::RotateAroundPoint({0, 0}, pivot, angles[i]);
        EXPECT_NEAR(rt.LocalPosition().x, expected.x, 1e-3);
        EXPECT_NEAR(rt.LocalPosition().y, expected.y, 1e-3);
    }
    EXPECT_NEAR(fan.cards[1].Get()->Transform().LocalPosition().x, 0, 1e-4);
    EXPECT_NEAR(fan.cards[1].Get()->Transform().LocalPosition().y, 0, 1e-4);
    // The first card leans left: turned counter-clockwise about a pivot below, it moves left.
    EXPECT_LT(fan.cards[0].Get()->Transform().LocalPosition().x, 0);
}

TEST_F(CardLayoutTest, FramesMoveTheFanAndWithoutCardsNothingMoves) {
    CardLayout& empty = Fan(0);
    EXPECT_NO_THROW(Step());
    EXPECT_TRUE(empty.cards.empty());
    CardLayout& fan = Fan(2);
    // UpdateLayout is not called here: the frame itself has to move the fan. A single frame of 0.2
    // s must reach the final angle exactly, without stopping short or overshooting.
    StepBy(0.2);
    EXPECT_FLOAT_EQ(fan.cards[0].Get()->Transform().localRotationZ, 1.5f) << "one long frame lands it";
}

TEST_F(CardLayoutTest, TheAnimatorBlendsClampedToItsEnds) {
    EngineObject& o = engine.GetScene().CreateObject("Animator", canvas);
    auto& a = o.AddComponent<CardLayoutAnimator>();
    // The two ends differ in every field, so a field left out of the blend shows up in the
    // comparisons below.
    a.startConfig = {0.1f, 3.3f, -1800, {151, 281}, 3, 0.7f};
    a.endConfig = {0.3f, -7.1f, -900, {100, 140}, 7.7f, 0.2f};
    // Progress outside 0 to 1 must give the nearer end: 1.5 counts as 1 and -1 as 0. Neighbouring
    // cases expect opposite ends, so a configuration left over from the case before would fail.
    struct Case {
        float progress;
        const CardLayoutConfig* exact;
    } cases[] = {{1.5f, &a.endConfig}, {-1, &a.startConfig}, {1, &a.endConfig}};
    for (const Case& c : cases) {
        a.progress = c.progress;
        a.SetConfigAtCurrentProgress();
        // Compared with EXPECT_EQ on purpose: the ends must come out bit for bit, without the
        // rounding error that start + (end - start) * 1 can leave in floats.
        EXPECT_EQ(a.config.y, c.exact->y);
        EXPECT_EQ(a.config.anchorX, c.exact->anchorX);
        EXPECT_EQ(a.config.anchorY, c.exact->anchorY);
        EXPECT_EQ(a.config.cardSize, c.exact->cardSize);
        EXPECT_EQ(a.config.cardSpacing, c.exact->cardSpacing);
        EXPECT_EQ(a.config.z, c.exact->z);
    }
    a.progress = 0.5f;
    a.SetConfigAtCurrentProgress();
    // Halfway is the plain mean: (-1800 + -900) / 2 = -1350, and for the card height (281 + 140) /
    // 2 = 210.5.
    EXPECT_FLOAT_EQ(a.config.anchorY, -1350);
    EXPECT_FLOAT_EQ(a.config.cardSize.y, 210.5f);
}

// The shipped table assets: both card designs complete, one hand layout per seat.
TEST_F(CardLayoutTest, TheShippedTableAssetsRead) {
    RegisterAllTypes();
    // The template paths below are relative, so the search path has to be set before the first
    // Load.
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(std::filesystem::path(OUDIRO_DATA_DIR),
                                                                std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* assetsObject = engine.Templates().Load("ui/config/TrixGameAssets.json");
    ASSERT_NE(assetsObject, nullptr);
    auto* assets = assetsObject->GetComponent<TrixGameAssets>();
    ASSERT_NE(assets, nullptr);
    ASSERT_EQ(assets->DeckCount(), 2);
    // There are two designs, 0 and 1; index 2 is past the end and must give the first design again
    // rather than null.
    EXPECT_EQ(assets->GetDeckConfig(2), assets->GetDeckConfig(0));
    for (int d = 0; d < 2; ++d) {
        UIDeckConfig* design = assets->GetDeckConfig(d);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->NumberOfCards(), 52);
        // Four suits of 13 ranks cover the 52 cards, and each one needs a sprite in both designs.
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 13; ++r)
                EXPECT_NE(design->GetCardSprite(Card(static_cast<CardRank>(r), static_cast<CardSuit>(s))),
                          nullptr);
    }
    EXPECT_NE(assets->GetDeckConfig(0)->GetCardSprite(C(CardRank::Ace, CardSuit::Hearts)),
              assets->GetDeckConfig(1)->GetCardSprite(C(CardRank::Ace, CardSuit::Hearts)));
    EXPECT_EQ(assets->teamParticleColors.size(), 2u);
    EngineObject* playerObject = engine.Templates().Load("ui/config/TrixPlayerConfig.json");
    ASSERT_NE(playerObject, nullptr);
    auto* player = playerObject->GetComponent<UITrixPlayerConfig>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->cardLayouts.size(), 4u);
    EngineObject* configObject = engine.Templates().Load("ui/config/GameConfig.json");
    ASSERT_NE(configObject, nullptr);
    auto* config = configObject->GetComponent<TrixGameConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(config->playerConfig.Get(), nullptr);
    EXPECT_NE(config->trixGameAssets.Get(), nullptr);
    EngineObject* fanObject = engine.Templates().Load("ui/table/CardFan.json");
    ASSERT_NE(fanObject, nullptr);
    EXPECT_EQ(fanObject->GetComponent<CardLayout>()->cards.size(), 5u);
    // Gathers the reports left by the loads above, so a problem that still produced an object
    // fails the test too, with its text in the message.
    std::string all;
    for (const TemplateReport& r : engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

}  // namespace
}  // namespace oudiro::testsupport
