/*
 * Runs the settings screen, a smaller volume popup and the list of blocked users. Sliders write
 * straight into the shared preferences, which are saved when the popup hides or is disabled; the
 * settings screen also plays short samples as they move. Its account buttons depend on whether the
 * player is a guest, and open other popups in its place. Callbacks that may run after a popup has
 * gone, such as the logout confirmation or the reply to an unblock request, check a liveness watch
 * before touching it.
 */
#include "account/SettingsPopup.h"

#include "account/AccountChangePopups.h"
#include "account/AccountLinks.h"
#include "account/AccountScreens.h"
#include "account/FeltboxAppRating.h"
#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/FeltboxDiag.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/FriendService.h"
#include "engine/Engine.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Routine.h"
#include "runtime/TranslateUtility.h"
#include "sound/SFXConfig.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "views/Scene.h"
#include "views/Views.h"
#include "widgets/OpenURL.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

using Loomwork::View;
using Loomwork::Views;

namespace {

void SetShown(Button* b, bool shown) {
    if (b) b->Object().SetActive(shown);
}
void SetShown(EngineObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

// Binds a click to a member function and keeps the subscription with the popup. An empty button
// reference is skipped, so a layout may leave a button out.
void SettingsPopup::Wire(const WeakRef<Button>& button, void (SettingsPopup::*handler)()) {
    if (Button* b = button.Get()) subs.emplace_back(b->onClick.Add([this, handler] { (this->*handler)(); }));
}

void SettingsPopup::Start() {
    Popup::Start();
    Preferences& prefs = Preferences::Instance();
    if (Slider* s = effectsSlider.Get()) {
        // Set without notifying, so that opening the popup does not itself count as a change and
        // play a sample.
        s->SetValueWithoutNotify(prefs.sfxVolume);
        // Drops handlers already on the slider. This has to come before Add, or it would remove
        // the new handler too.
        s->onValueChanged.Clear();
        subs.emplace_back(s->onValueChanged.Add([this](float v) { OnSFXValueChanged(v); }));
    }
    if (Slider* s = voicesSlider.Get()) {
        s->SetValueWithoutNotify(prefs.voicesVolume);
        s->onValueChanged.Clear();
        subs.emplace_back(s->onValueChanged.Add([this](float v) { OnVoicesValueChanged(v); }));
    }
    Wire(languageButton, &SettingsPopup::OnLanguageToggle);
    // The other language's name, in its own script: Arabic shaped even while the interface is English.
    if (Button* b = languageButton.Get())
        if (EngineObject* label = b->Object().FindChild("Label"))
            if (Text* text = label->GetComponent<Text>())
                TranslateUtility::SetPreTranslatedText(*text,
                                                       TranslateUtility::Translate("Settings_Language"),
                                                       TranslateUtility::RTLDetection::AutoDetectRTL);
    Wire(logOutButton, &SettingsPopup::OnLogout);
    Wire(deleteAccountButton, &SettingsPopup::OnDeleteAccount);
    Wire(termsOfUseButton, &SettingsPopup::OnUsageTerms);
    Wire(privacyPolicyButton, &SettingsPopup::OnPrivacyPolicy);
    Wire(rateButton, &SettingsPopup::OnRateApp);

    AccountService* service = AccountScreens::Service();
    auto account = service ? service->currentAccount() : nullptr;
    // Without an account the early return leaves the account buttons below unwired, so the name
    // button is only greyed out while the upgrade and blocked-users buttons are hidden. The
    // buttons wired above keep working.
    if (!account) {
        if (Button* b = changeUsernameButton.Get()) b->interactable = false;
        SetShown(upgradeAccountButton.Get(), false);
        if (Button* b = blockedUsersButton.Get()) {
            b->interactable = false;
            SetShown(b, false);
        }
        return;
    }
    // Guests get the upgrade button and cell; full accounts get the name, password and
    // blocked-users entries. Handlers are bound in both cases, and visibility alone decides what
    // can be used.
    const bool guest = account->isGuest;
    SetShown(changeUsernameButton.Get(), !guest);
    Wire(changeUsernameButton, &SettingsPopup::OnChangeUsername);
    SetShown(upgradeAccountButton.Get(), guest);
    Wire(upgradeAccountButton, &SettingsPopup::OnUpgradeGuestAccount);
    SetShown(upgradeUserCell.Get(), guest);
    SetShown(changePassCell.Get(), !guest);
    Wire(changePasswordButton, &SettingsPopup::OnChangePassword);
    SetShown(blockedUsersButton.Get(), !guest);
    Wire(blockedUsersButton, &SettingsPopup::OnBlockedUsersClicked);
}

void SettingsPopup::ViewWillShow() {
    Popup::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("Settings");
}

void SettingsPopup::ViewWillHide() {
    Popup::ViewWillHide();
    // The slider handlers only assign the volume fields, so this is where the popup saves them.
    Preferences::Instance().Save();
}

// Limits how often samples play, with one time limit shared by both sliders. It is not a plain
// query: a true result also moves the limit. With an interval of 0.5, a call at time 10 returns
// true and sets 10.5; a call at 10.3 returns false and leaves 10.5 in place.
bool SettingsPopup::ShouldPreview(float minInterval) {
    const float now = static_cast<float>(Engine::Current().GameTime());
    if (now < nextSoundPreviewAt) return false;
    nextSoundPreviewAt = now + minInterval;
    return true;
}

void SettingsPopup::OnSFXValueChanged(float volume) {
    Preferences::Instance().sfxVolume = volume;
    if (ShouldPreview(PreviewInterval)) Configs::SFX().PlaySound(SoundEffects::Click);
}

void SettingsPopup::OnVoicesValueChanged(float volume) {
    Preferences::Instance().voicesVolume = volume;
    Speakers* speaker = Speakers::instance();
    // Done on each move, ahead of the time limit, so a voice that is already playing follows the
    // slider.
    if (speaker && speaker->source) speaker->source->SetVolume(volume);
    if (!ShouldPreview(PreviewInterval)) return;
    // Looked up at the first sample and then kept while the popup lives. Without a logged-in
    // profile avatar 0 is used. If no character is found the bundle stays empty, and the next
    // sample tries again.
    if (!currentVoiceBundle) {
        AccountService* service = AccountScreens::Service();
        auto profile = service && service->isLoggedIn() ? service->currentProfile() : nullptr;
        const std::int32_t avatar = profile ? profile->avatarID() : 0;
        if (auto catalog = PlayerPanelSources::Characters())
            if (auto character = catalog->GetCharacter(avatar, true))
                currentVoiceBundle = character->voiceBundlePreview;
    }
    PlayRandomVoiceCue(volume);
}

void SettingsPopup::PlayRandomVoiceCue(float volume) {
    const SoundAsset* sound = currentVoiceBundle ? currentVoiceBundle->GetRandomSound() : nullptr;
    Speakers* speaker = Speakers::instance();
    if (!sound || !sound->clip || !speaker) return;
    speaker->PlayClip(*sound->clip, volume);
    const float length = sound->clip->length;
    // Overrides the shorter limit just set by ShouldPreview, so neither slider starts another
    // sample before this clip ends. A clip of 2 seconds started at time 10 blocks samples until
    // 12.
    nextSoundPreviewAt = static_cast<float>(Engine::Current().GameTime()) + length;
    // Returns the speaker's source to full volume once the clip is over. The delay can outlast the
    // popup, so the lambda captures nothing and looks the speaker up again.
    Routine::GlobalDelay(length, [] {
        if (Speakers* s = Speakers::instance(); s && s->source) s->source->SetVolume(1);
    });
}

void SettingsPopup::OnLanguageToggle() {
    // Changing the language also loads the main menu scene, so a click during a running transition
    // is ignored.
    if (Views::isSceneTransitioning()) return;
    if (auto analytics = Services::Get<AnalyticsService>(false))
        analytics->SetUserInterfaceLanguage(Preferences::Instance().isEnglish() ? "EN" : "AR");
    TranslateUtility::ToggleLanguage();
    FeltboxSceneUtility::ShowMainMenuScene(true);
}

void SettingsPopup::OnLogout() {
    FeltboxDiag::WriteLoggedOutEvent();
    LivenessWatch alive = Watch();
    PopupView& question = FeltboxPopups::ShowLocalizedPopup("Game", "LogoutMsg");
    question.AddConfirmButton("Yes", [this, alive] {
        LoadingOverlay::ShowLoading();
        // The settings popup may be gone by the time the question is answered. Only this call
        // needs it; the rest of the handler works through services and statics.
        if (alive.IsAlive()) Hide();
        Preferences::Delete(true);
        auto cloud = Services::Get<ICloudService>(false);
        if (IFriendService* friends = cloud ? cloud->Friends() : nullptr)
            friends->AllFriends().SetDirty(false);
        if (Loomwork::Scene* scene = Views::currentScene()) scene->HideAllSubViews();
        IAccountService* account = cloud ? cloud->Account() : nullptr;
        // The last step of both paths: run at once when there is no account service, otherwise
        // when the logout task completes. The task's result is not looked at, so the player
        // reaches the authentication scene even if the logout request failed.
        auto finish = [] {
            if (auto network = Services::Get<FeltboxNetworkService>(false);
                network && network->IsConnected()) {
                network->KeepAlive = false;
                network->Disconnect();
            }
            LoadingOverlay::HideLoading();
            FeltboxSceneUtility::ShowAuthenticationScene();
        };
        if (!account) return finish();
        account->LogOut(false)->ContinueWith([finish](const std::shared_ptr<Task<bool>>&) { finish(); });
    });
    question.AddCancelButton("No");
}

void SettingsPopup::OnChangeUsername() {
    ReplacePopup<ChangeUsernamePopup>(false);
}
void SettingsPopup::OnChangePassword() {
    ReplacePopup<ChangePasswordPopup>(false);
}
void SettingsPopup::OnUpgradeGuestAccount() {
    ReplacePopup<UpgradeAccountPopup>(false);
}
void SettingsPopup::OnBlockedUsersClicked() {
    ReplacePopup<BlockListPopup>(false);
}
void SettingsPopup::OnDeleteAccount() {
    if (Services::isOfflineMode()) {
        // Deleting needs the backend and an account: refuse politely instead of a failing request.
        FeltboxPopups::ShowLocalizedPopup("DeleteAccount", "NoInternet");
        return;
    }
    ReplacePopup<DeleteAccountPopup>(false);
}
void SettingsPopup::OnUsageTerms() {
    OpenURL::Open(AccountLinks::TermsOfUse());
}
void SettingsPopup::OnPrivacyPolicy() {
    OpenURL::Open(AccountLinks::PrivacyPolicy());
}
void SettingsPopup::OnRateApp() {
    Hide();
    FeltboxAppRating::ShowRateDialog();
}

// Can run many times for one popup, so the old subscriptions are dropped first; otherwise each
// reopening would add another handler per slider. The values are read again too, since the
// settings screen may have changed them meanwhile.
void VolumeSettingsPopup::OnEnable() {
    Preferences& prefs = Preferences::Instance();
    subs.clear();
    if (Slider* s = effectsSlider.Get()) {
        s->SetValueWithoutNotify(prefs.sfxVolume);
        subs.emplace_back(s->onValueChanged.Add([this](float v) { OnFXValueChanged(v); }));
    }
    if (Slider* s = voicesSlider.Get()) {
        s->SetValueWithoutNotify(prefs.voicesVolume);
        subs.emplace_back(s->onValueChanged.Add([this](float v) { OnVoicesValueChanged(v); }));
    }
}

void VolumeSettingsPopup::OnDisabled() {
    Popup::OnDisabled();
    subs.clear();
    if (Slider* s = effectsSlider.Get()) s->onValueChanged.Clear();
    if (Slider* s = voicesSlider.Get()) s->onValueChanged.Clear();
    Preferences::Instance().Save();
}

void VolumeSettingsPopup::OnFXValueChanged(float volume) {
    Preferences::Instance().sfxVolume = volume;
}
void VolumeSettingsPopup::OnVoicesValueChanged(float volume) {
    Preferences::Instance().voicesVolume = volume;
}

// The handler reads both fields at click time, so it can be bound before Set has filled them.
// Until then a click does nothing.
void AccountBlockedUserCell::Awake() {
    if (Button* b = unblockButton.Get())
        subs.emplace_back(b->onClick.Add([this] {
            if (onUnblockUser && blockedUser) onUnblockUser(blockedUser);
        }));
}

// A null user is stored as well, which turns the unblock click off but leaves the name and avatar
// as they were.
void AccountBlockedUserCell::Set(std::shared_ptr<BlockedUser> user,
                                 std::function<void(std::shared_ptr<BlockedUser>)> onUnblock) {
    blockedUser = std::move(user);
    onUnblockUser = std::move(onUnblock);
    if (!blockedUser) return;
    if (Text* name = userName.Get()) PlayerPanelSources::SetName(*name, blockedUser->userName);
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, blockedUser->avatar);
}

void BlockListPopup::ViewWillShow() {
    Popup::ViewWillShow();
    AccountService* service = AccountScreens::Service();
    if (!service) return;
    LivenessWatch alive = Watch();
    // Kept in a member because ViewWillHide must pass the same callback to cancel the fetch. The
    // watch covers a reply that arrives after the popup is destroyed.
    onBlocked = [this, alive](const std::shared_ptr<std::vector<std::shared_ptr<BlockedUser>>>& list) {
        if (alive.IsAlive()) UpdateBlockedUsers(list);
    };
    service->blockedUsers().Fetch(onBlocked, FetchStyle::Cached);
}

void BlockListPopup::ViewWillHide() {
    Popup::ViewWillHide();
    if (AccountService* service = AccountScreens::Service())
        service->blockedUsers().CancelFetchCallback(onBlocked);
}

// Leaves out rows that are still children but already marked for destruction, and inactive ones,
// so right after a rebuild only the new rows are returned.
std::vector<AccountBlockedUserCell*> BlockListPopup::Cells() const {
    std::vector<AccountBlockedUserCell*> cells;
    EngineObject* grid = blockListGrid.Get();
    if (!grid) return cells;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
        EngineObject* child = grid->GetChild(i);
        if (child->IsDestroyRequested() || !child->ActiveSelf()) continue;
        if (auto* cell = child->GetComponent<AccountBlockedUserCell>()) cells.push_back(cell);
    }
    return cells;
}

// Rebuilds the whole list rather than comparing it with the old one. Old rows go before the list
// is checked, so a null list leaves the grid without users.
void BlockListPopup::UpdateBlockedUsers(
    const std::shared_ptr<std::vector<std::shared_ptr<BlockedUser>>>& list) {
    EngineObject* grid = blockListGrid.Get();
    if (!grid) return;
    // Gathered first and destroyed afterwards, so that removal cannot shift the child indices
    // during the loop. With a template set, every other child goes, including those without a cell
    // component.
    std::vector<EngineObject*> rows;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i)
        if (grid->GetChild(i)->GetComponent<AccountBlockedUserCell>() != cellTemplate.Get())
            rows.push_back(grid->GetChild(i));
    for (EngineObject* row : rows) row->Destroy();
    AccountBlockedUserCell* templ = cellTemplate.Get();
    if (!list || !templ) return;
    for (const auto& user : *list) {
        AccountBlockedUserCell& cell = Instantiate(*templ, grid);
        // A copy takes over the template's active state, so it is switched on in case the template
        // is kept hidden.
        cell.Object().SetActive(true);
        cell.Set(user, [this](std::shared_ptr<BlockedUser> u) { OnUnblockUser(std::move(u)); });
    }
}

void BlockListPopup::OnUnblockUser(std::shared_ptr<BlockedUser> user) {
    AccountService* service = AccountScreens::Service();
    if (!service) return;
    LoadingOverlay::ShowLoading();
    LivenessWatch alive = Watch();
    // The overlay is taken down first, whatever the result and even if the popup has closed, since
    // it covers more than this popup. A failure shows its reason and leaves the rows alone.
    service->UnblockUser(user)->ContinueWith([this, alive](const APIResponse& r) {
        LoadingOverlay::HideLoading();
        if (!r.isSuccess) {
            View::ShowPopup<PopupView>().SetErrorMessage("Could not remove blocked user. " +
                                                         r.GetFailureReason());
            return;
        }
        AccountService* s = AccountScreens::Service();
        // Redraws from the list the service now holds, without another fetch. This destroys the
        // row whose button started the request, which is why the user is passed along by shared
        // pointer and not read from the cell.
        if (alive.IsAlive() && s) UpdateBlockedUsers(s->blockedUsers().value());
    });
}

}  // namespace oudiro
