/*
 * Shows one entry of a list in a label and steps through the list with two buttons. Both button
 * handlers go through the index setter, which wraps the value, stores it and refreshes the text.
 * The init overloads fill the list first, then write the label and hook the buttons; the integer
 * one converts its numbers to strings and hands over to the other.
 */
#include "widgets/SelectorToggle.h"

#include "runtime/TranslateUtility.h"

namespace oudiro {

void SelectorToggle::init(std::vector<std::string> selectorTypes) {
    types = std::move(selectorTypes);
    if (InputField* label = typeLabel.Get()) label->interactable = false;
    UpdateLabelText();
    if (Button* b = nextButton.Get()) next = b->onClick.Add([this] { OnNextButton(); });
    if (Button* b = prevButton.Get()) prev = b->onClick.Add([this] { OnPrevButton(); });
}

void SelectorToggle::init(const std::vector<int>& selectorTypes) {
    std::vector<std::string> texts;
    texts.reserve(selectorTypes.size());
    for (int n : selectorTypes) texts.push_back(std::to_string(n));
    init(std::move(texts));
}

void SelectorToggle::index(int value) {
    const int count = static_cast<int>(types.size());
    // With three entries, 3 becomes 0 and -1 becomes 2. An empty list gives 0 for every value.
    if (value >= count)
        value = 0;
    else if (value <= -1)
        value = count > 0 ? count - 1 : 0;
    index_ = value;
    UpdateLabelText();
}

void SelectorToggle::SetInteractable(bool interactable) {
    if (Button* b = nextButton.Get()) b->interactable = interactable;
    if (Button* b = prevButton.Get()) b->interactable = interactable;
}

Event<const std::string&>* SelectorToggle::onTypeLabelChanged() const {
    InputField* label = typeLabel.Get();
    return label ? &label->onValueChanged : nullptr;
}

std::string SelectorToggle::typeText() const {
    InputField* label = typeLabel.Get();
    return label ? label->GetText() : std::string();
}

void SelectorToggle::UpdateLabelText() {
    InputField* label = typeLabel.Get();
    // With an empty list index_ is 0 and fails this bound check, so the label keeps its text.
    if (!label || index_ >= static_cast<int>(types.size())) return;
    const std::string& entry = types[static_cast<std::size_t>(index_)];
    label->SetText(shouldTranslate ? TranslateUtility::Translate(entry) : entry);
}

}  // namespace oudiro
