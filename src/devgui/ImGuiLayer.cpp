/*
 * Turns the GUI layer's calls into Dear ImGui items inside one window per pass. BeginPass resets
 * the shared look and the id counter, the widgets draw in call order, and EndPass closes the
 * window. A widget places itself in its row with BeforeItem, draws between PushLook and PopLook,
 * and records its rectangle with Remember. Ids come from draw order, so hover and scroll state
 * kept between passes fits a widget only while the widgets before it stay the same.
 */
#include "devgui/ImGuiLayer.h"

#include <filesystem>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/ui/RichText.h"

namespace oudiro::DevGUI {
namespace {

ImVec4 ToImGui(const GUIColor& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

ImGuiLayer::ImGuiLayer(const std::string& boldFontPath) {
    // Any context already current is put back at the end, so building this layer does not redirect
    // another user of ImGui.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the program
    io.LogFilename = nullptr;
    // ImGui uses the first font added as its default, so the plain face goes in before the bold
    // one. Without a bold file, the pointer stays null and bold text is drawn plain.
    io.Fonts->AddFontDefault();
    if (!boldFontPath.empty() && std::filesystem::exists(boldFontPath))
        bold = io.Fonts->AddFontFromFileTTF(boldFontPath.c_str(), 15.0f);
    if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiLayer::~ImGuiLayer() {
    // The bold font belongs to the context's font atlas and goes with it.
    ImGui::DestroyContext(context);
}

void ImGuiLayer::NewHeadlessFrame(float width, float height, float deltaTime) {
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    // ImGui needs a positive time step, so zero or less becomes a sixtieth of a second.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas, which NewFrame needs and a renderer backend
    // would otherwise see to; the pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
}

void ImGuiLayer::Render() {
    ImGui::SetCurrentContext(context);
    ImGui::Render();
}

void ImGuiLayer::BeginPass(const char* windowTitle) {
    ImGui::SetCurrentContext(context);
    groups.clear();
    nextId = 0;
    // Widgets read these as they draw, so a tint or disabled state left by the last pass would
    // otherwise carry over.
    enabled = true;
    color = White;
    labelFont = buttonFont = FontStyle::Normal;
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::Begin(windowTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void ImGuiLayer::EndPass() {
    while (!groups.empty()) {
        groups.pop_back();
        ImGui::EndGroup();
    }
    ImGui::End();
}

// Null for a text never drawn. Boxes are not cleared between passes, so a widget that has since
// vanished still reports its last place.
const ImGuiLayer::Box* ImGuiLayer::LastBox(const std::string& text) const {
    auto it = boxes.find(text);
    return it == boxes.end() ? nullptr : &it->second;
}

// Call once before each item. ImGui starts a new line by default, so in a row of three the second
// and third items call SameLine and the first does not.
void ImGuiLayer::BeforeItem() {
    if (!groups.empty()) {
        Group& g = groups.back();
        if (g.horizontal && g.items > 0) ImGui::SameLine();
        ++g.items;
    }
}

// Each call needs a PopLook with the same font, since the font test decides there whether a font
// is popped. ImGui's stacks unwind in reverse order.
void ImGuiLayer::PushLook(FontStyle font) {
    ImGui::PushID(nextId);
    ImGui::BeginDisabled(!enabled);
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(color));
    if (bold && (font == FontStyle::Bold || font == FontStyle::BoldAndItalic)) ImGui::PushFont(bold);
}

void ImGuiLayer::PopLook(FontStyle font) {
    if (bold && (font == FontStyle::Bold || font == FontStyle::BoldAndItalic)) ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::PopID();
    // The id advances only here, so it stays the same for the whole widget.
    ++nextId;
}

// Reads the rectangle of ImGui's last item, so it must directly follow the widget. Equal texts
// share one entry and the later one wins.
void ImGuiLayer::Remember(std::string_view text) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    boxes[std::string(text)] = {min.x, min.y, max.x - min.x, max.y - min.y};
}

void ImGuiLayer::Label(std::string_view text, const GUIOptions& options) {
    BeforeItem();
    PushLook(labelFont);
    // The group makes all the coloured runs count as a single item, both for the row and for
    // Remember after EndGroup.
    ImGui::BeginGroup();
    if (text.find('<') == std::string_view::npos) {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    } else {
        // Colour tags as the engine's text reads them; the runs sit side by side on one line.
        bool first = true;
        for (const TextRun& run : ParseRichText(text)) {
            if (run.isSprite) continue;
            if (!first) ImGui::SameLine(0, 0);
            first = false;
            if (run.hasColor)
                ImGui::PushStyleColor(ImGuiCol_Text,
                                      ImVec4(run.color.r, run.color.g, run.color.b, run.color.a));
            ImGui::TextUnformatted(run.text.data(), run.text.data() + run.text.size());
            if (run.hasColor) ImGui::PopStyleColor();
        }
        // With no run drawn, an empty text still gives the label its line.
        if (first) ImGui::TextUnformatted("");
    }
    const float shown = ImGui::GetItemRectSize().x;
    if (options.width > shown) {
        ImGui::SameLine(0, 0);
        ImGui::Dummy(ImVec2(options.width - shown, 1));
    }
    ImGui::EndGroup();
    Remember(text);
    PopLook(labelFont);
}

bool ImGuiLayer::Button(std::string_view text, const GUIOptions& options, const GUIStyle* style) {
    BeforeItem();
    const FontStyle font = style ? style->fontStyle : buttonFont;
    const int id = nextId;
    PushLook(font);
    int pushed = 0;
    // The text colour has to be pushed before the button exists in this pass, so the hover result
    // of the pass before decides it, and the look follows the mouse one pass late.
    if (style && style->hoverText && hoveredLastPass[id]) {
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(*style->hoverText));
        ++pushed;
    }
    if (style && style->normalLooksHovered) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonHovered));
        ++pushed;
    }
    const std::string label(text);
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(options.width, 0));
    hoveredLastPass[id] = ImGui::IsItemHovered();
    Remember(text);
    // Pops zero, one or two colours, whatever was pushed above, before PopLook removes the tint
    // beneath them.
    ImGui::PopStyleColor(pushed);
    PopLook(font);
    return clicked && enabled;
}

bool ImGuiLayer::Toggle(bool value, std::string_view text) {
    BeforeItem();
    PushLook(FontStyle::Normal);
    const std::string label(text);
    // The checkbox flips the local copy, which is returned; the caller has to store it.
    ImGui::Checkbox(label.c_str(), &value);
    Remember(text);
    PopLook(FontStyle::Normal);
    return value;
}

std::string ImGuiLayer::TextField(std::string_view text, const GUIOptions& options) {
    BeforeItem();
    PushLook(FontStyle::Normal);
    std::string value(text);
    ImGui::SetNextItemWidth(options.width > 0 ? options.width : 150);
    // The "##" prefix hides the label; the pushed id is what tells one field from another.
    ImGui::InputText("##field", &value);
    Remember(text);
    PopLook(FontStyle::Normal);
    return enabled ? value : std::string(text);
}

Vector2 ImGuiLayer::BeginScrollView(Vector2 offset) {
    BeforeItem();
    // The id is taken here because no PushLook is involved, and stays pushed until EndScrollView,
    // around the widgets inside.
    const int id = nextId++;
    ImGui::PushID(id);
    ImGui::BeginChild("##scroll", ImVec2(0, 300), false, ImGuiWindowFlags_HorizontalScrollbar);
    // The caller's offset wins when it changed since the view last reported it.
    auto it = scrollShown.find(id);
    if (it == scrollShown.end() || it->second.x != offset.x || it->second.y != offset.y) {
        // ImGui applies a new scroll position when the child next begins, so the offset read below
        // is still the old one. Asked for 50 while at 0, the view returns 0 now and, if the
        // content is long enough, 50 in the next pass, when the caller hands the 0 back.
        ImGui::SetScrollX(offset.x);
        ImGui::SetScrollY(offset.y);
    }
    const Vector2 now{ImGui::GetScrollX(), ImGui::GetScrollY()};
    scrollShown[id] = now;
    // A column entry keeps the widgets inside from being joined to a row outside the view.
    groups.push_back({false, 0, 0, 0});
    return now;
}

void ImGuiLayer::EndScrollView() {
    if (!groups.empty()) groups.pop_back();
    ImGui::EndChild();
    ImGui::PopID();
}

void ImGuiLayer::BeginHorizontal(const GUIOptions& options) {
    BeforeItem();
    ImGui::BeginGroup();
    // The left edge is noted after the group opens, so EndHorizontal can measure the row from it.
    groups.push_back({true, 0, options.width, ImGui::GetCursorScreenPos().x});
}

void ImGuiLayer::EndHorizontal() {
    if (groups.empty()) return;
    const Group g = groups.back();
    groups.pop_back();
    if (g.width > 0) {
        // Pads a row to its fixed width: at width 200 with the last item ending 120 from the
        // start, an 80 wide dummy follows. An empty row has no item to measure and gets the full
        // 200. This must come before EndGroup for the padding to count in the row's size.
        const float used = ImGui::GetItemRectMax().x - g.startX;
        if (g.items == 0 || used < g.width) {
            if (g.items > 0) ImGui::SameLine(0, 0);
            ImGui::Dummy(ImVec2(g.items == 0 ? g.width : g.width - used, 1));
        }
    }
    ImGui::EndGroup();
}

void ImGuiLayer::BeginVertical() {
    BeforeItem();
    ImGui::BeginGroup();
    groups.push_back({false, 0, 0, 0});
}

void ImGuiLayer::EndVertical() {
    if (groups.empty()) return;
    groups.pop_back();
    ImGui::EndGroup();
}

void ImGuiLayer::Space(float pixels) {
    BeforeItem();
    const bool horizontal = !groups.empty() && groups.back().horizontal;
    // The gap follows the innermost group: 8 is 8 wide in a row, and 8 high in a column or outside
    // any group.
    ImGui::Dummy(horizontal ? ImVec2(pixels, 1) : ImVec2(1, pixels));
}

void ImGuiLayer::FlexibleSpace() {
    // ImGui rows do not stretch; a flexible gap is a small fixed one.
    Space(8);
}

}  // namespace oudiro::DevGUI
