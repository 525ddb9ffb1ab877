/*
 * Builds a message popup from chained setters and from buttons copied out of templates at run
 * time. The message setters record the kind, key and arguments as well as filling the label, so
 * the request stays known even when the label is missing. The popup owns its button records, which
 * hold their widgets weakly. A caller who adds no button gets a default OK just before the popup
 * shows, and the first button added after that takes its place. A click runs the button's callback
 * and then hides the popup.
 */
#include "client/PopupView.h"

#include "client/TextSafety.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "runtime/Log.h"

namespace oudiro {

namespace {
constexpr float ShadowFadeDuration = 0.08f;
// On show the shadow waits 0.5 s and then fades in over 0.08 s, so it is full after 0.58 s. The
// fade-out uses no delay.
constexpr float ShadowFadeDelay = 0.5f;

// Changes string arguments only and copies the other kinds as they are. The order is kept, so each
// placeholder still finds its own argument.
std::vector<TranslateArgument> NeutralisedArgs(const std::vector<TranslateArgument>& args) {
    std::vector<TranslateArgument> out;
    out.reserve(args.size());
    for (const TranslateArgument& a : args) {
        if (auto* s = std::get_if<std::string>(&a.Value()))
            out.emplace_back(NeutraliseTags(*s));
        else
            out.push_back(a);
    }
    return out;
}
}  // namespace

PopupButton::PopupButton(const Button& buttonTemplate, std::string termValue, EngineObject& parent,
                         std::function<void()> callbackValue)
    : term(std::move(termValue)), callback(std::move(callbackValue)) {
    Button& copy = Instantiate(buttonTemplate, &parent, false);
    EngineObject& object = copy.Object();
    object.SetName(term);
    // The copy's scale and active state are set outright, so neither depends on how the template
    // was left.
    object.Transform().localScale = Vector3::One();
    object.SetActive(true);
    button = MakeWeak(&copy);
    text = MakeWeak(object.GetComponentInChildren<Text>(true));
    if (Text* t = text.Get()) t->SetText(TranslateUtility::Translate(term));
    // The listener holds this object's address, so a PopupButton must not move. PopupView keeps
    // each one behind a unique_ptr, which lets the vector shift its entries without moving the
    // buttons.
    copy.onClick.Add([this] { OnClick(); });
}

void PopupButton::OnClick() {
    if (callback) callback();
}

void PopupView::OnCreated() {
    Popup::OnCreated();
    // Hidden until a caller sets a header, so a plain message shows no empty heading.
    if (Text* h = header.Get()) h->Object().SetActive(false);
}

PopupView& PopupView::SetHeaderTranslated(const std::string& headerText) {
    Text* h = header.Get();
    if (!h) return *this;
    headerKey = headerText;
    h->Object().SetActive(true);
    h->SetText(TranslateUtility::Translate(headerText, true));
    return *this;
}

void PopupView::SetMessageLabel(const std::string& text) {
    if (Text* m = message.Get()) m->SetText(text);
}

// The arguments are neutralised but the message is not, so tags written in the message itself keep
// working while tags inside a filled-in name show as text.
PopupView& PopupView::SetMessage(const std::string& messageText, const std::vector<TranslateArgument>& args) {
    kind = MessageKind::Raw;
    messageKey = messageText;
    messageArgs = args;
    std::string shown = messageText;
    // Without arguments the text skips formatting, and braces in it show as typed.
    if (!args.empty()) {
        // A text that does not fit its arguments is shown as it is, never thrown at the caller.
        std::string error;
        if (auto filled = TranslateUtility::FormatPlaceholders(messageText, NeutralisedArgs(args), error))
            shown = *filled;
        else
            Log::Warning("Message popup: cannot format the message: {0}", error);
    }
    SetMessageLabel(shown);
    return *this;
}

PopupView& PopupView::SetTranslatedMessage(const std::string& key,
                                           const std::vector<TranslateArgument>& args) {
    kind = MessageKind::Translated;
    messageKey = key;
    messageArgs = args;
    if (Text* m = message.Get()) {
        // The arguments go in as they came. A caller with text from elsewhere neutralises it
        // first, as the disconnect popup does with the user name.
        TranslateUtility::SetTranslationTerm(*m, key, args);
        // A key without a term (a server's error text) shows as itself: tags stay text.
        if (TranslateUtility::Translate(key) == key && args.empty()) m->SetText(NeutraliseTags(m->GetText()));
    }
    return *this;
}

PopupView& PopupView::SetPreTranslatedMessage(const std::string& text) {
    kind = MessageKind::PreTranslated;
    messageKey = text;
    // Arguments left from an earlier message would otherwise stay recorded beside this text.
    messageArgs.clear();
    if (Text* m = message.Get())
        TranslateUtility::SetPreTranslatedText(*m, NeutraliseTags(text),
                                               TranslateUtility::RTLDetection::AutoDetectRTL);
    return *this;
}

PopupView& PopupView::SetPreTranslatedMessage(const std::string& text,
                                              TranslateUtility::RTLDetection rtlDetectionMode) {
    kind = MessageKind::PreTranslated;
    messageKey = text;
    messageArgs.clear();
    if (Text* m = message.Get())
        TranslateUtility::SetPreTranslatedText(*m, NeutraliseTags(text), rtlDetectionMode);
    return *this;
}

// The text is shown as given, untranslated and with its tags neutralised; only the header is
// translated.
PopupView& PopupView::SetErrorMessage(const std::string& key) {
    SetHeaderTranslated("Error");
    kind = MessageKind::Raw;
    messageKey = key;
    messageArgs.clear();
    SetMessageLabel(NeutraliseTags(key));
    return *this;
}

PopupView& PopupView::SetTranslatedErrorMessage(const std::string& key,
                                                const std::vector<TranslateArgument>& args) {
    SetHeaderTranslated("Error");
    return SetTranslatedMessage(key, args);
}

// A single error takes the usual translated path. A list becomes one text with a line break after
// each entry: for entries A and B, where only A has a translation X, the label reads X, then B on
// the next line.
PopupView& PopupView::SetTranslatedError(const IError& error) {
    const std::vector<std::string>* list = error.isErrorList() ? error.errorList() : nullptr;
    if (!list) return SetTranslatedErrorMessage(error.fullError());
    std::string text;
    for (const std::string& entry : *list) {
        std::string line = TranslateUtility::Translate(entry);
        // An entry that comes back unchanged is taken as raw error text and neutralised, while a
        // translated line keeps its tags. The label is then set directly, because
        // SetPreTranslatedMessage would neutralise the translated lines too.
        if (line == entry) line = NeutraliseTags(line);
        text += line + "\n";
    }
    kind = MessageKind::PreTranslated;
    messageKey = text;
    messageArgs.clear();
    SetMessageLabel(text);
    SetHeaderTranslated("Error");
    return *this;
}

PopupButton& PopupView::AddButton(const Button* buttonTemplate, const std::string& term,
                                  std::function<void()> callback, bool isDefault) {
    if (!buttonTemplate) throw std::logic_error("Message popup has no button template for \"" + term + "\"");
    EngineObject* row = buttonsGrid.Get();
    // Without a grid the button goes straight under the popup's own object.
    if (!row) row = &Object();
    auto made = std::make_unique<PopupButton>(*buttonTemplate, term, *row, std::move(callback));
    PopupButton& b = *made;
    // After the button's own listener: the caller's callback runs first, then the popup hides
    // without its close action.
    if (Button* object = b.buttonObject()) {
        // Held weakly because the caller's callback runs first and may already have destroyed the
        // popup.
        WeakRef<PopupView> self = MakeWeak(this);
        object->onClick.Add([self] {
            if (PopupView* p = self.Get()) p->Hide();
        });
    }
    buttons.push_back(std::move(made));
    if (isDefault) {
        // Taken after the push, so it is the index of the button just added.
        defaultButtonIndex = buttons.size() - 1;
        return b;
    }
    buttonsAdded = true;
    // The first real button removes the default. With OK at index 0 and the new button at 1, the
    // erase moves the new one to 0, where it is still the last entry that the return reads.
    if (defaultButtonIndex) {
        PopupButton& old = *buttons[*defaultButtonIndex];
        // The record holds its widget weakly, so erasing it alone would leave the old button on
        // screen.
        if (Button* object = old.buttonObject()) object->Object().Destroy();
        buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(*defaultButtonIndex));
        defaultButtonIndex.reset();
    }
    return *buttons.back();
}

PopupButton& PopupView::AddConfirmButton(const std::string& buttonText, std::function<void()> callback) {
    return AddButton(confirmButtonTemplate.Get(), buttonText, std::move(callback), false);
}

PopupButton& PopupView::AddCancelButton(const std::string& buttonText, std::function<void()> callback) {
    PopupButton& b = AddButton(cancelButtonTemplate.Get(), buttonText, std::move(callback), false);
    // Moves the widget only. The buttons vector stays in the order of adding, which is why
    // ButtonCaptions sorts by sibling index.
    if (Button* object = b.buttonObject()) object->Object().SetAsLastSibling();
    return b;
}

std::string PopupView::MessageText() const {
    Text* m = message.Get();
    return m ? m->GetText() : std::string();
}

std::vector<std::string> PopupView::ButtonCaptions() const {
    // Row order is sibling order: a cancel button moves to the end when added.
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& b : buttons) {
        Button* object = b->buttonObject();
        // A widget that is gone or about to be destroyed is left out, so a replaced OK is not
        // listed.
        if (!object || object->Object().IsDestroyRequested()) continue;
        // The term is returned, not the translated text, so the result does not change with the
        // language.
        ordered.emplace_back(object->Object().GetSiblingIndex(), b->Term());
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [index, term] : ordered) out.push_back(term);
    return out;
}

// Compares the caption with the untranslated term and returns the first live match in the order of
// adding. The popup keeps ownership of the button.
PopupButton* PopupView::FindButton(const std::string& caption) const {
    for (const auto& b : buttons)
        if (b->Term() == caption && b->buttonObject() && !b->buttonObject()->Object().IsDestroyRequested())
            return b.get();
    return nullptr;
}

void PopupView::ViewWillShow() {
    // OK has no callback, so clicking it only hides the popup. Testing the default's index as well
    // keeps a second show from adding another OK. This throws if the confirm template is missing.
    if (!buttonsAdded && !defaultButtonIndex) AddButton(confirmButtonTemplate.Get(), "OK", nullptr, true);
    Popup::ViewWillShow();
    if (Image* shadow = bannerShadow.Get()) {
        Color c = shadow->color;
        // Made transparent at once because the fade starts late; without this the shadow would
        // keep its old alpha through the delay.
        c.a = 0;
        shadow->color = c;
        Tweens::Fade(*shadow, 1, ShadowFadeDuration).SetDelay(ShadowFadeDelay);
    }
}

void PopupView::ViewWillHide() {
    Popup::ViewWillHide();
    if (Image* shadow = bannerShadow.Get()) Tweens::Fade(*shadow, 0, ShadowFadeDuration);
}

}  // namespace oudiro
