#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tabmenu/MissionCells.h"
#include "views/Popup.h"

namespace oudiro {

// The selected set's rows.
struct CurrentMissionSetPanel {
    std::vector<CurrentMissionCell> missionCells;
    Color cellClaimedColor{1, 1, 1, 1};
    Color cellCompletedColor{1, 1, 1, 1};

    // Sorts the set's missions; a set with fewer missions than rows repeats its last one.
    void Set(UserMissionSet& set, bool showButtons);
};

// One offered set: its missions, duration, reward and the select or purchase button.
struct MissionSetPanel {
    std::vector<MissionCell> missionCells;
    WeakRef<Text> timeValue;
    WeakRef<Text> coinRewardValue;
    WeakRef<Button> selectSetButton;
    WeakRef<Button> purchaseSetButton;
    WeakRef<Text> purchaseSetPriceValue;

    void Set(const UserMissionSet& set, std::function<void(const UserMissionSet&)> callback);
    const UserMissionSet* currentSet() const { return _currentSet ? &*_currentSet : nullptr; }

private:
    std::optional<UserMissionSet> _currentSet;
    std::function<void(const UserMissionSet&)> _onSelectSet;
};

// The selected set: each mission with its skip and claim buttons, the time left, the set reward,
// the claim-set button once every mission is complete and the pick-new-set button once expired.
class MissionSetPopup : public Loomwork::Popup {
public:
    CurrentMissionSetPanel missionSetPanel;
    WeakRef<Text> coinRewardValue;
    WeakRef<EngineObject> timePanel;
    WeakRef<Text> timeLeftValue;
    WeakRef<Button> claimSetRewardButton;
    WeakRef<Button> pickNewSetButton;

    // The first action given stays, also through later calls without one.
    void SetUserMissionSet(const UserMissionSet& userMissionSet, std::function<void()> OnPickNewSetAction,
                           bool showButtons);
    const UserMissionSet& userMissionSet() const { return _userMissionSet; }
    void OnClaimSet();
    void OnPickNewSetClicked();

protected:
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void SetExpired();
    void LoadCurrentUserMissionSet();

    UserMissionSet _userMissionSet;
    std::function<void()> onPickNewSet;
    Tween timerTweener;
    ScopedSubscription collected, stateChanged;
};

// The offered sets side by side (a paid one in the middle) and the regenerate button.
class MissionSetSelectorPopup : public Loomwork::Popup {
public:
    std::vector<MissionSetPanel> missionSetPanels;
    WeakRef<Text> timeValue;
    WeakRef<Text> coinRewardValue;
    WeakRef<Button> regenrateButton;
    WeakRef<Text> regenCost;

    // Three sets with a free middle one get a paid outer one swapped into the middle, in the
    // given array itself.
    static void MovePaidSetToMiddle(UserMissionSets& sets);
    void SetAvailableSets(UserMissionSets& sets, std::function<void()> onMissionSetSelectedFinish);
    void OnSelectOrPurchaseSet(const UserMissionSet& set);
    void OnRegenClicked();
    void OnRefreshSet();

protected:
    void ViewDidShow() override;

private:
    std::function<void()> onMissionSetSelected;
    // The sets shown after a regeneration; the first fill shows the opener's own array.
    UserMissionSets regenerated;
};

template <>
struct RecordFields<CurrentMissionSetPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("missionCells", &CurrentMissionSetPanel::missionCells);
        f("cellClaimedColor", &CurrentMissionSetPanel::cellClaimedColor);
        f("cellCompletedColor", &CurrentMissionSetPanel::cellCompletedColor);
    }
};

template <>
struct RecordFields<MissionSetPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("missionCells", &MissionSetPanel::missionCells);
        f("timeValue", &MissionSetPanel::timeValue);
        f("coinRewardValue", &MissionSetPanel::coinRewardValue);
        f("selectSetButton", &MissionSetPanel::selectSetButton);
        f("purchaseSetButton", &MissionSetPanel::purchaseSetButton);
        f("purchaseSetPriceValue", &MissionSetPanel::purchaseSetPriceValue);
    }
};

}  // namespace oudiro
