/*
 * Decides when a player is asked to rate the app and acts on the answer. Wins and mission rewards
 * each lower a counter kept in the player settings, and the prompt is due once either reaches
 * zero. The star popup knows nothing of these counters: it hands its result to callbacks set when
 * the dialog opens. Low scores and postponements set the counters again, while agreeing to visit
 * the store page ends the prompting.
 */
#include "account/FeltboxAppRating.h"

#include "account/AccountLinks.h"
#include "account/CustomerSupport.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "engine/Engine.h"
#include "engine/PlayerSettings.h"
#include "widgets/OpenURL.h"

namespace oudiro {

using Loomwork::View;

namespace {

PlayerSettings& Settings() {
    return Engine::Current().Settings();
}

void SetCounters(std::int32_t wins, std::int32_t missionRewards) {
    FeltboxAppRating::NumWinsLeft(wins);
    FeltboxAppRating::NumMissionRewardsLeft(missionRewards);
}

}  // namespace

bool FeltboxAppRating::DisableRating() {
    return Settings().GetInt(DisableRatingKey, 0) == 1;
}
void FeltboxAppRating::DisableRating(bool value) {
    Settings().SetInt(DisableRatingKey, value ? 1 : 0);
    Settings().Save();
}
std::int32_t FeltboxAppRating::NumWinsLeft() {
    return Settings().GetInt(WinsLeftKey, 3);
}
void FeltboxAppRating::NumWinsLeft(std::int32_t value) {
    Settings().SetInt(WinsLeftKey, value);
    Settings().Save();
}
std::int32_t FeltboxAppRating::NumMissionRewardsLeft() {
    return Settings().GetInt(MissionRewardsLeftKey, 2);
}
void FeltboxAppRating::NumMissionRewardsLeft(std::int32_t value) {
    Settings().SetInt(MissionRewardsLeftKey, value);
    Settings().Save();
}

// A missing cloud service, a missing account or a guest all give false, so callers need no checks
// of their own.
bool FeltboxAppRating::IsLoggedIntoFullAccount() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    if (!account || !account->isLoggedIn()) return false;
    auto current = account->currentAccount();
    return current && !current->isGuest;
}

bool FeltboxAppRating::IsRatingEnabled() {
    return !DisableRating() && IsLoggedIntoFullAccount();
}

// A counter already at zero is not lowered further but still counts as due, so a prompt that was
// not shown stays pending for TryShowPopup. With a default of 3, three wins store 2, 1 and 0, and
// the third makes it due.
void FeltboxAppRating::Count(const char* key, std::int32_t defaultValue, bool andShowPopup) {
    if (DisableRating() || !IsLoggedIntoFullAccount()) return;
    const std::int32_t left = Settings().GetInt(key, defaultValue);
    bool due = true;
    if (left != 0) {
        Settings().SetInt(key, left - 1);
        Settings().Save();
        due = left - 1 == 0;
    }
    if (andShowPopup && due) ShowRateDialog();
}

void FeltboxAppRating::TriggerWin(bool andShowPopup) {
    Count(WinsLeftKey, 3, andShowPopup);
}

void FeltboxAppRating::TriggerFinishMission(bool andShowPopup) {
    Count(MissionRewardsLeftKey, 2, andShowPopup);
}

bool FeltboxAppRating::TryShowPopup() {
    // One counter at zero is enough: 0 wins and 2 rewards left shows the dialog, 1 and 1 does not.
    // The counters stay as they are here; the answer sets them.
    if (!IsRatingEnabled() || (NumWinsLeft() != 0 && NumMissionRewardsLeft() != 0)) return false;
    ShowRateDialog();
    return true;
}

void FeltboxAppRating::ShowRateDialog() {
    // Checked again because the settings screen calls this directly, past the counters and the
    // account check.
    if (DisableRating()) return;
    RatingPopup& popup = View::ShowPopup<RatingPopup>();
    popup.OnSubmitRating = [](std::int32_t stars) {
        if (stars < 4) {
            // Set before the complaint question opens, so the long pause holds whatever the player
            // answers there.
            SetCounters(30, 60);
            View::ShowPopup<PopupView>()
                .SetHeaderTranslated("Rating_WhatsWrongWantToComplain?_Title")
                .SetTranslatedMessage("Rating_WhatsWrongWantToComplain?_Body")
                .AddConfirmButton("Yes", [] {
                    // No ticket means an empty conversation, whose first message creates one.
                    View::ShowPopup<accountscreens::CustomerSupportPopup>().OnGoToChatView(std::nullopt);
                });
            return;
        }
        PopupView& review = View::ShowPopup<PopupView>()
                                .SetHeaderTranslated("Rating_ThanksWouldYouLikeToReviewUs?_Title")
                                .SetTranslatedMessage("Rating_ThanksWouldYouLikeToReviewUs?_Body");
        review.AddConfirmButton("OK", [] {
            DisableRating(true);
            GoToStorePage();
        });
        review.AddCancelButton("Cancel", [] { SetCounters(6, 6); });
    };
    popup.OnLater = [] { SetCounters(3, 6); };
}

void FeltboxAppRating::GoToStorePage() {
    OpenURL::Open(AccountLinks::StorePage());
}

void StarRatingSelector::Awake() {
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (Button* b = stars[i].button.Get())
            subs.emplace_back(b->onClick.Add([this, i] { OnStarClicked(static_cast<int>(i)); }));
    if (Button* zero = setZeroStarsButton.Get())
        subs.emplace_back(zero->onClick.Add([this] { OnStarClicked(-1); }));
}

// Walks from the last star down, so the clicked one and those before it are filled. With five
// stars and index 2, stars 4 and 3 are emptied, 2 to 0 filled, and the rating is 3. Index -1
// matches no star, which empties the row and gives 0.
void StarRatingSelector::OnStarClicked(int starIndex) {
    bool passed = false;
    for (int i = static_cast<int>(stars.size()) - 1; i >= 0; --i) {
        if (i == starIndex) passed = true;
        if (EngineObject* filled = stars[static_cast<std::size_t>(i)].filledStarImage.Get())
            filled->SetActive(passed);
    }
    const std::int32_t rating = starIndex < 0 ? 0 : starIndex + 1;
    if (rating == StarRating) return;
    StarRating = rating;
    OnStarRatingChanged.Invoke(rating);
}

void RatingPopup::OnCreated() {
    Popup::OnCreated();
    if (StarRatingSelector* s = starRatingSelector.Get())
        subs.emplace_back(s->OnStarRatingChanged.Add([this](std::int32_t rating) {
            if (Button* ok = okButton.Get()) ok->interactable = rating > 0;
        }));
    if (Button* ok = okButton.Get()) {
        // No star is chosen yet; the handler above enables the button for a rating above zero and
        // disables it again at zero.
        ok->interactable = false;
        subs.emplace_back(ok->onClick.Add([this] { Rating_OnOK(); }));
    }
    if (Button* later = laterButton.Get())
        subs.emplace_back(later->onClick.Add([this] { Rating_OnCancel(); }));
}

void RatingPopup::Rating_OnOK() {
    const std::int32_t rating = starRatingSelector.Get() ? starRatingSelector->StarRating : 0;
    // The callback is moved out and the member emptied before the call, so a second click while
    // the popup is closing cannot submit twice.
    if (auto submit = std::move(OnSubmitRating)) {
        OnSubmitRating = nullptr;
        submit(rating);
    }
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SendAppRating(rating);
    Hide();
}

void RatingPopup::Rating_OnCancel() {
    if (auto later = std::move(OnLater)) {
        OnLater = nullptr;
        later();
    }
    // Sent as -1 to tell a postponement from a rating, which is 0 or more.
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SendAppRating(-1);
    Hide();
}

}  // namespace oudiro
