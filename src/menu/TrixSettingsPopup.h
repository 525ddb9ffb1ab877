#pragma once

#include <vector>

#include "cloud/records/StoreRecords.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/Popup.h"
#include "visuals/StaticAvatar.h"
#include "widgets/ToggleSwitch.h"

namespace oudiro {

// The menu's settings: the score-sign preference with its two labels, and the chosen avatar, card
// back and table theme, each with a shortcut to its section of the shop. Its values are read once,
// when it is created; hiding it saves the preferences.
class TrixSettingsPopup : public Loomwork::Popup {
public:
    static constexpr float PreviewTableScale = 0.19f;
    static constexpr float BrightAlpha = 1;
    static constexpr float DimAlpha = 0.2f;

    WeakRef<ToggleSwitch> scorePreference;
    WeakRef<Text> scorePreference_Plus;
    WeakRef<Text> scorePreference_Minus;
    WeakRef<StaticAvatar> selectedAvatar;
    WeakRef<Image> selectedCardBackImage;
    WeakRef<EngineObject> selectedGameThemeRoot;
    WeakRef<Button> changeAvatarButton;
    WeakRef<Button> changeCardBackButton;
    WeakRef<Button> changeGameThemeButton;

    void ShowProductsView(ItemType itemType);
    void OnChooseAvatar() { ShowProductsView(ItemType::Character); }
    void OnChooseCardBack() { ShowProductsView(ItemType::CardBack); }
    void OnChooseGameTheme() { ShowProductsView(ItemType::Background); }
    void OnScorePreferenceChanged(bool isOn);

protected:
    void OnCreated() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> subscriptions;
};

}  // namespace oudiro
