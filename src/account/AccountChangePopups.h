#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/StubViews.h"
#include "cloud/IAccountService.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "views/Popup.h"
#include "widgets/CanvasToggle.h"

namespace oudiro {

namespace accountscreens {

// Turns a guest account into a registered one: the form is checked, the upgrade sent, then the
// player logs in with the new name and password and the automatic log-in is stored. A failure
// leaves the form filled. Replaces the shell's stand-in of the same name.
class UpgradeAccountPopup : public oudiro::UpgradeAccountPopup {
public:
    WeakRef<CanvasToggle> upgradePanelToggle;
    WeakRef<Button> upgradeButton;
    WeakRef<Button> confirmUpgradeButton;
    WeakRef<Button> cancelButton;
    WeakRef<InputField> usernameInput;
    WeakRef<InputField> emailInput;
    WeakRef<InputField> password1Input;
    WeakRef<InputField> password2Input;

    void OnUpgrade();
    void OnConfirmUpgrade();
    void OnCancelUpgrade() { Hide(); }

protected:
    void OnCreated() override;

private:
    // With a service error (the upgrade's) or a failure text (the log-in's).
    void OnUpgradeFinished(bool success, std::shared_ptr<Account> account,
                           std::shared_ptr<const IError> error, const std::string& failureText);
    std::vector<ScopedSubscription> subs;
};

}  // namespace accountscreens

// Changes a registered account's password; stays open after a failure.
class ChangePasswordPopup : public Loomwork::Popup {
public:
    WeakRef<InputField> oldPass;
    WeakRef<InputField> newPass1;
    WeakRef<InputField> newPass2;
    WeakRef<Button> confirmButton;

    void ResetPass();

protected:
    void OnCreated() override;

private:
    std::vector<ScopedSubscription> subs;
};

// Renames a registered account for the backend's price in gems. The popup stays open whatever
// the answer; a success reloads the game from its message popup.
class ChangeUsernamePopup : public Loomwork::Popup {
public:
    WeakRef<Text> gemCostText;
    WeakRef<InputField> newUsername;
    WeakRef<Button> confirmButton;
    WeakRef<Button> cancelButton;

    void OnChangeUsername();

protected:
    void OnCreated() override;

private:
    std::vector<ScopedSubscription> subs;
};

// Deletes the account once the typed user name matches (ignoring case) and the typed password
// logs in. The popup is kept while its requests run and shown again, fields as typed, after a
// failed step; it is destroyed when cancelled or after a confirmed deletion.
class DeleteAccountPopup : public Loomwork::Popup {
public:
    WeakRef<InputField> usernameInput;
    WeakRef<InputField> passwordInput;
    WeakRef<Button> deleteButton;
    WeakRef<Button> cancelButton;

    void OnDelete();
    void OnClose();

protected:
    void OnCreated() override;

private:
    void OnDeleteResponseReceived(bool success, std::shared_ptr<const IError> error,
                                  const std::string& typedName);
    void ShowAgain();
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
