/*
 * Draws DevGUI panels through ImGui without a renderer and judges the result from the draw data
 * alone. In each test a frame lambda opens a headless frame, brackets one pass with BeginPass and
 * EndPass, then calls Render, after which the draw lists can be read. Text is recovered from the
 * glyphs' texture corners, and clicks are aimed at the boxes the layer kept from an earlier frame.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "devgui/ImGuiLayer.h"
#include "devgui/QuickGUI.h"

namespace oudiro::DevGUI {
namespace {

// The text a frame's draw lists spell: each glyph quad's top-left vertex is matched back to its
// character through the font's glyph table by its texture corner.
std::string DrawnText(const ImDrawData* data) {
    const ImFont* font = ImGui::GetFont();
    std::string text;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (int v = 0; v < list->VtxBuffer.Size; ++v) {
            // The corners of a quad differ in their texture coordinates, so asking for both U0 and
            // V0 yields one character per glyph instead of four. A space fails the > 32 test, so
            // "Last activity" comes back as "Lastactivity".
            const ImVec2 uv = list->VtxBuffer[v].uv;
            for (const ImFontGlyph& g : font->Glyphs)
                if (g.U0 == uv.x && g.V0 == uv.y && g.Codepoint > 32 && g.Codepoint < 127) {
                    text += static_cast<char>(g.Codepoint);
                    break;
                }
        }
    }
    return text;
}

TEST(ImGuiLayerTest, AFrameWithoutARendererHoldsTheLabelsAndAnInjectedClickRunsTheButton) {
    ImGuiLayer layer;
    int clicks = 0;
    GUIPanel root;
    root.AddLabel("Seed", [] { return std::string("Value42"); });
    root.AddButton("Restart", [&] { ++clicks; });
    GUIPanel& greyed = root.AddPanel();
    greyed.SetEnabledCondition([] { return false; });
    // The step of 100 makes a wrong total readable: 101 would mean that both buttons ran.
    greyed.AddButton("Locked", [&] { clicks += 100; });

    auto frame = [&](ImVec2 mouse, bool down) {
        layer.NewHeadlessFrame(800, 600, 1.0f / 60);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        layer.BeginPass();
        root.Draw(layer);
        layer.EndPass();
        layer.Render();
    };
    frame({-1, -1}, false);  // an auto-sized window is measured, not drawn, in its first frame
    frame({-1, -1}, false);
    const std::string drawn = DrawnText(ImGui::GetDrawData());
    EXPECT_NE(drawn.find("Seed"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Value42"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Restart"), std::string::npos) << drawn;

    // A button runs when the mouse is released over it after a press there, so hover, press and
    // release each get a frame of their own.
    for (const char* name : {"Restart", "Locked"}) {
        const ImGuiLayer::Box* box = layer.LastBox(name);
        ASSERT_NE(box, nullptr) << name;
        // The centre is copied out before the next frames run, so the click does not depend on the
        // box pointer staying valid.
        const ImVec2 at{box->x + box->w / 2, box->y + box->h / 2};
        frame(at, false);
        frame(at, true);
        frame(at, false);
    }
    EXPECT_EQ(clicks, 1) << "the enabled button ran once, the greyed one never";
}

}  // namespace
}  // namespace oudiro::DevGUI

namespace oudiro::DevGUI {
namespace {

// A label's colour tags colour their run and are not drawn as text.
TEST(ImGuiLayerTest, ColourTagsInALabelColourTheirRun) {
    ImGuiLayer layer;
    auto frame = [&] {
        layer.NewHeadlessFrame(800, 600, 1.0f / 60);
        layer.BeginPass();
        layer.Label("Last activity: <color=red>7</color> seconds ago");
        layer.EndPass();
        layer.Render();
    };
    frame();
    frame();
    const ImDrawData* data = ImGui::GetDrawData();
    const std::string drawn = DrawnText(data);
    EXPECT_NE(drawn.find("Lastactivity:7secondsago"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find("color"), std::string::npos) << drawn;
    // The glyph of the 7 alone is red.
    const ImFont* font = ImGui::GetFont();
    const ImFontGlyph* seven = font->FindGlyph('7');
    const ImFontGlyph* a = font->FindGlyph('a');
    // Zero is fully transparent black, which differs from the expected red, so a 7 that was never
    // drawn fails the check below.
    ImU32 sevenColour = 0, aColour = 0;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.uv.x == seven->U0 && v.uv.y == seven->V0) sevenColour = v.col;
            if (v.uv.x == a->U0 && v.uv.y == a->V0) aColour = v.col;
        }
    EXPECT_EQ(sevenColour, IM_COL32(255, 0, 0, 255));
    EXPECT_NE(aColour, sevenColour);
}

}  // namespace
}  // namespace oudiro::DevGUI
