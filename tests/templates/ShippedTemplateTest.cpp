/*
 * Loads the configuration and screen templates from the data folder and checks that they parse,
 * report nothing and point at art that exists. The tests that read shipped files each build their
 * own ShippedData, which registers the component types and sets the search path before the first
 * load; Templates lists the files to walk, and Asset fetches one component from a loaded template.
 * Raw pointers obtained this way are used only while that ShippedData is alive. The last test
 * builds a badge configuration by hand and reads no files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/Configs.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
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
    // The constructor body works on this session, so every load in a test shares one template
    // loader and its accumulated reports.
    HeadlessSession session;
    ShippedData() {
        RegisterAllScreenTypes();
        session.engine.Resources().SetSearchPath(
            Engine::ResourceSearchPath(fs::path(OUDIRO_DATA_DIR), fs::path(OUDIRO_ASSETS_DIR)));
    }
    // Null stands for two failures alike: the template did not load, or its object has no
    // component of type T. Callers therefore assert on the pointer before using it.
    template <class T>
    T* Asset(const std::string& path) {
        EngineObject* o = session.engine.Templates().Load(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

// Paths come back relative to the data folder with forward slashes, the form Load is given
// elsewhere in these tests, such as "ui/config/CardBacks.json".
std::vector<std::string> Templates(const char* folder) {
    std::vector<std::string> out;
    const fs::path data = OUDIRO_DATA_DIR;
    // A missing folder throws here, so a mistyped name fails the test instead of giving an empty
    // list.
    for (const auto& e : fs::recursive_directory_iterator(data / folder))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), data).generic_string());
    // Directory iteration has no specified order; sorting makes loads and failure messages come
    // out the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ShippedTemplateTest, EveryTemplateUnderUiReadsWithoutAReport) {
    ShippedData d;
    const auto templates = Templates("ui");
    // Without this lower bound, an almost empty folder would let the loop below pass while
    // checking next to nothing.
    ASSERT_GT(templates.size(), 10u);
    for (const std::string& path : templates)
        EXPECT_NE(d.session.engine.Templates().Load(path), nullptr) << path;
    // Loading can succeed and still leave reports, so they are checked apart from the null test.
    // Joining them first shows all of them in one failure.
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
    // A mask's identifier must equal its position, so the third mask carries 2. Inserting or
    // reordering masks without renumbering them fails here; the icons below keep the same rule.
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
    // An unknown identifier must give null, not a default back or a wrapped index.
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
    // This has to run before the AddAsset calls: it checks that asking for a configuration the
    // cache lacks throws, which can only be seen while the cache is still without it.
    EXPECT_THROW(Configs::CardBackConfig(), std::runtime_error);
    AssetCache::Global()->AddAsset(*game);
    AssetCache::Global()->AddAsset(*backs);
    AssetCache::Global()->AddAsset(*flags);
    // Addresses are compared, so the accessors must hand out the very objects that were added, not
    // copies.
    EXPECT_EQ(&Configs::GameConfig(), game);
    EXPECT_EQ(&Configs::CardBackConfig(), backs);
    EXPECT_EQ(&Configs::CountryFlagCatalog(), flags);
}

// Every sprite named in a value of these keys (or in a list under them) of a configuration asset.
void CollectSpriteNames(const nlohmann::json& j, bool spriteValued, std::vector<std::string>& out) {
    // The flag is decided afresh for each object member but passes through arrays unchanged. In
    // {"crowns": ["x", {"name": "y", "sprite": "z"}]} this collects x and z and skips y.
    static const std::vector<std::string> keys = {"sprite", "shapeSprite", "crowns", "noClubhallBadge"};
    if (j.is_string() && spriteValued) out.push_back(j.get<std::string>());
    if (j.is_array())
        for (const auto& v : j) CollectSpriteNames(v, spriteValued, out);
    if (j.is_object())
        for (const auto& [key, v] : j.items())
            CollectSpriteNames(v, std::find(keys.begin(), keys.end(), key) != keys.end(), out);
}

TEST(ShippedTemplateTest, EverySpriteAConfigurationNamesIsGeneratedArt) {
    ShippedData d;
    ResourceLibrary& resources = d.session.engine.Resources();
    // Both sides of the later prefix comparison are canonical, so symbolic links or ".." in the
    // configured folder cannot make a matching file look foreign.
    const fs::path assets = fs::weakly_canonical(OUDIRO_ASSETS_DIR);
    std::size_t named = 0;
    for (const std::string& path : Templates("ui/config")) {
        std::ifstream in(fs::path(OUDIRO_DATA_DIR) / path);
        std::vector<std::string> sprites;
        // The root starts as not sprite-valued, so only strings below one of the listed keys are
        // collected.
        CollectSpriteNames(nlohmann::json::parse(in), false, sprites);
        for (const std::string& name : sprites) {
            ++named;
            EXPECT_NE(resources.GetSprite(name), nullptr) << path << ": " << name;
            // A whole picture, or a sprite of an atlas, of the generated art.
            const std::string atlas = name.substr(0, name.find('/'));
            // For "cards/back" this tries cards/back.png and then cards.atlas.json, the part
            // before the first slash. A name without a slash is its own atlas name, because substr
            // with npos keeps the whole string.
            auto file = resources.Find(name + ".png");
            if (!file) file = resources.Find(atlas + ".atlas.json");
            ASSERT_TRUE(file) << name;
            const std::string where = fs::weakly_canonical(*file).string();
            // rfind with position 0 can match only at the start, so a result of 0 means the path
            // begins with the assets folder.
            EXPECT_EQ(where.rfind(assets.string(), 0), 0u) << name << " is not generated: " << where;
        }
    }
    // At least 48 names must have been seen. Repeated names count again; the bound catches a
    // renamed key or a moved folder that would leave the loop with little to check.
    EXPECT_GE(named, 5u + 5u + 15u + 10u + 12u + 1u);  // backs, shapes, decals, crowns, icons, none

    // Every back art-gen makes is on offer, each under its own identifier.
    auto* backs = d.Asset<CardBackConfig>("ui/config/CardBacks.json");
    ASSERT_NE(backs, nullptr);
    for (const char* back :
         {"cards/back", "cards/backs/red", "cards/backs/blue", "cards/backs/green", "cards/backs/black"}) {
        const Sprite* s = resources.GetSprite(back);
        const auto& all = backs->AllCardBacks();
        // Sprites are matched by pointer, so the library must return the same object the
        // configuration holds. A count of 0 means the back is not offered, 2 that it is offered
        // twice.
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [&](const CardBack& b) { return b.cardBackReference.sprite == s; }),
                  1)
            << back;
    }
    // Looking up each entry's own identifier must lead back to that same entry. If two entries
    // shared an identifier, the lookup would return one address for both and fail for one of them.
    for (std::size_t i = 0; i < backs->NumberOfCardBacks(); ++i)
        EXPECT_EQ(backs->GetCardBack((*backs)[i].cardBackReference.cardBackIdentifier), &(*backs)[i]);

    // Every generated flag is found by its country code in the flag atlas.
    auto* flags = d.Asset<CountryFlagCatalog>("ui/config/CountryFlags.json");
    ASSERT_NE(flags, nullptr);
    std::size_t flagCount = 0;
    // The file name without its extension serves as the country code, so adding a picture to this
    // folder also requires an entry in the flag atlas.
    for (const auto& e : fs::directory_iterator(fs::path(OUDIRO_ASSETS_DIR) / "flags")) {
        const std::string code = e.path().stem().string();
        const Sprite* s = flags->GetCountryFlagSprite(code);
        ASSERT_NE(s, nullptr) << code;
        EXPECT_EQ(s->rect.width, 96) << code;
        ++flagCount;
    }
    // Keeps an empty flags folder from passing unnoticed.
    EXPECT_GE(flagCount, 20u);
    EXPECT_EQ(flags->GetCountryFlagSprite("ZZ"), nullptr);

    // The badge parts: a frame per shape, decals 1 and on, ten crowns, icons 1 and on, the placeholder.
    auto* badges = d.Asset<ClubhallBadgeConfig>("ui/config/ClubhallBadges.json");
    ASSERT_NE(badges, nullptr);
    // Mask 0 must have no sprite and all later masks must have one. Icons below follow the same
    // pattern, with position 0 as the empty choice.
    for (const auto& shape : badges->badges) {
        EXPECT_NE(shape.shapeSprite, nullptr);
        for (std::size_t i = 0; i < shape.shapeMasks.size(); ++i)
            EXPECT_EQ(shape.shapeMasks[i].sprite != nullptr, i > 0) << i;
    }
    for (const Sprite* crown : badges->crowns) EXPECT_NE(crown, nullptr);
    for (std::size_t i = 0; i < badges->icons.size(); ++i)
        EXPECT_EQ(badges->icons[i].sprite != nullptr, i > 0) << i;
    EXPECT_NE(badges->noClubhallBadge, nullptr);
}

// Five shapes share the same three masks. Shape 7 wraps to 7 % 5 = 2, hence s[2], and mask 4 wraps
// to 4 % 3 = 1, hence s[5].
TEST(ShippedTemplateTest, BadgeLookupsWrapByTheirListsLength) {
    ClubhallBadgeConfig c;
    Sprite s[7];
    for (int i = 0; i < 5; ++i) c.badges.push_back({&s[i], {{0, nullptr}, {1, &s[5]}, {2, &s[6]}}});
    EXPECT_EQ(c.GetShapeFrame(7), &s[2]);
    EXPECT_EQ(c.GetShapeMask(7, 4), &s[5]);
    // The reverse lookup returns an address inside the vector, so such a pointer holds only until
    // badges grows again.
    EXPECT_EQ(c.FindShapeRef(&s[3]), &c.badges[3]);
    // The icon list is empty here: the lookup must return null and not take a remainder by zero.
    EXPECT_EQ(c.GetIconSprite(3), nullptr);
}

}  // namespace
}  // namespace oudiro
