#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "runtime/IError.h"
#include "runtime/TranslateUtility.h"
#include "views/Popup.h"

namespace oudiro {

// One button of a message popup: a copy of a button template under the row, its caption the
// translation of a key, and an optional callback run on a click.
class PopupButton {
public:
    PopupButton(const Button& buttonTemplate, std::string term, EngineObject& parent,
                std::function<void()> callback);

    void OnClick();
    PopupButton& SetOrder(int newOrder) {
        order = newOrder;
        return *this;
    }
    int Order() const { return order; }
    Button* buttonObject() const { return button.Get(); }
    Text* buttonText() const { return text.Get(); }
    // The caption's key.
    const std::string& Term() const { return term; }

private:
    WeakRef<Button> button;
    WeakRef<Text> text;
    std::string term;
    std::function<void()> callback;
    int order = 0;
};

// The client's general message popup: an optional translated header, a message (from a key,
// already translated, or raw) and a row of buttons whose captions are keys. Every button closes
// the popup after its callback; a popup shown with no button gets one "OK". Built by chaining:
//
//   View::ShowPopup<PopupView>().SetTranslatedErrorMessage("FailedToConnect");
//
// It also keeps what it was given (header key, message key and arguments, captions in order) for
// tests and tools to read.
class PopupView : public Loomwork::Popup {
public:
    enum class MessageKind { None, Translated, PreTranslated, Raw };

    WeakRef<Text> header;
    WeakRef<Text> message;
    WeakRef<Image> bannerShadow;
    WeakRef<Button> confirmButtonTemplate;
    WeakRef<Button> cancelButtonTemplate;
    WeakRef<EngineObject> buttonsGrid;

    PopupView& SetHeaderTranslated(const std::string& headerText);
    PopupView& SetMessage(const std::string& messageText, const std::vector<TranslateArgument>& args = {});
    PopupView& SetTranslatedMessage(const std::string& key, const std::vector<TranslateArgument>& args = {});
    PopupView& SetPreTranslatedMessage(const std::string& text);
    PopupView& SetPreTranslatedMessage(const std::string& text,
                                       TranslateUtility::RTLDetection rtlDetectionMode);
    PopupView& SetErrorMessage(const std::string& key);
    PopupView& SetTranslatedErrorMessage(const std::string& key,
                                         const std::vector<TranslateArgument>& args = {});
    PopupView& SetTranslatedError(const IError& error);

    PopupButton& AddConfirmButton(const std::string& buttonText, std::function<void()> callback = {});
    PopupButton& AddTranslatedButton(const std::string& buttonText, std::function<void()> callback = {}) {
        return AddConfirmButton(buttonText, std::move(callback));
    }
    PopupButton& AddCancelButton(const std::string& buttonText, std::function<void()> callback = {});

    // ---- the model
    bool hasButtons() const { return buttonsAdded; }
    const std::optional<std::string>& HeaderKey() const { return headerKey; }
    MessageKind Kind() const { return kind; }
    // The key (or the text, for pre-translated and raw messages).
    const std::string& MessageKey() const { return messageKey; }
    const std::vector<TranslateArgument>& MessageArgs() const { return messageArgs; }
    // The text the message label shows.
    std::string MessageText() const;
    // The captions' keys in row order, the automatic "OK" included while it exists.
    std::vector<std::string> ButtonCaptions() const;
    PopupButton* FindButton(const std::string& caption) const;
    PopupButton* defaultButton() const {
        return defaultButtonIndex ? buttons[*defaultButtonIndex].get() : nullptr;
    }

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    PopupButton& AddButton(const Button* buttonTemplate, const std::string& term,
                           std::function<void()> callback, bool isDefault);
    void SetMessageLabel(const std::string& text);

    std::optional<std::string> headerKey;
    MessageKind kind = MessageKind::None;
    std::string messageKey;
    std::vector<TranslateArgument> messageArgs;
    std::vector<std::unique_ptr<PopupButton>> buttons;  // row order
    std::optional<std::size_t> defaultButtonIndex;
    bool buttonsAdded = false;
    std::vector<ScopedSubscription> clickSubs;
};

}  // namespace oudiro
