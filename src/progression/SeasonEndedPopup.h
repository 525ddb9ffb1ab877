#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/profile/RankInfo.h"
#include "cloud/records/SeasonRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "progression/ChestAnimation.h"
#include "progression/SeasonClaim.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// The rank in a season: its badge, "RankNum" and the golden cards.
class RankPanel {
public:
    WeakRef<Image> rankImage;
    WeakRef<Text> rankNumberLabel;
    WeakRef<Text> goldenCardsLabel;

    void SetRankInfo(const std::optional<RankInfo>& rankInfo);
};

// What the ended season brought: the reached rank, the season's top players and a chest whose
// claim resolves the rewards and reveals the items of the player's band one after another.
//
//   auto& popup = View::ShowPopup<SeasonEndedPopup>();
//   popup.Init(profile.rankInfo(), newRank);
class SeasonEndedPopup : public Loomwork::Popup {
public:
    WeakRef<Button> OverlayButton;
    WeakRef<Button> leaderboardButton;
    std::vector<PlayerPanelWithClubhall> topPlayers;
    WeakRef<EngineObject> loadingPanel;
    WeakRef<Image> rankImage;
    WeakRef<Text> rankLabel;
    WeakRef<Text> goldenCardsLabel;
    WeakRef<Button> claimButton;
    WeakRef<EngineObject> claimLoading;
    // The chest: shaking while the claim runs, then jumping and opening.
    WeakRef<ChestAnimation> chestOpenAnimation;
    WeakRef<ChestAnimation> chestShakeAnimation;
    WeakRef<ChestAnimation> chestJumpAnimation;
    WeakRef<EngineObject> RightSectionRoot;
    WeakRef<EngineObject> rewardsGrid;
    // An object with one text label and a canvas group.
    WeakRef<EngineObject> rewardsCell;
    // Each item fades in over this, after the delay, one after another.
    float revealFadeDuration = 0.5f;
    float revealDelay = 0.1f;

    void Init(const RankInfo& rankInfo, const std::optional<RankInfo>& newRankInfo);
    void PopulateRewards(const Season& season);

    SeasonClaim::State claimState() const { return claim ? claim->state() : SeasonClaim::State::Waiting; }
    // The items made for the band, in order.
    std::vector<EngineObject*> RewardItems() const;

    // Opens the season-ended popup's follow-up; set by the shell (a test records it).
    static std::function<void(const RankInfo& previous, const RankInfo& next)>& OpenNewSeasonPopup();

protected:
    void OnCreated() override;
    void Update() override;

private:
    void ClaimButtonPressed();
    void ScreenTapped();
    void SetRevealAlpha(float elapsed);

    RankInfo seasonRankInfo;
    std::optional<RankInfo> newSeasonRankInfo;
    std::unique_ptr<SeasonClaim> claim;
    bool revealing = false;
    float revealElapsed = 0;
    ScopedSubscription claimClick, overlayClick, leaderboardClick;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The rank carried into the new season beside the previous one, with the bonus of rank score;
// ok activates the new rank and closes at once.
class NewSeasonPopup : public Loomwork::Popup {
public:
    RankPanel newRankPanel;
    RankPanel previousRankPanel;
    WeakRef<Text> bonusValueLabel;
    WeakRef<Button> okButton;
    WeakRef<EngineObject> bottomPanels;

    void Init(const std::optional<RankInfo>& previousRankInfo, const RankInfo& newRankInfo);

protected:
    void OnCreated() override;

private:
    std::unique_ptr<RankActivation> activation;
    ScopedSubscription okClick;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro

namespace oudiro {

template <>
struct RecordFields<RankPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("rankImage", &RankPanel::rankImage);
        f("rankNumberLabel", &RankPanel::rankNumberLabel);
        f("goldenCardsLabel", &RankPanel::goldenCardsLabel);
    }
};

}  // namespace oudiro
