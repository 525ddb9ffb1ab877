#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/XWindowHarness.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::Picture;
using testsupport::XWindowHarness;

std::vector<std::string> UiTemplates() {
    std::vector<std::string> out;
    const fs::path data = OUDIRO_DATA_DIR;
    for (const auto& e : fs::recursive_directory_iterator(data / "ui"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), data).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// The viewer runs a few frames of every shipped template in a window of SDL's offscreen driver
// and reports no fault (--strict), the felt background among them.
TEST(ViewerWindowTest, OpensEveryTemplateUnderUi) {
    const auto templates = UiTemplates();
    ASSERT_NE(std::find(templates.begin(), templates.end(), "ui/backgrounds/GreenFelt.json"),
              templates.end());
    for (const std::string& t : templates) {
        const fs::path shot =
            fs::temp_directory_path() / ("oudiro-viewer-" + std::to_string(getpid()) + ".png");
        const std::string command =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
            std::string(OUDIRO_UI_VIEWER) + "' " + t + " --data '" + OUDIRO_DATA_DIR +
            "' --frames 3 --strict --screenshot '" + shot.string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << t;
        const auto picture = Picture::Load(shot);
        EXPECT_TRUE(picture && picture->width == 540 && picture->height == 960) << t;
        fs::remove(shot);
    }
}

bool Near(Picture::Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) <= 8 && std::abs(p.g - g) <= 8 && std::abs(p.b - b) <= 8;
}

// Under Xvfb: the viewer shows its click sample, xdotool clicks the button as a person would, and
// the viewer's screenshot shows the swatch turned red; Escape quits it.
TEST(ViewerWindowTest, AClickThroughXChangesTheScreenshot) {
    XWindowHarness x(540, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    const fs::path shot = x.Folder() / "shot.png";
    auto& viewer = x.Start({OUDIRO_UI_VIEWER, std::string(OUDIRO_VIEWER_SAMPLES) + "/ClickSample.json",
                            "--data", OUDIRO_DATA_DIR, "--screenshot", shot.string()});
    ASSERT_TRUE(x.WaitForLog(viewer, "renderer")) << viewer.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << viewer.Log();

    // The swatch sits 120 pixels above the window's centre, the button 100 below.
    const auto before = x.Screenshot(viewer, shot);
    ASSERT_TRUE(before) << viewer.Log();
    EXPECT_TRUE(Near(before->At(270, 360), 0x20, 0x60, 0xE0));
    EXPECT_TRUE(Near(before->At(270, 580), 0x30, 0xA0, 0x50));

    // A drag that starts and ends off the button is no click.
    ASSERT_TRUE(x.Drag(*window, 60, 860, 480, 860));
    ASSERT_TRUE(x.Click(*window, 270, 580));
    ASSERT_TRUE(x.WaitForLog(viewer, "ui-viewer: clicked")) << viewer.Log();
    const auto after = x.Screenshot(viewer, shot);
    ASSERT_TRUE(after) << viewer.Log();
    EXPECT_TRUE(Near(after->At(270, 360), 0xE0, 0x30, 0x1E));

    // Typing reaches the window in both scripts; the sample has no field, so only the key counts.
    EXPECT_TRUE(x.Type(*window, "Trix"));
    EXPECT_TRUE(x.Type(*window, "تركس"));
    ASSERT_TRUE(x.Key(*window, "Escape"));
    EXPECT_EQ(x.WaitForExit(viewer), 0) << viewer.Log();
}

}  // namespace
}  // namespace oudiro
