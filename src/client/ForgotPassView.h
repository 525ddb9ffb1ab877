#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "views/View.h"

namespace oudiro {

// The password-recovery page. In e-mail mode the player types the account's address; in user-name
// mode the page fetches a masked hint of the address for a user name, shows it as the e-mail
// field's placeholder, and the typed address must match it. Both end in the reset request.
class ForgotPassView : public Loomwork::View {
public:
    static constexpr float EmailOnlyPosition = -8;
    static constexpr float EmailBelowUsernamePosition = -128;

    WeakRef<InputField> emailInput;
    WeakRef<InputField> usernameInput;
    WeakRef<Text> infoLabel;
    WeakRef<Button> enterUsernameModeButton;
    WeakRef<Button> exitUsernameModeButton;
    WeakRef<Button> forgotPassButton;
    WeakRef<Button> closeButton;

    bool isEnteringUsername() const { return enteringUsername; }
    const std::optional<std::string>& emailHint() const { return hint; }
    const std::optional<std::string>& lastHintUsername() const { return hintUsername; }

    bool IsEmailValid() const;
    bool IsUsernameValid();
    bool ShouldGetHint();
    // Whether the typed address matches the hint ('*' matches any one unit).
    bool HintMatches() const;
    static bool HintMatches(const std::string& hint, const std::string& typed);
    void ValidateConfirmButton();
    void TryGetEmailHint();
    void ForgotPass();
    void OnToggleMode();
    void OnCancel();

protected:
    void OnCreated() override;

private:
    void FetchHint();
    void RequestReset();
    void Fade(EngineObject* element, float alpha, float delay, std::function<void()> onComplete = {});
    void CrossFadeInfo(const std::string& term);
    void SetEmailPosition(float y);

    bool enteringUsername = false;
    std::optional<std::string> hint;
    std::optional<std::string> hintUsername;
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
