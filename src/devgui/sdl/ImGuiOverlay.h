#pragma once

#include <memory>
#include <string>

#include "devgui/ImGuiLayer.h"

namespace oudiro {
class SdlPlatform;
}

namespace oudiro::DevGUI {

// Puts the developer GUI over the game window: Dear ImGui sees the window's events first (and
// takes those over its own window), and after the scene every frame draws one GUI pass
// (GUIPass::Run) when anything has added a drawer.
//
//   ImGuiOverlay overlay(*sdlPlatform);   // for the platform's lifetime
class ImGuiOverlay {
public:
    explicit ImGuiOverlay(SdlPlatform& platform, const std::string& boldFontPath = {});
    ~ImGuiOverlay();
    ImGuiOverlay(const ImGuiOverlay&) = delete;
    ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

    ImGuiLayer& Layer() { return *layer; }

private:
    SdlPlatform& platform;
    std::unique_ptr<ImGuiLayer> layer;
};

}  // namespace oudiro::DevGUI
