#pragma once

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace oudiro {

// A stepper embedded in a screen: next and previous buttons cycle through the entries, which
// wrap at both ends; the label is a read-only text field. Entries are translation keys unless
// shouldTranslate is cleared.
//
//   selector.init(std::vector<std::string>{"Easy", "Normal", "Hard"});
struct SelectorToggle {
    WeakRef<Button> nextButton;
    WeakRef<Button> prevButton;
    WeakRef<InputField> typeLabel;
    bool shouldTranslate = true;
    std::vector<std::string> types;

    void init(std::vector<std::string> selectorTypes);
    void init(const std::vector<int>& selectorTypes);
    int index() const { return index_; }
    // At or past the end wraps to 0; -1 or below wraps to the last entry.
    void index(int value);
    void OnNextButton() { index(index_ + 1); }
    void OnPrevButton() { index(index_ - 1); }
    void SetInteractable(bool interactable);
    // The label's value-changed event (null without a label) and current text.
    Event<const std::string&>* onTypeLabelChanged() const;
    std::string typeText() const;

private:
    void UpdateLabelText();
    int index_ = 0;
    ScopedSubscription next, prev;
};

template <>
struct RecordFields<SelectorToggle> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("nextButton", &SelectorToggle::nextButton);
        f("prevButton", &SelectorToggle::prevButton);
        f("typeLabel", &SelectorToggle::typeLabel);
        f("shouldTranslate", &SelectorToggle::shouldTranslate);
        f("types", &SelectorToggle::types);
    }
};

}  // namespace oudiro
