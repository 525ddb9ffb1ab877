#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "progression/LeaderboardBoard.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// One leaderboard row: the player, the rank with a medal for the top three, the score on venue
// boards, the own row's colour; a tap opens the player's profile.
class LeaderboardCellV2 : public Component {
public:
    WeakRef<Button> button;
    WeakRef<Image> cellImage;
    PlayerPanelWithClubhall playerPanel;
    WeakRef<Image> rankingImage;
    WeakRef<Text> rankingLabel;
    WeakRef<Text> scoreLabel;
    std::vector<const Sprite*> topRankingImages;
    Color ownColor{};
    Color defaultColor{};

    // `rank` is the rank the row displays.
    void Set(const LeaderboardScore& score, int32_t rank, bool own, bool isSeason);
    const std::optional<LeaderboardScore>& score() const { return _score; }

protected:
    void Awake() override;

private:
    std::optional<LeaderboardScore> _score;
    ScopedSubscription click;
};

// The tab design's leaderboard: a season or venue board, its scope switched by the header's toggles,
// the top ten or the list around the player, rows pooled.
//
//   auto& popup = View::ShowPopup<LeaderboardPopup>();
//   popup.Init(LeaderboardType::Season, nullptr, std::nullopt);
class LeaderboardPopup : public Loomwork::Popup, public Loomwork::IObjectPoolProvider<LeaderboardCellV2*> {
public:
    WeakRef<EngineObject> grid;
    WeakRef<LeaderboardCellV2> cellPrefab;
    WeakRef<EngineObject> loadingPanel;
    WeakRef<EngineObject> noContentPanel;
    WeakRef<EngineObject> venueuHeader;
    WeakRef<Text> venueTitle;
    WeakRef<EngineObject> seasonHeader;
    // Daily, Weekly, Friends, Global, Local; a header offers only the scopes its board has.
    WeakRef<oudiro::Toggle> dailyToggle, weeklyToggle, friendsToggle, globalToggle, localToggle;

    // Throws std::invalid_argument for a venue board without a venue; the venue must outlive the popup.
    void Init(LeaderboardType leaderBType, const IVenue* optionalVenue, std::optional<int32_t> seasonId);
    void HideBackButton();
    void ChangeLeaderBoard(LeaderboardScope scope);

    LeaderboardType leaderboardType() const { return board ? board->type() : LeaderboardType::Season; }
    LeaderboardScope leaderboardScope() const { return board ? board->scope() : LeaderboardScope::Global; }
    const std::optional<Season>& season() const;
    const std::vector<LeaderboardCellV2*>& rows() const;

    LeaderboardCellV2* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(LeaderboardCellV2* obj) override;
    void OnPoolWillPool(LeaderboardCellV2* obj) override;

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void ViewWillHide() override;
    void OnDestroyed() override;

private:
    void ShowRows(const std::vector<LeaderboardRows::Row>& rows);
    void PoolAll();

    std::unique_ptr<LeaderboardBoard> board;
    std::unique_ptr<Loomwork::ObjectPool<LeaderboardCellV2*>> leaderboardCellPool;
    std::vector<ScopedSubscription> toggles;
    std::optional<Loomwork::BackAction> backAction;
};

}  // namespace oudiro
