/*
 * Shows explanation bubbles beside an element and full information screens, and closes them on a
 * tap. CreateInfoPanel copies a template, and Show fills in the text and calls PointAt, which
 * measures how far the bubble must move sideways before Reposition places bubble and arrow. The
 * frame noted in ViewWillShow keeps Update from closing the bubble in the frame it opened.
 * InfoScreen uses a time limit instead of a frame number.
 */
#include "widgets/InfoPanel.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextExtensions.h"

namespace oudiro {

InfoPanel* InfoPanel::CreateInfoPanel(const EngineObject& bubbleTemplate, const std::string& text,
                                      EngineObject* parent) {
    EngineObject& copy = Instantiate(bubbleTemplate, parent, false);
    copy.SetActive(true);
    InfoPanel* panel = copy.GetComponent<InfoPanel>();
    // A template without an InfoPanel leaves a useless copy, so it is destroyed before null is
    // returned.
    if (!panel) {
        copy.Destroy();
        return nullptr;
    }
    // Without a parent the panel is returned with neither its text set nor Show called.
    if (parent) panel->Show(text, *parent);
    return panel;
}

void InfoPanel::Show(const std::string& text, EngineObject& parentToPointAt) {
    if (oudiro::Text* label = textField.Get())
        TextExtensions::SetMultilingualText(*label, text, AlignmentType::DontChange);
    PointAt(parentToPointAt, true);
}

void InfoPanel::PointAt(EngineObject& pointAtRect, bool show) {
    Object().SetParent(&pointAtRect, false);
    EngineObject* root = &pointAtRect;
    while (root->Parent()) root = root->Parent();
    const float screenWidth = root->Transform().Size().x;
    const float width = Transform().Size().x;
    // The farthest the bubble's centre may lie from the screen's centre. With a screen of 1000, a
    // bubble of 300 and a margin of 42 it is 500 - 150 - 42 = 308; an element at x = 400 then
    // gives an offset of -92.
    const float limit = screenWidth / 2 - width / 2 - margin;
    const RectTransform& rootRt = root->Transform();
    // Dividing by the root's scale turns world distances into the root's own units; a zero scale
    // counts as 1 to avoid dividing by zero.
    const float rootScale = rootRt.WorldScale().x != 0 ? rootRt.WorldScale().x : 1;
    const float x = (pointAtRect.Transform().WorldPosition().x - rootRt.WorldRect().Center().x) / rootScale;
    float offset = 0;
    if (x > limit)
        offset = limit - x;
    else if (x < -limit)
        offset = -x - limit;
    Reposition(offset);
    if (show) View::Show();
}

void InfoPanel::Reposition(float offset) {
    const Vector2 size = Transform().Size();
    const float half = std::max(0.0f, size.x / 2 - margin);
    // The arrow moves against the bubble, so an offset of -92 puts it at +92, back over the
    // element. The clamp keeps it at least margin away from the bubble's ends.
    if (EngineObject* arrow = pointerRect.Get())
        arrow->Transform().anchoredPosition = {-std::clamp(offset, -half, half), 0};
    Transform().anchoredPosition = {offset, size.y * 0.25f};
}

std::string InfoPanel::Text() const {
    const oudiro::Text* label = textField.Get();
    return label ? label->GetText() : std::string();
}

void InfoPanel::Text(const std::string& value) {
    if (oudiro::Text* label = textField.Get()) label->SetText(value);
}

void InfoPanel::TranslatedText(const std::string& key) {
    Text(TranslateUtility::Translate(key));
}

void InfoPanel::ViewWillShow() {
    // The tap that opened the bubble must not close it.
    shownFrame = Engine::Current().FrameCount();
    View::ViewWillShow();
}

void InfoPanel::Update() {
    if (!isVisible()) return;
    Engine& engine = Engine::Current();
    if (engine.FrameCount() == shownFrame) return;
    if (engine.GetInput().GetPointerDown()) Hide();
}

void InfoScreen::OnCreated() {
    View::OnCreated();
    // Each opening is meant for one use, so the screen is marked to be destroyed once hidden.
    destroyAfterHiding = true;
}

void InfoScreen::Show() {
    View::Show();
    // With the default of 1 second, a screen shown at game time 12 ignores taps until 13.
    allowCloseAt = Engine::Current().GameTime() + forceOpenForSeconds;
}

void InfoScreen::OnPointerDown(const PointerEventData&) {
    if (Engine::Current().GameTime() >= allowCloseAt) Hide();
}

}  // namespace oudiro
