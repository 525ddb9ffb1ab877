#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cloud/records/SeasonRecords.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// The row of reward icons of a band: coins, gems, a character, card backs, with separators only
// between visible icons.
class RewardGrid {
public:
    struct RewardElement {
        WeakRef<EngineObject> root;
        bool isActive() const { return root.Get() && root.Get()->ActiveSelf(); }
        void Set(bool enabled) {
            if (EngineObject* o = root.Get()) o->SetActive(enabled);
        }
    };
    struct ValueRewardElement : RewardElement {
        WeakRef<Text> valueLabel;
        void Set(int32_t value, int32_t disabledValue);
    };

    WeakRef<EngineObject> rewardGrid;
    WeakRef<Image> selfImage;
    Color ownColor{};
    ValueRewardElement coinReward;
    ValueRewardElement gemReward;
    RewardElement characterReward;
    RewardElement cardsReward;
    std::string separatorName = "Separator";

    void Set(const SeasonReward* reward);
    static bool HasRewards(const SeasonReward& reward);
    void SetAsOwnColor(bool isOwn);
    void UpdateSeparators();
};

// One reward band of the season information: its first rank, the golden-card range, the rewards,
// the player's own band coloured.
class SeasonRewardCell : public Component {
public:
    WeakRef<Text> rankNumber;
    WeakRef<Image> rankImage;
    WeakRef<Text> goldenCardRangeLabel;
    WeakRef<Image> cellImage;
    Color ownColor{};
    RewardGrid rewards;
    bool isOwn = false;

    // `ranks` is the current season's structure (none leaves the range empty); `rankLevel` the
    // player's.
    void Set(const SeasonReward& reward, RankStructureVersion* ranks, int32_t rankLevel);
    void SetAsOwnColor(bool own);
};

// A previous-season top player with the reward of the band they reached.
class SimplePlayerPanelWithClubhallAndReward : public PlayerPanelWithClubhall {
public:
    RewardGrid rewards;
    void SetWithScore(const LeaderboardScore& score, const SeasonReward* reward);
};

// The season tab's content while a season runs: the current and previous top players, the
// leaderboard button and the current season's reward bands from the highest down.
class SeasonInfoPopup : public Loomwork::Popup {
public:
    struct InfoPanel {
        std::vector<PlayerPanelWithClubhall> currentTopPlayers;
        std::vector<SimplePlayerPanelWithClubhallAndReward> previousTopPlayers;
        WeakRef<CanvasGroup> currentTopPlayersLoadingPanel;
        WeakRef<EngineObject> noCurrentTopPlayersPanel;
        WeakRef<CanvasGroup> previousTopPlayersLoadingPanel;
        WeakRef<EngineObject> noPreviousTopPlayersPanel;
        WeakRef<Button> leaderboardButton;
    };
    struct RewardsList {
        WeakRef<EngineObject> grid;
        WeakRef<SeasonRewardCell> cellPrefab;
    };

    InfoPanel infoPanel;
    RewardsList rewardList;

    void UpdateFromSeason(const Season& currentSeason, const std::optional<Season>& prevSeason);
    void HideBackButton();
    const std::vector<SeasonRewardCell*>& cells() const { return madeCells; }

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    void SetInfo(const Season& current, const std::optional<Season>& previous);
    void SetRewards(const Season& current);
    void FillCurrent(const std::shared_ptr<std::vector<LeaderboardScore>>& scores);
    void FillPrevious(const std::shared_ptr<std::vector<LeaderboardScore>>& scores);

    std::optional<Season> previousSeason;
    std::vector<SeasonRewardCell*> madeCells;
    ScopedSubscription leaderboardClick;
    std::optional<Loomwork::BackAction> backAction;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
