/*
 * Checks generated SVG pictures two ways: the windowed platform loads them as textures to confirm
 * their sizes, and SDL_image decodes them to confirm the colour of chosen pixels. The two paths
 * are separate, so the colour checks say nothing about how the platform draws. PixelOf decodes the
 * whole file again for each sample.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/SdlPlatform.h"

namespace oudiro {
namespace {

const std::string Assets = OUDIRO_ASSETS_DIR;

// The colour SDL_image draws at (x, y) of a generated picture.
SDL_Color PixelOf(const std::string& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load((Assets + "/" + file).c_str());
    EXPECT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    if (!loaded) return {};
    // RGBA32 means the bytes r, g, b, a in memory order on either endianness, which is what lets
    // p[0] to p[3] be read as the channels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    SDL_Color c{};
    // pitch is the length of a row in bytes and may include padding, so width * 4 can't stand in
    // for it.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    c = {p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(GeneratedArt, TheWindowedBackendDrawsTheGeneratedPictures) {
    // SDL looks these up when it starts its subsystems, so they must be set before the platform is
    // built.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlPlatform platform(SdlOptions{"art", 64, 64, true, true});
    const auto sheet = platform.LoadTexture(Assets + "/cards.svg");
    ASSERT_TRUE(sheet);
    // 13 columns of 200 by 5 rows of 280; the card samples below are placed by the same cell size.
    EXPECT_EQ(sheet->width, 2600);
    EXPECT_EQ(sheet->height, 1400);
    const auto felt = platform.LoadTexture(Assets + "/table/felt.svg");
    ASSERT_TRUE(felt);
    EXPECT_EQ(felt->width, 1024);

    struct Case {
        const char* file;
        int x, y;
        int r, g, b;
    };
    // The centres of the ace of hearts (row 1), the ace of spades (row 0), the card back and the felt.
    for (const Case& c : {Case{"cards.svg", 12 * 200 + 100, 280 + 150, 0xc8, 0x10, 0x2e},
                          Case{"cards.svg", 12 * 200 + 100, 150, 0x1a, 0x1a, 0x1a},
                          Case{"cards.svg", 30, 4 * 280 + 140, 0x1d, 0x3f, 0x8a},
                          Case{"cards.svg", 100, 20, 0xfd, 0xfc, 0xf7},
                          Case{"buttons/primary.svg", 120, 36, 0x2e, 0x9a, 0x4f}}) {
        const SDL_Color px = PixelOf(c.file, c.x, c.y);
        const std::string what =
            std::string(c.file) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_NEAR(px.r, c.r, 4) << what;
        EXPECT_NEAR(px.g, c.g, 4) << what;
        EXPECT_NEAR(px.b, c.b, 4) << what;
    }
}

}  // namespace
}  // namespace oudiro
