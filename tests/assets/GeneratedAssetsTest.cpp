/*
 * Checks the generated pictures and sounds in the build's asset folder, first by loading them
 * through the resource library and then by generating them again. The loading tests compare sprite
 * sizes, atlas positions and clip properties with fixed numbers, so a change to the generators has
 * to be matched here. The last test runs both generators twice into a temporary folder and
 * compares the two results with each other and with the build's own files.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/FileTree.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ResourceLibrary.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadTree;

// The folder comes from a macro set by the build, so the tests do not depend on the working
// directory.
const fs::path Assets = OUDIRO_ASSETS_DIR;

// The platform is declared before the library because members are built in order of declaration
// and the library's constructor receives the platform. Swapping the two would pass an object that
// is not yet constructed.
struct Library {
    HeadlessPlatform platform;
    ResourceLibrary resources{platform, Assets};
};

TEST(GeneratedAssets, CardAtlasHoldsEveryCardAndTheBack) {
    Library lib;
    const SpriteAtlas* atlas = lib.resources.GetAtlas("cards");
    ASSERT_NE(atlas, nullptr);
    // Four suits of 13 ranks make 52 cards, plus the back.
    EXPECT_EQ(atlas->sprites.size(), 53u);
    for (const char* suit : {"spades", "hearts", "diamonds", "clubs"})
        for (const char* rank :
             {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"}) {
            const std::string name = std::string("cards/") + suit + "_" + rank;
            const Sprite* s = lib.resources.GetSprite(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_EQ(s->rect.width, 200) << name;
            EXPECT_EQ(s->rect.height, 280) << name;
        }
    const Sprite* back = lib.resources.GetSprite("cards/back");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->texture, nullptr);
    // The sheet is a grid of 200 by 280 cells: 13 columns give 2600 and 5 rows give 1400, four
    // rows for the suits and one for the back.
    EXPECT_EQ(back->texture->width, 2600);
    EXPECT_EQ(back->texture->height, 1400);
    // The back sits in the bottom row: rectangles count from the picture's bottom-left.
    EXPECT_EQ(back->rect.x, 0);
    EXPECT_EQ(back->rect.y, 0);
    // Spades fill the top row, which starts above the four others: 4 * 280 = 1120.
    EXPECT_EQ(lib.resources.GetSprite("cards/spades_2")->rect.y, 1120);
}

TEST(GeneratedAssets, PicturesLoadAsSpritesWithTheirSizes) {
    Library lib;
    const std::map<std::string, std::pair<int, int>> pictures = {
        {"table/felt", {1024, 768}},      {"avatars/face_1", {256, 256}},    {"avatars/face_4", {256, 256}},
        {"avatars/mouth_rest", {64, 40}}, {"avatars/mouth_large", {64, 40}}, {"icons/settings", {64, 64}},
        {"icons/back", {64, 64}},         {"icons/close", {64, 64}},         {"icons/sound", {64, 64}},
        {"buttons/primary", {240, 72}},   {"buttons/disabled", {240, 72}},
    };
    for (const auto& [name, size] : pictures) {
        const Sprite* s = lib.resources.GetSprite(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->rect.width, size.first) << name;
        EXPECT_EQ(s->rect.height, size.second) << name;
    }
}

TEST(GeneratedAssets, TableArtLoadsWithItsSizes) {
    Library lib;
    // Names that share a folder prefix and one size. A folder with mixed sizes, such as badges,
    // appears as several groups.
    struct Group {
        std::string prefix;
        std::vector<std::string> names;
        int width, height;
    };
    std::vector<std::string> faces;
    for (const char* suit : {"spades", "hearts", "diamonds", "clubs"})
        for (const char* rank :
             {"2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king", "ace"})
            faces.push_back(std::string(suit) + "_" + rank);
    std::vector<std::string> avatars, ranks, buttons, icons;
    // Avatar numbers are padded to two digits (avatar_01, avatar_12), while the rank and icon
    // numbers below are not (rank_1, rank_10).
    for (int i = 1; i <= 12; ++i) avatars.push_back((i < 10 ? "avatar_0" : "avatar_") + std::to_string(i));
    for (int i = 1; i <= 10; ++i) ranks.push_back("rank_" + std::to_string(i));
    for (int i = 1; i <= 12; ++i) icons.push_back("icon_" + std::to_string(i));
    // Four styles in four states give 16 buttons, named like button_gold_hover.
    for (const char* style : {"primary", "secondary", "danger", "gold"})
        for (const char* state : {"normal", "hover", "pressed", "disabled"})
            buttons.push_back(std::string("button_") + style + "_" + state);
    const std::vector<Group> groups = {
        {"cards/classic/", faces, 200, 280},
        {"cards/modern/", faces, 200, 280},
        {"cards/backs/", {"blue", "red", "green", "black"}, 200, 280},
        {"contracts/", {"king_of_hearts", "queens", "diamonds", "collections", "trix"}, 128, 128},
        {"declarations/", {"double", "double_king", "double_queen", "king"}, 64, 64},
        {"medals/", {"place_1", "place_2", "place_3", "place_4"}, 96, 128},
        {"currency/", {"coin", "gem_blue", "gem_green", "gem_red", "gem_purple"}, 64, 64},
        {"ranks/", ranks, 96, 96},
        {"badges/",
         {"shape_shield", "shape_circle", "shape_hexagon_decal_2", "shape_pentagon_decal_3", "no_clubhall"},
         128,
         128},
        {"badges/", {"crown_1", "crown_4", "crown_10"}, 96, 64},
        {"badges/", icons, 96, 96},
        {"flags/", {"JO", "LB", "EG", "SA", "AE", "US", "GB", "_unknown"}, 96, 64},
        {"ui/", {"panel_dark", "panel_light", "panel_wood"}, 96, 96},
        {"ui/", buttons, 96, 64},
        {"avatars/", avatars, 256, 256},
    };
    for (const Group& g : groups)
        for (const std::string& n : g.names) {
            const Sprite* s = lib.resources.GetSprite(g.prefix + n);
            // ASSERT ends the test at the first missing sprite, because the lines after it
            // dereference the pointer. A wrong size only records a failure, so one run lists all
            // of those.
            ASSERT_NE(s, nullptr) << g.prefix + n;
            EXPECT_EQ(s->rect.width, g.width) << g.prefix + n;
            EXPECT_EQ(s->rect.height, g.height) << g.prefix + n;
        }
}

TEST(GeneratedAssets, SoundsAndVoiceCuesLoadAsClips) {
    Library lib;
    for (const char* name :
         {"sounds/card_play.wav", "sounds/card_deal.wav", "sounds/button_click.wav", "sounds/turn_alert.wav",
          "sounds/trick_win.wav", "sounds/game_win.wav", "sounds/game_lose.wav"}) {
        // Clips are asked for with their .wav extension, unlike sprites, whose names carry none.
        const AudioClip* c = lib.resources.GetClip(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->frequency, 44100) << name;
        // The bounds are in seconds and leave out both a near-empty file and an effect that drags
        // on.
        EXPECT_GT(c->length, 0.02f) << name;
        EXPECT_LT(c->length, 1.5f) << name;
    }
    for (const char* language : {"en", "ar"})
        for (const char* cue :
             {"your_turn", "king_of_hearts", "queens", "diamonds", "collections", "trix", "double"}) {
            const std::string name = std::string("voice/") + language + "/" + cue + ".wav";
            const AudioClip* c = lib.resources.GetClip(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_GT(c->length, 0.2f) << name;
            // A clip of the right length can still hold nothing but silence, so the loudest sample
            // in either direction has to pass a small threshold.
            float peak = 0;
            for (float v : c->samples) peak = std::max(peak, std::abs(v));
            EXPECT_GT(peak, 0.05f) << name << " is silent";
        }
}

// Runs the art generator and then the sound script as shell commands, and returns the first
// nonzero status or 0. The paths are quoted so that spaces in them do not split the arguments. The
// -D settings stand before -P because CMake only passes a script the variables defined ahead of
// it.
int Generate(const fs::path& out) {
    const std::string art = std::string("\"") + OUDIRO_ART_GEN + "\" \"" + out.string() + "\"";
    const std::string sounds = std::string("\"") + OUDIRO_CMAKE + "\" -DOUT=\"" + out.string() +
                               "\" -DSOX=\"" + OUDIRO_SOX + "\" -DESPEAK=\"" + OUDIRO_ESPEAK + "\" -P \"" +
                               OUDIRO_SOUNDS_SCRIPT + "\"";
    if (const int rc = std::system(art.c_str()); rc != 0) return rc;
    return std::system(sounds.c_str());
}

TEST(GeneratedAssets, TwoRunsGiveTheSameBytesAsTheBuild) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path tmp = fs::temp_directory_path() / ("oudiro-assets-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since stray files would
    // change the count below.
    fs::remove_all(tmp);
    ASSERT_EQ(Generate(tmp / "a"), 0);
    ASSERT_EQ(Generate(tmp / "b"), 0);
    const auto a = ReadTree(tmp / "a"), b = ReadTree(tmp / "b"), built = ReadTree(Assets);
    // The trees are already in memory, so the folder can go before the checks, and a failed
    // comparison leaves no files behind.
    fs::remove_all(tmp);
    // The total number of generated files; adding or removing an asset means changing it.
    EXPECT_EQ(a.size(), 281u);
    ASSERT_EQ(a.size(), b.size());
    testsupport::ExpectSameBytes(a, b, built);
}

}  // namespace
}  // namespace oudiro
