#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/Component.h"

namespace oudiro::DevGUI {

// The developer's screenshot key: Left Shift + S saves the window's next frame as a PNG in
// saveDirectory, named after the local time; a second shot in the same second gets "-1" before
// the extension, a third "-1-1".
class CaptureScreenshot : public Component {
public:
    std::filesystem::path saveDirectory;

    // The path the next shot at that local time takes in the folder.
    static std::filesystem::path NextPath(const std::filesystem::path& folder, const std::tm& local);
    // The path of the last shot asked for (empty before the first).
    const std::filesystem::path& LastRequested() const { return lastRequested; }

protected:
    void Update() override;

private:
    std::filesystem::path lastRequested;
};

}  // namespace oudiro::DevGUI
