/*
 * Checks how a club badge is put together from an emblem and a rank. The fixture fills a config
 * with numbered sprites and colours, and the emblem's numbers select from it, so the sprite names
 * on the crown, shape, mask and icon images tell which entry was picked. Numbers beyond a list are
 * wrapped into it, while ranks are clamped. Without a clubhall a single placeholder replaces all
 * the layers.
 */
#include "widgets/PlayerBadge.h"

#include <gtest/gtest.h>

#include <deque>

#include "WidgetTest.h"
#include "cloud/records/ClubhallRecords.h"
#include "support/LogRecorder.h"

namespace oudiro::testsupport {
namespace {

class PlayerBadgeTest : public WidgetTest {
protected:
    // A deque, because the config keeps pointers to these sprites and adding at the end of a deque
    // does not move the ones already there.
    std::deque<Sprite> sprites;
    EngineObject& configObject = Make("Config");
    ClubhallBadgeConfig& config = configObject.AddComponent<ClubhallBadgeConfig>();
    EngineObject& badgeObject = Make("Badge");
    PlayerBadge& badge = badgeObject.AddComponent<PlayerBadge>();
    // The layers are created under badgeObject, which therefore has to be declared above them.
    Image* crown = &Layer("Crown");
    Image* shape = &Layer("Shape");
    Image* mask = &Layer("Mask");
    Image* icon = &Layer("Icon");

    const Sprite* NewSprite(const std::string& name, float w = 40, float h = 20) {
        sprites.push_back(Sprite{name, name, nullptr, Rect{0, 0, w, h}});
        return &sprites.back();
    }
    Image& Layer(const std::string& name) { return Make(name, &badgeObject).AddComponent<Image>(); }

    PlayerBadgeTest() {
        for (int i = 0; i < 10; ++i) config.crowns.push_back(NewSprite("crown" + std::to_string(i)));
        config.crownColors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
        for (int s = 0; s < 5; ++s) {
            ClubhallBadgeConfig::BadgeShapeRef shapeRef{NewSprite("shape" + std::to_string(s)), {}};
            // The shapes have 2, 3, 4, 5 and 6 masks, so a mask number wrapped by the wrong
            // shape's count would pick a different sprite.
            for (int m = 0; m < 2 + s; ++m)
                shapeRef.shapeMasks.push_back(
                    {m, NewSprite("mask" + std::to_string(s) + "_" + std::to_string(m))});
            config.badges.push_back(shapeRef);
        }
        for (int i = 0; i < 4; ++i) config.icons.push_back({i, NewSprite("icon" + std::to_string(i))});
        for (int i = 0; i < 6; ++i) config.colors.push_back(Color{0.1f * static_cast<float>(i), 0, 0, 1});
        config.noClubhallBadge = NewSprite("none");
        badge._badgeConfig = MakeWeak(&config);
        badge.crownImage = MakeWeak(crown);
        badge.shapeImage = MakeWeak(shape);
        badge.maskImage = MakeWeak(mask);
        badge.iconImage = MakeWeak(icon);
    }
};

// The rank is held to 1..30 and counted from zero: 11 becomes 10, giving sprite 10 mod 10 = 0 and
// colour 10 / 10 = 1. 99 is treated as 30, so 29 gives sprite 9 and colour 2.
TEST(PlayerBadgeCrown, RankClampedThenSpriteModTenColourDivTen) {
    struct Case {
        int rank, sprite, colour;
    };
    for (const Case c : {Case{-5, 0, 0}, Case{0, 0, 0}, Case{1, 0, 0}, Case{10, 9, 0}, Case{11, 0, 1},
                         Case{20, 9, 1}, Case{21, 0, 2}, Case{30, 9, 2}, Case{99, 9, 2}}) {
        EXPECT_EQ(PlayerBadge::CrownSpriteIndex(c.rank), c.sprite) << c.rank;
        EXPECT_EQ(PlayerBadge::CrownColorIndex(c.rank), c.colour) << c.rank;
    }
}

TEST_F(PlayerBadgeTest, LayersComeFromTheEmblemWithWrappedElementNumbers) {
    // The numbers come in pairs of element and colour: shape 7 and 1, mask 5 and 2, icon 6 and 3.
    auto emblem = std::make_shared<ClubhallEmblem>(ClubhallEmblem{7, 1, 5, 2, 6, 3});
    badge.SetEmblem(emblem, 11);
    EXPECT_EQ(crown->sprite->name, "crown0");
    EXPECT_EQ(crown->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(shape->sprite->name, "shape2");  // 7 wraps by 5 shapes
    EXPECT_EQ(mask->sprite->name, "mask2_1");  // 5 wraps by that shape's 4 decals
    EXPECT_EQ(icon->sprite->name, "icon2");    // 6 wraps by 4 icons
    EXPECT_EQ(shape->color, config.colors[1]);
    EXPECT_EQ(mask->color, config.colors[2]);
    EXPECT_EQ(icon->color, config.colors[3]);
    EXPECT_FLOAT_EQ(shape->Transform().pivot.y, 0.67f);
    for (Image* i : {crown, shape, mask, icon}) EXPECT_TRUE(i->Object().ActiveSelf());
    EXPECT_EQ(badge.Emblem(), emblem);

    emblem->iconIndex = 1;  // held by reference: an update shows the edit
    badge.UpdateIcon();
    EXPECT_EQ(icon->sprite->name, "icon1");
}

// Negative numbers wrap from the end: -1 of 5 shapes is 4, and -3 of that shape's 6 masks is 3.
// The remainder operator in C++ keeps the sign, so a bare -1 % 5 would be -1 and no valid index.
// The largest int is taken mod 4, giving icon 3.
TEST_F(PlayerBadgeTest, IndexesFromTheBackendOutOfRangeAreWrappedAndLogged) {
    LogRecorder log;
    auto emblem = std::make_shared<ClubhallEmblem>(ClubhallEmblem{-1, 600, -3, -1, 2147483647, 6});
    badge.SetEmblem(emblem, 1);
    EXPECT_EQ(shape->sprite->name, "shape4");
    EXPECT_EQ(shape->color, config.colors[0]);                       // 600 mod 6
    EXPECT_EQ(mask->sprite, config.badges[4].shapeMasks[3].sprite);  // -3 in 6 decals
    EXPECT_EQ(mask->color, config.colors[5]);
    EXPECT_EQ(icon->sprite->name, "icon3");
    EXPECT_EQ(icon->color, config.colors[0]);
    EXPECT_TRUE(log.HasPrefix("Clubhall badge: shape -1 is out of range 0..4"));
    EXPECT_TRUE(log.HasPrefix("Clubhall badge: shape colour 600 is out of range 0..5"));
}

TEST_F(PlayerBadgeTest, WithoutAClubhallOnlyTheWhitePlaceholderShows) {
    // A full badge is shown first, so the layers really have to be switched off and the shape
    // reset.
    badge.SetEmblem(std::make_shared<ClubhallEmblem>(), 5);
    // The cast selects the overload that takes a clubhall.
    badge.SetEmblem(static_cast<Clubhall*>(nullptr));
    EXPECT_EQ(shape->sprite->name, "none");
    EXPECT_EQ(shape->color, (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(shape->Transform().pivot.y, 0.55f);
    EXPECT_TRUE(shape->Object().ActiveSelf());
    for (Image* i : {crown, mask, icon}) EXPECT_FALSE(i->Object().ActiveSelf());

    Clubhall club;
    club.emblem = std::make_shared<ClubhallEmblem>();
    // Here the rank comes from the clubhall's own record: 30 gives the last crown in the last
    // colour. The shape's pivot must also return from the placeholder's 0.55 to 0.67.
    club.rankInfo().rankLevel = 30;
    badge.SetEmblem(&club);
    for (Image* i : {crown, shape, mask, icon}) EXPECT_TRUE(i->Object().ActiveSelf());
    EXPECT_EQ(crown->sprite->name, "crown9");
    EXPECT_EQ(crown->color, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(shape->Transform().pivot.y, 0.67f);
}

TEST_F(PlayerBadgeTest, NativeSizeScalesLayersAndPlacesThem) {
    badge.SetEmblem(std::make_shared<ClubhallEmblem>(), 1);
    // The sprites are 40 by 20, so a scale of 2 gives 80 by 40. The icon is drawn smaller, at 0.85
    // of that: 40 x 2 x 0.85 = 68.
    badge.NativeSize(2);
    EXPECT_EQ(crown->Transform().sizeDelta, (Vector2{80, 40}));
    EXPECT_EQ(shape->Transform().sizeDelta, (Vector2{80, 40}));
    EXPECT_NEAR(icon->Transform().sizeDelta.x, 40 * 1.7f, 1e-4);
    EXPECT_NEAR(crown->Transform().LocalPosition().y, 1.68f, 1e-4);
    EXPECT_NEAR(icon->Transform().LocalPosition().y, -5.6f, 1e-4);
    EXPECT_NEAR(mask->Transform().LocalPosition().y, -29.4f, 1e-4);
}

}  // namespace
}  // namespace oudiro::testsupport
