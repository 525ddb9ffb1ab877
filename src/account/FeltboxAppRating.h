#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "views/Popup.h"

namespace oudiro {

// When to ask a registered player for a rating: won games and collected mission rewards count
// down in the device's player settings (not the preferences); a counter at zero makes the prompt
// due. The answers reset the counters or stop the prompt for good.
//
//   FeltboxAppRating::TriggerWin(false);   // counts; the main menu shows it later
class FeltboxAppRating {
public:
    static constexpr const char* DisableRatingKey = "AppRating.DisableRating";
    static constexpr const char* WinsLeftKey = "AppRating.WinsLeft";
    static constexpr const char* MissionRewardsLeftKey = "AppRating.MissionRewardsLeft";

    static bool DisableRating();
    static void DisableRating(bool value);
    static std::int32_t NumWinsLeft();
    static void NumWinsLeft(std::int32_t value);
    static std::int32_t NumMissionRewardsLeft();
    static void NumMissionRewardsLeft(std::int32_t value);

    static bool IsLoggedIntoFullAccount();
    static bool IsRatingEnabled();
    static void TriggerWin(bool andShowPopup);
    static void TriggerFinishMission(bool andShowPopup);
    static bool TryShowPopup();
    static void ShowRateDialog();
    static void GoToStorePage();

private:
    static void Count(const char* key, std::int32_t defaultValue, bool andShowPopup);
};

// A row of stars; a click fills the clicked star and those before it.
class StarRatingSelector : public Component {
public:
    struct Star {
        WeakRef<Button> button;
        WeakRef<EngineObject> filledStarImage;
    };
    std::vector<Star> stars;
    WeakRef<Button> setZeroStarsButton;
    std::int32_t StarRating = 0;
    Event<std::int32_t> OnStarRatingChanged;

    // The star at an index from the first, or none (-1) for zero stars.
    void OnStarClicked(int starIndex);

protected:
    void Awake() override;

private:
    std::vector<ScopedSubscription> subs;
};

class RatingPopup : public Loomwork::Popup {
public:
    WeakRef<Button> okButton;
    WeakRef<Button> laterButton;
    WeakRef<StarRatingSelector> starRatingSelector;
    // One-shot: each runs at most once.
    std::function<void(std::int32_t)> OnSubmitRating;
    std::function<void()> OnLater;

    void Rating_OnOK();
    void Rating_OnCancel();

protected:
    void OnCreated() override;

private:
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
