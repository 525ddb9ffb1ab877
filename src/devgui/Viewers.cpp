/*
 * Keeps a static pointer to the current settings viewer and turns test progress into colored rich
 * text for a cell. The cell's public methods only format; Show applies the result and skips a text
 * or parent that is null.
 */
#include "devgui/Viewers.h"

#include <fmt/format.h>

#include "engine/EngineObject.h"
#include "engine/ui/Graphic.h"

namespace oudiro::DevGUI {

void AiSettingsViewer::Awake() {
    instance = this;
    SameSeed = UseCustomSeed;
}

void AiSettingsViewer::OnDestroy() {
    // When A wakes and then B, destroying A leaves B registered, while destroying B leaves none.
    if (instance == this) instance = nullptr;
}

void DLTestsResultsCell::Show(std::string text) {
    if (messageText) messageText->SetText(std::move(text));
    if (messageParent) Object().SetParent(messageParent, false);
}

void DLTestsResultsCell::TestName(const std::string& testName) {
    Show(fmt::format("<color=green>Test: {}</color> ", testName));
}

void DLTestsResultsCell::ActionName(const std::string& actionName) {
    Show(fmt::format("<color=brown>Step: {}</color>", actionName));
}

void DLTestsResultsCell::Result(bool result) {
    Show(fmt::format("<color=orange>Result: {}</color>", result ? "True" : "False"));
}

void DLTestsResultsCell::Error(const std::string& errorName) {
    Show(fmt::format("<color=red>Error: {}</color>", errorName));
}

void DLTestsResultsCell::DrawLine() {
    Show("[------------------------------------------------");
}

}  // namespace oudiro::DevGUI
