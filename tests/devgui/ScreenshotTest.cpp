/*
 * Checks how screenshot files are named and which keys ask for one. The naming test calls NextPath
 * with a fixed time and creates each file, while the key test steps a headless session and reads
 * the last requested path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devgui/CaptureScreenshot.h"
#include "engine/HeadlessSession.h"

namespace oudiro::DevGUI {
namespace {

TEST(ScreenshotTest, NamesHaveNoLeadingZerosAndShotsInOneSecondGetDashOnes) {
    HeadlessSession session;
    const auto folder = session.dataFolder / "shots";
    std::filesystem::create_directories(folder);
    std::tm t{};
    // tm counts months from 0 and years from 1900, so month 0 appears as 1 in the name.
    t.tm_mday = 3, t.tm_mon = 0, t.tm_year = 2027 - 1900, t.tm_hour = 4, t.tm_min = 5, t.tm_sec = 6;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const auto path = CaptureScreenshot::NextPath(folder, t);
        names.push_back(path.filename().string());
        // The file has to exist for the next round to find its name taken. The third round finds
        // both the plain name and the -1 name, and so ends in -1-1.
        std::ofstream(path) << "png";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Feltbox Screenshot (3-1-2027 4-5-6).png",
                                               "Feltbox Screenshot (3-1-2027 4-5-6)-1.png",
                                               "Feltbox Screenshot (3-1-2027 4-5-6)-1-1.png"}));
}

TEST(ScreenshotTest, LeftShiftAndSAskTheWindowForAShot) {
    HeadlessSession session;
    auto& shot = session.engine.GetScene().CreateObject("Shots").AddComponent<CaptureScreenshot>();
    shot.saveDirectory = session.dataFolder / "shots";
    session.Platform().PressKey(KeyOfChar('s'));
    session.engine.StepFrames(1);
    EXPECT_TRUE(shot.LastRequested().empty()) << "S alone takes nothing";
    // Shift is pressed as a key of its own and never released, so it is still held when S follows
    // in a later frame.
    InputEvent shift;
    shift.type = InputEventType::KeyDown;
    shift.key = KeyCode::LeftShift;
    session.Platform().Inject(shift);
    session.engine.StepFrames(1);
    session.Platform().PressKey(KeyOfChar('s'), ModShift);
    session.engine.StepFrames(1);
    EXPECT_EQ(shot.LastRequested().parent_path(), shot.saveDirectory);
    EXPECT_EQ(shot.LastRequested().extension(), ".png");
}

}  // namespace
}  // namespace oudiro::DevGUI
