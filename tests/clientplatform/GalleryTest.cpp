/*
 * Checks how picture sizes are read from file headers and how a dropped file turns into a picked
 * image. The helpers build the smallest headers that carry a size, and the fixture writes them
 * into the session's data folder. A pick is requested first, then a file is dropped, and the
 * result arrives when the engine steps a frame. Refused files end the pick with a logged reason
 * and no callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DiagBytes.h"
#include "clientplatform/GalleryService.h"
#include "engine/HeadlessSession.h"
#include "support/LogRecorder.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// Writes the highest byte first, the order PNG uses: 640 is 0x280 and becomes 00 00 02 80.
void PutBE32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

Bytes PngHeader(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    PutBE32(b, w);
    PutBE32(b, h);
    // Bit depth 8, colour type 6 and three zero fields complete the header chunk; the last four
    // zeros fill the place of its checksum. They are not a computed value, so a reader that
    // verified checksums would refuse these files.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

Bytes JpegHeader(std::uint16_t w, std::uint16_t h) {
    // SOI, an APP0 segment to skip, then a baseline frame header.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xC0, 0x00, 0x11, 0x08};
    // A JPEG frame header stores the height before the width, both with the high byte first;
    // swapping them here would turn 800 x 600 into 600 x 800.
    b.insert(b.end(), {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                       static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 3});
    b.resize(b.size() + 12, 0);
    return b;
}

class GalleryTest : public ::testing::Test {
protected:
    HeadlessSession session{0.1};
    std::string Write(const std::string& name, Bytes bytes, std::uintmax_t padTo = 0) {
        const fs::path path = session.dataFolder / name;
        testsupport::WriteFileBytes(path, bytes);
        // Padding makes a file of a given length around a valid header. A `padTo` below the
        // header's own size would cut it short, and 0 leaves the file alone.
        if (padTo) fs::resize_file(path, padTo);
        return path.string();
    }
};

TEST_F(GalleryTest, HeadersAreReadWithoutDecoding) {
    // GIF sizes are little-endian: 20 03 is 0x0320 = 800, and 58 02 is 0x0258 = 600.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x20, 0x03, 0x58, 0x02, 0, 0, 0};
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[18] = 0x40;  // 64 wide
    bmp[22] = 0xE0;  // -32 high: stored top-down
    bmp[23] = bmp[24] = bmp[25] = 0xFF;
    struct Case {
        std::string file;
        std::optional<std::pair<int, int>> size;
    };
    // A width of 0 is refused even though the header is otherwise well formed. The truncated JPEG
    // announces a 0x40-byte segment in a six-byte file, so a reader has to check the length before
    // skipping ahead.
    const std::vector<Case> cases = {
        {Write("a.png", PngHeader(640, 480)), std::make_pair(640, 480)},
        {Write("b.jpg", JpegHeader(800, 600)), std::make_pair(800, 600)},
        {Write("c.gif", gif), std::make_pair(800, 600)},
        {Write("d.bmp", bmp), std::make_pair(64, 32)},
        {Write("e.png", PngHeader(0, 10)), std::nullopt},
        {Write("f.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x40}), std::nullopt},  // segment runs past the end
        {Write("g.txt", {'h', 'e', 'l', 'l', 'o'}), std::nullopt},
        {(session.dataFolder / "missing.png").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        auto info = ReadImageFileInfo(c.file);
        // This has to be an ASSERT: once both sides agree, `*c.size` below is known to hold a
        // value.
        ASSERT_EQ(info.has_value(), c.size.has_value()) << c.file;
        if (info) {
            EXPECT_EQ(std::make_pair(info->width, info->height), *c.size) << c.file;
        }
    }
}

TEST_F(GalleryTest, ADroppedImageIsPickedOnlyWithinTheLimits) {
    struct Case {
        const char* name;
        std::string path;
        bool picked;
        const char* reason;
    };
    // 4096 on a side is still accepted and 4097 is not. The large file has a harmless 64 x 64
    // header but is 8,388,609 bytes long, one more than 8 MiB, so its length alone rules it out.
    const std::vector<Case> cases = {
        {"fine", Write("fine.png", PngHeader(640, 480)), true, ""},
        {"at the cap", Write("square.png", PngHeader(4096, 4096)), true, ""},
        {"too wide", Write("wide.png", PngHeader(5000, 100)), false, "(the picture is too wide or too high)"},
        {"too high", Write("high.png", PngHeader(100, 4097)), false, "(the picture is too wide or too high)"},
        {"too large", Write("big.png", PngHeader(64, 64), (8u << 20) + 1), false, "(the file is too large)"},
        {"not a picture", Write("notes.png", {'h', 'i'}), false, "(the file is not a picture)"},
        {"missing", (session.dataFolder / "gone.png").string(), false, "(no such file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogRecorder log;
        PlatformGalleryAdapter gallery;
        // The adapter lives on the stack, so the shared pointer gets a deleter that does nothing;
        // the default one would delete a local object. Declared first, the adapter also outlives
        // the service.
        GalleryService service(std::shared_ptr<IGalleryAdapter>(&gallery, [](IGalleryAdapter*) {}));
        std::vector<std::pair<Texture, std::string>> picks;
        service.PickImage([&](const Texture& t, const std::string& p) { picks.emplace_back(t, p); });
        session.Platform().DropFile(c.path);
        session.engine.StepFrames(1);
        ASSERT_EQ(picks.size(), c.picked ? 1u : 0u);
        // A refused drop also ends the pick, so the adapter does not stay waiting after a bad
        // file.
        EXPECT_FALSE(gallery.isPicking());
        if (c.picked) {
            EXPECT_EQ(picks[0].second, c.path);
            EXPECT_GT(picks[0].first.width, 0);
            EXPECT_TRUE(log.Has("[Gallery] Image picked at " + c.path));
        } else {
            EXPECT_TRUE(log.Has("[Gallery] Image picked has invalid path: " + c.path + " " + c.reason));
        }
    }
}

TEST_F(GalleryTest, ADropWithoutAPickAndAPickWithoutADropDoNothing) {
    PlatformGalleryAdapter gallery;
    // Nobody is waiting yet, so this drop is discarded and not kept for later. Were it queued, the
    // pick below would answer at once and the count would not stay 0.
    session.Platform().DropFile(Write("early.png", PngHeader(10, 10)));
    session.engine.StepFrames(1);
    int picks = 0;
    gallery.PickImage([&](const Texture&, const std::string&) { ++picks; });
    session.engine.StepFrames(5);
    EXPECT_EQ(picks, 0);
    // A pick has no timeout within these five frames; it stays open until a file is dropped.
    EXPECT_TRUE(gallery.isPicking());
    session.Platform().DropFile(Write("late.png", PngHeader(10, 10)));
    session.engine.StepFrames(1);
    EXPECT_EQ(picks, 1);
}

TEST_F(GalleryTest, TheFakeGalleryAnswersOnALaterFrame) {
    FakeGalleryAdapter fake;
    // Without a waiting pick there is nobody to answer, and the return value says so.
    EXPECT_FALSE(fake.Answer(Texture{"x", 1, 1, 0}, "x"));
    std::string picked;
    fake.PickImage([&](const Texture&, const std::string& p) { picked = p; });
    ASSERT_TRUE(fake.Answer(Texture{"shot", 20, 10, 0}, "/tmp/shot.png"));
    // Answer() accepts the picture but does not call back on the spot; the callback runs in the
    // next frame, so callers cannot count on a result right after it.
    EXPECT_TRUE(picked.empty());
    session.engine.StepFrames(1);
    EXPECT_EQ(picked, "/tmp/shot.png");
}

}  // namespace
}  // namespace oudiro
