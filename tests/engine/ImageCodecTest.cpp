/*
 * Decodes small fixture pictures, turns them into PNG and checks the pixels, then feeds in bytes
 * that must be refused with a reason. The fixtures have known colours at known places, so the
 * pixel order is checked along with the conversion.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/ImageCodec.h"

namespace oudiro {
namespace {

std::string ReadFile(const std::string& name) {
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
    // string, which the conversion test checks for first.
    std::ifstream in(std::string(OUDIRO_TEST_DIR) + "/data/ImageCodec/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixtures are 16 by 16 pixels in four 8 by 8 blocks of one colour each.
constexpr std::uint8_t Blocks[4][3] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 210}, {240, 240, 240}};

TEST(ImageCodecTest, PicturesOfEveryKindComeOutAsPngWithTheirPixels) {
    struct Case {
        const char* file;
        int tolerance;  // JPEG is lossy
    };
    for (const Case& c : {Case{"blocks.bmp", 0}, Case{"blocks.jpg", 12}}) {
        SCOPED_TRACE(c.file);
        const std::string original = ReadFile(c.file);
        ASSERT_FALSE(original.empty());
        std::string why;
        auto png = ImageCodec::ToPng(original, ImageCodec::MaxPixels, &why);
        ASSERT_TRUE(png) << why;
        EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
        auto decoded = ImageCodec::Decode(*png, ImageCodec::MaxPixels);
        auto source = ImageCodec::Decode(original, ImageCodec::MaxPixels);
        ASSERT_TRUE(decoded && source);
        EXPECT_EQ(decoded->width, 16);
        EXPECT_EQ(decoded->height, 16);
        // PNG is lossless, so even for the JPEG the result must equal the decoded source exactly;
        // the tolerance applies only to the comparison with the ideal colours.
        EXPECT_EQ(decoded->rgba, source->rgba) << "the PNG holds exactly the decoded pixels";
        // Rows run top to bottom (a BMP stores them bottom up).
        for (int block = 0; block < 4; ++block) {
            // The centre of the block, away from edges where JPEG mixes colours. Block 3 gives x =
            // 12 and y = 12, so its pixel starts at byte (12 * 16 + 12) * 4 = 816.
            const int x = (block % 2) * 8 + 4, y = (block / 2) * 8 + 4;
            const std::uint8_t* p = &decoded->rgba[static_cast<std::size_t>(y * 16 + x) * 4];
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], Blocks[block][k], c.tolerance) << block;
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST(ImageCodecTest, WhatIsNoUsablePictureIsRefusedWithAReason) {
    const std::string bmp = ReadFile("blocks.bmp");
    std::string huge = bmp;
    // A header that claims 5000 by 5000 pixels: refused before its pixels are allocated.
    for (int at : {18, 22}) {
        huge[at] = static_cast<char>(5000 & 0xFF);
        huge[at + 1] = static_cast<char>(5000 >> 8);
    }
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t maxPixels;
    };
    // The damaged PNG ends right after the name of its first chunk. Its length of 16 is given
    // because the literal contains zero bytes, at which the string would otherwise end.
    for (const Case& c :
         {Case{"empty", "", ImageCodec::MaxPixels},
          Case{"text", "not a picture at all", ImageCodec::MaxPixels},
          Case{"damaged PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ImageCodec::MaxPixels},
          Case{"too many pixels", huge, ImageCodec::MaxPixels}, Case{"over the caller's bound", bmp, 255}}) {
        std::string why;
        EXPECT_FALSE(ImageCodec::ToPng(c.bytes, c.maxPixels, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The bound is inclusive: 16 * 16 = 256 pixels pass at 256 and were refused at 255 above.
    EXPECT_TRUE(ImageCodec::ToPng(bmp, 256));
    // 2 by 2 pixels of four bytes need 16 bytes, so 15 are one too few and the result is empty.
    EXPECT_EQ(ImageCodec::EncodePng(DecodedImage{2, 2, std::vector<std::uint8_t>(15)}), "")
        << "pixels that do not fill the picture";
}

}  // namespace
}  // namespace oudiro
