/*
 * Connects Dear ImGui to the platform through two hooks, one for events and one for drawing after
 * the scene. Both share the layer's context and the last pointer position seen in a mouse event.
 * The backends are set up before the hooks are installed and shut down after the hooks are
 * removed.
 */
#include "devgui/sdl/ImGuiOverlay.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <memory>
#include <optional>

#include "devgui/GUIPass.h"
#include "engine/sdl/SdlPlatform.h"

namespace oudiro::DevGUI {
namespace {

bool IsMouseEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL;
}

bool IsKeyEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

}  // namespace

ImGuiOverlay::ImGuiOverlay(SdlPlatform& platform, const std::string& boldFontPath)
    : platform(platform), layer(std::make_unique<ImGuiLayer>(boldFontPath)) {
    ImGui::SetCurrentContext(layer->Context());
    ImGui_ImplSDL2_InitForSDLRenderer(platform.Window());
    ImGui_ImplSDLRenderer_Init(platform.Renderer());
    ImGuiLayer* gui = layer.get();
    // The backend reads the pointer from SDL's global mouse state, which events pushed by a test
    // or another driver leave alone: the last mouse event's position stands in when it has none.
    auto pointer = std::make_shared<std::optional<ImVec2>>();
    // The hooks outlive this constructor, so they share ownership of the pointer position but hold
    // the layer as a plain pointer, which the destructor must outlast.
    platform.SetEventHook([gui, pointer](const SDL_Event& e) {
        ImGui::SetCurrentContext(gui->Context());
        if (e.type == SDL_MOUSEMOTION)
            *pointer = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP)
            *pointer = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        ImGui_ImplSDL2_ProcessEvent(&e);
        // The backend has already seen the event, so its input state stays current, but with no
        // drawers the game keeps every event.
        if (GUIPass::Empty()) return false;
        const ImGuiIO& io = ImGui::GetIO();
        return (IsMouseEvent(e.type) && io.WantCaptureMouse) ||
               (IsKeyEvent(e.type) && io.WantCaptureKeyboard);
    });
    platform.SetOverlayHook([gui, pointer](SDL_Renderer*) {
        if (GUIPass::Empty()) return;
        ImGui::SetCurrentContext(gui->Context());
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        // This must stand between the backend's new frame, which updates MousePos, and
        // ImGui::NewFrame, which reads it.
        if (!ImGui::IsMousePosValid(&io.MousePos) && *pointer) io.MousePos = **pointer;
        ImGui::NewFrame();
        gui->BeginPass();
        GUIPass::Run(*gui);
        gui->EndPass();
        ImGui::Render();
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    });
}

ImGuiOverlay::~ImGuiOverlay() {
    // The hooks use the layer, so they go first. The layer itself is destroyed after this body,
    // which leaves its context available for both backend shutdowns.
    platform.SetEventHook({});
    platform.SetOverlayHook({});
    ImGui::SetCurrentContext(layer->Context());
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}

}  // namespace oudiro::DevGUI
