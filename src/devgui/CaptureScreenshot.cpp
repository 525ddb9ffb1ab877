/*
 * Watches for the screenshot key, picks an unused file name from the local time and asks the
 * platform for the shot.
 */
#include "devgui/CaptureScreenshot.h"

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/IPlatform.h"
#include "engine/Input.h"

namespace oudiro::DevGUI {

std::filesystem::path CaptureScreenshot::NextPath(const std::filesystem::path& folder, const std::tm& t) {
    const std::string name = fmt::format("Feltbox Screenshot ({}-{}-{} {}-{}-{}).png", t.tm_mday,
                                         t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    // The loop swaps the last four characters, always ".png", for "-1.png", so "a.png" becomes
    // "a-1.png". A failed existence check counts as free and ends it.
    std::string path = (folder / name).string();
    std::error_code ec;
    // Bounded: a folder holding a thousand shots of one second is not worth more tries.
    for (int i = 0; i < 1000 && std::filesystem::exists(path, ec); ++i)
        path.replace(path.size() - 4, 4, "-1.png");
    return path;
}

void CaptureScreenshot::Update() {
    const Input& input = Engine::Current().GetInput();
    // Shift may be held, but S must go down in this frame, so one press asks for one shot.
    if (!input.GetKey(KeyCode::LeftShift) || !input.GetKeyDown(KeyOfChar('s'))) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::error_code ec;
    std::filesystem::create_directories(saveDirectory, ec);
    // Stored before the platform answers, so a refused request is remembered too.
    lastRequested = NextPath(saveDirectory, local);
    if (!Engine::Current().Platform().RequestScreenshot(lastRequested.string()))
        EngineLog::Warning("This window cannot take screenshots.");
}

}  // namespace oudiro::DevGUI
