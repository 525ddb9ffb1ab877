/*
 * Checks three developer helpers without a window, each in its own headless session: the mission
 * list drawn by immediate-mode calls, the cells that print test results, and the viewer that
 * supplies the AI seed. The mission list is observed through a recording GUI, which keeps the
 * entries of a pass and feeds clicks back to the code that draws them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devgui/MissionDebugger.h"
#include "devgui/RecordingGUI.h"
#include "devgui/Viewers.h"
#include "engine/EngineObject.h"
#include "engine/HeadlessSession.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"

namespace oudiro::DevGUI {
namespace {

// The least a concrete condition needs: a type name, with nothing of its own to write or read.
struct WinCondition : LegacyMissionCondition {
    std::string conditionType() const override { return "WinCondition"; }
    void WriteMembers(CloudJson&) const override {}
    void ReadMembers(const CloudJson&) override {}
};

// Progress equal to the maximum makes a mission complete, so 3 of 3 is done and 4 of 10 is open.
LegacyUserMission Mission(const std::string& english, int progress, int maximum) {
    LegacyUserMission m;
    m.condition = std::make_shared<WinCondition>();
    m.condition->name.english = english;
    m.condition->maximumProgress(maximum);
    m.progress = progress;
    return m;
}

TEST(DiagnosticsHelpersTest, TheMissionDebuggerCompletesOnlyOpenMissions) {
    HeadlessSession session;
    MissionDebugger& debugger = MissionDebugger::Instance();
    EXPECT_EQ(debugger.Object().Name(), "Mission Debugger");
    EXPECT_EQ(&MissionDebugger::Instance(), &debugger);
    RecordingGUI gui;
    gui.BeginPass();
    debugger.OnGUI(gui);
    EXPECT_TRUE(gui.Entries().empty()) << "nothing before the first missions";

    std::vector<std::string> completed;
    debugger.AddMissions({Mission("Win 3 games", 3, 3), Mission("Play 10 cards", 4, 10)}, nullptr,
                         [&](TrixPlayer*, const std::shared_ptr<LegacyMissionCondition>& c) {
                             completed.push_back(c->name.english);
                         });
    // The click is given before the pass, and takes effect when OnGUI draws the button with that
    // text. The completed mission shows a label in its place, so the click can reach just "Play 10
    // cards".
    gui.Click("Trigger Complete");
    gui.BeginPass();
    debugger.OnGUI(gui);
    EXPECT_EQ(gui.Texts(),
              (std::vector<std::string>{"Win 3 games", "Completed", "Play 10 cards", "Trigger Complete"}));
    EXPECT_EQ(gui.Find("Label", "Win 3 games")->options.width, 350);
    EXPECT_EQ(completed, (std::vector<std::string>{"Play 10 cards"}));
    debugger.Reset();
    gui.BeginPass();
    debugger.OnGUI(gui);
    EXPECT_TRUE(gui.Entries().empty());
}

TEST(DiagnosticsHelpersTest, TestResultCellsWriteTheirLinesIntoTheList) {
    HeadlessSession session;
    Scene& scene = session.engine.GetScene();
    EngineObject& list = scene.CreateObject("List");
    EngineObject& cellObject = scene.CreateObject("Cell");
    auto& text = cellObject.AddComponent<Text>();
    auto& cell = cellObject.AddComponent<DLTestsResultsCell>();
    cell.messageText = &text;
    cell.messageParent = &list;
    // The cases run in turn on the same cell, and each expected text is the whole text, so a call
    // must replace the line before it and not append to it. The space after the first closing tag
    // is part of the expected text.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { cell.TestName("Deal"); }, "<color=green>Test: Deal</color> "},
        {[&] { cell.ActionName("Play"); }, "<color=brown>Step: Play</color>"},
        {[&] { cell.Result(true); }, "<color=orange>Result: True</color>"},
        {[&] { cell.Result(false); }, "<color=orange>Result: False</color>"},
        {[&] { cell.Error("Timeout"); }, "<color=red>Error: Timeout</color>"},
        {[&] { cell.DrawLine(); }, "[------------------------------------------------"},
    };
    for (const auto& [call, expected] : cases) {
        call();
        EXPECT_EQ(text.GetText(), expected);
    }
    // The cell was created at the root of the scene; writing its lines moved it under
    // messageParent.
    EXPECT_EQ(cellObject.Parent(), &list);
}

TEST(DiagnosticsHelpersTest, TheLastSettingsViewerIsTheRegisteredOne) {
    HeadlessSession session;
    EXPECT_EQ(AiSettingsViewer::GetSeed(), 0);
    // Created inactive so that the seed and the switch are set before the viewer becomes active
    // and its values are read.
    EngineObject& a = session.engine.GetScene().CreateObject("A", nullptr, false);
    auto& first = a.AddComponent<AiSettingsViewer>();
    first.Seed = 7;
    first.UseCustomSeed = false;
    a.SetActive(true);
    EXPECT_EQ(AiSettingsViewer::GetSeed(), 7);
    EXPECT_FALSE(AiSettingsViewer::SameSeed);
    EngineObject& b = session.engine.GetScene().CreateObject("B", nullptr, false);
    auto& second = b.AddComponent<AiSettingsViewer>();
    second.Seed = 9;
    second.UseCustomSeed = true;
    // The first viewer is still active with seed 7, yet the one activated later answers from here
    // on: the seed becomes 9, and SameSeed follows its UseCustomSeed.
    b.SetActive(true);
    EXPECT_EQ(AiSettingsViewer::GetSeed(), 9);
    EXPECT_TRUE(AiSettingsViewer::SameSeed);
}

}  // namespace
}  // namespace oudiro::DevGUI
