#pragma once

#include <map>
#include <string>
#include <vector>

#include "devgui/GUILayer.h"

struct ImGuiContext;
struct ImFont;

namespace oudiro::DevGUI {

// The GUI layer on Dear ImGui: rows and columns are ImGui groups, a disabled widget is drawn
// inside BeginDisabled, the tint is the text colour. Each widget gets an id from its place in
// the pass, so equal labels never collide. It owns an ImGui context of its own; a window backend
// feeds it input and renders its draw data, a test steps it without a renderer.
class ImGuiLayer : public IGUILayer {
public:
    // Loads a bold face beside the default one when the path names a font file.
    explicit ImGuiLayer(const std::string& boldFontPath = {});
    ~ImGuiLayer() override;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    ImGuiContext* Context() const { return context; }
    // Starts a frame without a window backend (tests): the display size, the step and the fonts.
    void NewHeadlessFrame(float width, float height, float deltaTime);
    // Ends the frame; its draw data is ImGui::GetDrawData().
    void Render();
    // Opens the pass's window (after the backend's NewFrame and ImGui::NewFrame).
    void BeginPass(const char* windowTitle = "Developer");
    void EndPass();
    // Where the widget with this text was last drawn (screen pixels, y down); for tests.
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };
    const Box* LastBox(const std::string& text) const;

    void Label(std::string_view text, const GUIOptions& options = {}) override;
    bool Button(std::string_view text, const GUIOptions& options = {},
                const GUIStyle* style = nullptr) override;
    bool Toggle(bool value, std::string_view text) override;
    std::string TextField(std::string_view text, const GUIOptions& options = {}) override;
    Vector2 BeginScrollView(Vector2 offset) override;
    void EndScrollView() override;
    void BeginHorizontal(const GUIOptions& options = {}) override;
    void EndHorizontal() override;
    void BeginVertical() override;
    void EndVertical() override;
    void Space(float pixels) override;
    void FlexibleSpace() override;

private:
    struct Group {
        bool horizontal = false;
        int items = 0;
        float width = 0;
        float startX = 0;
    };
    void BeforeItem();
    void PushLook(FontStyle font);
    void PopLook(FontStyle font);
    void Remember(std::string_view text);

    ImGuiContext* context = nullptr;
    ImFont* bold = nullptr;
    std::vector<Group> groups;
    int nextId = 0;
    std::map<std::string, Box> boxes;
    std::map<int, bool> hoveredLastPass;
    std::map<int, Vector2> scrollShown;
};

}  // namespace oudiro::DevGUI
