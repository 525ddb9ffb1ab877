#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "appservices/Configs.h"
#include "engine/HeadlessSession.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "visuals/CardBackConfig.h"
#include "visuals/ClubhallBadgeConfig.h"
#include "visuals/CountryFlagCatalog.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/GameConfig.h"
#include "visuals/ParticleConfig.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;

// The shipped data on the search path every program uses: the data folder, then the art.
struct ShippedData {
    HeadlessSession session;
    ShippedData() {
        RegisterAllTypes();
        session.engine.Resources().SetSearchPath(
            Engine::ResourceSearchPath(fs::path(OUDIRO_DATA_DIR), fs::path(OUDIRO_ASSETS_DIR)));
    }
    template <class T>
    T* Asset(const std::string& path) {
        EngineObject* o = session.engine.Templates().Load(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

std::vector<std::string> Templates(const char* folder) {
    std::vector<std::string> out;
    const fs::path data = OUDIRO_DATA_DIR;
    for (const auto& e : fs::recursive_directory_iterator(data / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), data).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedTemplateTest, EveryTemplateUnderUiReadsWithoutAReport) {
    ShippedData d;
    const auto templates = Templates("ui");
    ASSERT_GT(templates.size(), 10u);
    for (const std::string& path : templates)
        EXPECT_NE(d.session.engine.Templates().Load(path), nullptr) << path;
    std::string all;
    for (const TemplateReport& r : d.session.engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST(ShippedTemplateTest, TheServersConfigurationReadsWithoutAReport) {
    ShippedData d;
    for (const std::string& path : Templates("server"))
        EXPECT_NE(d.session.engine.Templates().Load(path), nullptr) << path;
    std::string all;
    for (const TemplateReport& r : d.session.engine.Templates().Reports()) all += r.ToString() + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST(ShippedTemplateTest, TheConfigurationAssetsReadAndAnswer) {
    ShippedData d;
    auto* game = d.Asset<GameConfig>("ui/config/GameConfig.json");
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->useAnimatedAvatars);
    ClubhallBadgeConfig* badges = game->BadgeConfig();
    ASSERT_NE(badges, nullptr);
    // The badge editor needs ten crowns, three crown colours and a palette of four or more.
    EXPECT_EQ(badges->crowns.size(), 10u);
    EXPECT_EQ(badges->crownColors.size(), 3u);
    EXPECT_GE(badges->colors.size(), 4u);
    ASSERT_FALSE(badges->badges.empty());
    for (const auto& shape : badges->badges)
        for (std::size_t i = 0; i < shape.shapeMasks.size(); ++i)
            EXPECT_EQ(shape.shapeMasks[i].productIdentifier, static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < badges->icons.size(); ++i)
        EXPECT_EQ(badges->icons[i].productIdentifier, static_cast<std::int32_t>(i));

    auto* backs = d.Asset<CardBackConfig>("ui/config/CardBacks.json");
    ASSERT_NE(backs, nullptr);
    ASSERT_GE(backs->NumberOfCardBacks(), 1u);
    const CardBack* classic = backs->GetCardBack(0);
    ASSERT_NE(classic, nullptr);
    EXPECT_NE(classic->cardBackReference.sprite, nullptr);
    EXPECT_EQ(backs->GetCardBack(12345), nullptr);

    auto* flags = d.Asset<CountryFlagCatalog>("ui/config/CountryFlags.json");
    ASSERT_NE(flags, nullptr);
    EXPECT_FALSE(flags->atlases.empty());

    auto* particles = d.Asset<ParticleConfig>("ui/config/Particles.json");
    ASSERT_NE(particles, nullptr);
    EXPECT_NE(particles->confettiParticles.Get(), nullptr);

    auto* backgrounds = d.Asset<GameBackgroundConfig>("ui/backgrounds/Backgrounds.json");
    ASSERT_NE(backgrounds, nullptr);
    EXPECT_NE(backgrounds->GetBackground(0, false), nullptr);

    // The screens reach them through the global asset cache.
    AssetCache::InitializeIfNull();
    EXPECT_THROW(Configs::CardBackConfig(), std::runtime_error);
    AssetCache::Global()->AddAsset(*game);
    AssetCache::Global()->AddAsset(*backs);
    AssetCache::Global()->AddAsset(*flags);
    EXPECT_EQ(&Configs::GameConfig(), game);
    EXPECT_EQ(&Configs::CardBackConfig(), backs);
    EXPECT_EQ(&Configs::CountryFlagCatalog(), flags);
}

TEST(ShippedTemplateTest, BadgeLookupsWrapByTheirListsLength) {
    ClubhallBadgeConfig c;
    Sprite s[7];
    for (int i = 0; i < 5; ++i) c.badges.push_back({&s[i], {{0, nullptr}, {1, &s[5]}, {2, &s[6]}}});
    EXPECT_EQ(c.GetShapeFrame(7), &s[2]);
    EXPECT_EQ(c.GetShapeMask(7, 4), &s[5]);
    EXPECT_EQ(c.FindShapeRef(&s[3]), &c.badges[3]);
    EXPECT_EQ(c.GetIconSprite(3), nullptr);
}

}  // namespace
}  // namespace oudiro
