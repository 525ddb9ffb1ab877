/*
 * Shows the player's current settings and passes changes on. On creation it reads the preferences
 * once, fills the score switch, avatar, card back and table preview, and hooks up the buttons; the
 * two config lookups have their own guards, so a failure in one leaves the rest working. The
 * switch writes to the shared preferences in memory, and they are saved when the popup hides. The
 * three change buttons all end in ShowProductsView, which closes the popup and opens the matching
 * shop section.
 */
#include "menu/TrixSettingsPopup.h"

#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "menu/TrixMainMenuNavigation.h"
#include "store/ShopScreens.h"
#include "store/StoreUtility.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/UIGameBackground.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

// Gives avatar 0 when there is no profile or reading it throws, so the popup still opens without
// an account.
std::int32_t CurrentAvatarID() {
    try {
        if (auto profile = Services::Account().currentProfile()) return profile->avatarID();
    } catch (const std::exception&) {
    }
    return 0;
}

void SetAlpha(Text* label, float alpha) {
    if (label) label->color = Color{1, 1, 1, alpha};
}

}  // namespace

void TrixSettingsPopup::OnCreated() {
    Popup::OnCreated();
    Preferences& prefs = Preferences::Instance();
    if (ToggleSwitch* toggle = scorePreference.Get()) {
        // Subscribed before SetIsOn below, so a change raised while the stored value is set
        // already reaches the label handler.
        subscriptions.push_back(toggle->OnChanged.Add([this](bool on) { OnScorePreferenceChanged(on); }));
        toggle->SetIsOn(prefs.preferGoodPlusScore);
        if (auto* tap = toggle->Object().GetComponent<Button>())
            subscriptions.push_back(tap->onClick.Add([toggle] { toggle->Toggle(); }));
    }
    if (StaticAvatar* avatar = selectedAvatar.Get())
        PlayerPanelSources::ShowAvatar(*avatar, CurrentAvatarID());
    if (Button* b = changeAvatarButton.Get())
        subscriptions.push_back(b->onClick.Add([this] { OnChooseAvatar(); }));
    try {
        if (Image* image = selectedCardBackImage.Get())
            if (const CardBack* back = Configs::CardBackConfig().GetCardBack(prefs.currentCardBack))
                image->sprite = back->cardBackReference.sprite;
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("No card backs: ") + e.what());
    }
    if (Button* b = changeCardBackButton.Get())
        subscriptions.push_back(b->onClick.Add([this] { OnChooseCardBack(); }));
    try {
        // The preview is a live background parented under the root, marked minified and with its
        // table scaled to 0.19.
        if (EngineObject* root = selectedGameThemeRoot.Get())
            if (UIGameBackground* bg = Configs::BackgroundConfig().InstantiateBackground(
                    prefs.currentBackgroundIdentifier, true, root)) {
                bg->isMinified(true);
                bg->TableScale(PreviewTableScale);
            }
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("No backgrounds: ") + e.what());
    }
    if (Button* b = changeGameThemeButton.Get())
        subscriptions.push_back(b->onClick.Add([this] { OnChooseGameTheme(); }));
}

// The label of the chosen sign gets full alpha and the other 0.2; the preference changes in memory
// only, until ViewWillHide saves it.
void TrixSettingsPopup::OnScorePreferenceChanged(bool isOn) {
    SetAlpha(scorePreference_Plus.Get(), isOn ? BrightAlpha : DimAlpha);
    SetAlpha(scorePreference_Minus.Get(), isOn ? DimAlpha : BrightAlpha);
    Preferences::Instance().preferGoodPlusScore = isOn;
}

void TrixSettingsPopup::ShowProductsView(ItemType itemType) {
    // Hidden first: the bar opened this popup as its overlay and takes the next one at its hide.
    Hide();
    // With no menu navigation in the scene, the shop is opened through StoreUtility instead.
    auto* nav = Engine::Current().GetScene().FindFirstComponent<TrixMainMenuNavigation>(true);
    if (!nav) {
        StoreUtility::ShowShop(ShopType::ProductShop, itemType);
        return;
    }
    // Any other kind of shop screen, or none, fails the cast and is left on whatever it shows.
    if (auto* shop = dynamic_cast<LegacyShopScreen*>(nav->ShowShopView()))
        shop->ShowShopType(ShopType::ProductShop, itemType);
}

void TrixSettingsPopup::ViewWillHide() {
    Popup::ViewWillHide();
    // A failed save is logged and not thrown, so it can't break off the hide.
    try {
        Preferences::Instance().Save();
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The settings could not be saved: ") + e.what());
    }
}

}  // namespace oudiro
