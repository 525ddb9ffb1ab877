/*
 * Presents the running season: its top players, those of the season before, and a list of reward
 * bands with the player's own band marked and scrolled to. OnCreated takes both seasons from the
 * service and hands them to UpdateFromSeason, which starts the leaderboard fetches and builds the
 * cells. Scores come back through FillCurrent and FillPrevious, guarded by alive. RewardGrid draws
 * one band's rewards and serves both the list cells and the previous top players' panels.
 */
#include "progression/SeasonInfoPopup.h"

#include <algorithm>

#include "cloud/IAccountService.h"
#include "cloud/Utilities.h"
#include "engine/assets/TemplateIO.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionServices.h"
#include "progression/SeasonRules.h"
#include "widgets/ScrollRectExtensions.h"

namespace oudiro {

namespace {

// Gives 0 when no rank is known, offline included, so callers need no optional.
int32_t OwnRankLevel() {
    auto& own = ProgressionServices::Current().ownRankInfo;
    auto rank = own ? own() : std::nullopt;
    return rank ? rank->rankLevel : 0;
}

void FadeOut(CanvasGroup* group) {
    if (group) Utilities::FadeOutAndDeactivate(*group, 0.3f);
}

}  // namespace

// The label is written even when the element is switched off. RewardGrid::Set passes 0 as
// disabledValue, so 0 coins switch the element off and 50 switch it on.
void RewardGrid::ValueRewardElement::Set(int32_t value, int32_t disabledValue) {
    if (Text* label = valueLabel.Get()) label->SetText(std::to_string(value));
    RewardElement::Set(value != disabledValue);
}

bool RewardGrid::HasRewards(const SeasonReward& reward) {
    return reward.coinReward != 0 || reward.gemReward != 0 || reward.product != nullptr;
}

// A null or empty reward hides the grid. With null the elements are left untouched; otherwise they
// are set before UpdateSeparators, which reads the children's active state.
void RewardGrid::Set(const SeasonReward* reward) {
    if (EngineObject* o = rewardGrid.Get()) o->SetActive(reward && HasRewards(*reward));
    if (!reward) return;
    coinReward.Set(reward->coinReward, 0);
    gemReward.Set(reward->gemReward, 0);
    // 0 stands for no product here and matches neither type below.
    const int32_t type = reward->product ? static_cast<int32_t>(reward->product->type()) : 0;
    characterReward.Set(type == 3);
    cardsReward.Set(type == 1);
    UpdateSeparators();
}

// Colours only, with no way back: false keeps whatever colour is there.
void RewardGrid::SetAsOwnColor(bool isOwn) {
    if (!isOwn) return;
    if (Image* image = selfImage.Get()) image->color = ownColor;
}

// Takes the parent of the coin element as the row and lets SeasonRules choose which separators
// show. The snapshot keeps the child order, so index i means the same child in children, visible
// and the row.
void RewardGrid::UpdateSeparators() {
    EngineObject* coin = coinReward.root.Get();
    EngineObject* parent = coin ? coin->Parent() : nullptr;
    if (!parent) return;
    std::vector<SeasonRules::GridChild> children;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        children.push_back({parent->GetChild(i)->Name(), parent->GetChild(i)->ActiveSelf()});
    const auto visible = SeasonRules::SeparatorVisibility(children, separatorName);
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (children[i].name == separatorName) parent->GetChild(i)->SetActive(visible[i]);
}

// The band is shown by its lower end: rankLevelFrom gives both number and badge, while rankLevel
// is the player's own level and only decides the marking.
void SeasonRewardCell::Set(const SeasonReward& reward, RankStructureVersion* ranks, int32_t rankLevel) {
    if (Text* label = rankNumber.Get()) label->SetText(std::to_string(reward.rankLevelFrom));
    // Without a rank configuration the authored badge stays rather than a blank picture.
    if (Image* image = rankImage.Get())
        if (const Sprite* badge = PlayerPanelSources::RankSprite(reward.rankLevelFrom)) image->sprite = badge;
    if (Text* label = goldenCardRangeLabel.Get())
        label->SetText(ranks ? SeasonRules::BandLabel(reward, *ranks) : "");
    rewards.Set(&reward);
    SetAsOwnColor(SeasonRules::IsOwnBand(reward, rankLevel));
}

void SeasonRewardCell::SetAsOwnColor(bool own) {
    isOwn = own;
    if (own)
        if (Image* image = cellImage.Get()) image->color = ownColor;
    rewards.SetAsOwnColor(own);
}

void SimplePlayerPanelWithClubhallAndReward::SetWithScore(const LeaderboardScore& score,
                                                          const SeasonReward* reward) {
    rewards.Set(reward);
    SetPlayer(score);
}

// Hides the template cell, then fills the popup from the season known now. Without a service or a
// current season the rest stays as authored.
void SeasonInfoPopup::OnCreated() {
    Popup::OnCreated();
    if (SeasonRewardCell* prefab = rewardList.cellPrefab.Get()) prefab->Object().SetActive(false);
    ISeasonService* seasons = ProgressionServices::Current().seasons();
    if (!seasons) return;
    if (auto current = seasons->CurrentSeason()) UpdateFromSeason(*current, seasons->PrevSeason());
}

void SeasonInfoPopup::UpdateFromSeason(const Season& current, const std::optional<Season>& previous) {
    SetInfo(current, previous);
    SetRewards(current);
}

void SeasonInfoPopup::SetInfo(const Season& current, const std::optional<Season>& previous) {
    // Kept before the fetch starts, because FillPrevious looks up rewards in it when the scores
    // arrive.
    previousSeason = previous;
    if (Button* b = infoPanel.leaderboardButton.Get())
        leaderboardClick = b->onClick.Add([] {
            Loomwork::View::ShowPopup<LeaderboardPopup>().Init(LeaderboardType::Season, nullptr,
                                                               std::nullopt);
        });
    if (CanvasGroup* g = infoPanel.currentTopPlayersLoadingPanel.Get()) g->Object().SetActive(true);
    if (CanvasGroup* g = infoPanel.previousTopPlayersLoadingPanel.Get()) g->Object().SetActive(true);
    for (auto& panel : infoPanel.currentTopPlayers) panel.SetActive(false);
    ILeaderboardService* boards = ProgressionServices::Current().leaderboards();
    if (!boards) return;
    std::weak_ptr<bool> life = alive;
    if (auto board = boards->GetSeasonLeaderboard(LeaderboardScope::Global, current))
        board->Fetch(
            [this, life](const std::shared_ptr<LeaderboardScores>& scores) {
                if (auto live = life.lock(); live && *live) FillCurrent(scores);
            },
            FetchStyle::Cached);
    if (previous)
        if (auto board = boards->GetSeasonLeaderboard(LeaderboardScope::Global, *previous))
            board->Fetch(
                [this, life](const std::shared_ptr<LeaderboardScores>& scores) {
                    if (auto live = life.lock(); live && *live) FillPrevious(scores);
                },
                FetchStyle::Cached);
}

void SeasonInfoPopup::FillCurrent(const std::shared_ptr<std::vector<LeaderboardScore>>& scores) {
    // The first panel answers for the whole row; the empty check keeps the index valid.
    if (!infoPanel.currentTopPlayers.empty() && infoPanel.currentTopPlayers[0].IsDestroyed()) return;
    const std::size_t count = scores ? scores->size() : 0;
    const std::size_t n = std::min(infoPanel.currentTopPlayers.size(), count);
    for (std::size_t i = 0; i < n; ++i) {
        infoPanel.currentTopPlayers[i].SetActive(true);
        infoPanel.currentTopPlayers[i].SetPlayer((*scores)[i]);
    }
    // Shown when the scores do not fill the panels: with three panels, two scores show it and
    // three hide it. Null scores count as none, and the loading panel fades either way.
    if (EngineObject* o = infoPanel.noCurrentTopPlayersPanel.Get())
        o->SetActive(count < infoPanel.currentTopPlayers.size());
    FadeOut(infoPanel.currentTopPlayersLoadingPanel.Get());
}

void SeasonInfoPopup::FillPrevious(const std::shared_ptr<std::vector<LeaderboardScore>>& scores) {
    if (!infoPanel.previousTopPlayers.empty() && infoPanel.previousTopPlayers[0].IsDestroyed()) return;
    const std::size_t count = scores ? scores->size() : 0;
    const std::size_t n = std::min(infoPanel.previousTopPlayers.size(), count);
    for (std::size_t i = 0; i < n; ++i) {
        const LeaderboardScore& score = (*scores)[i];
        // The cast selects rankInfo as IUserProfile offers it. A player without a rank is looked
        // up as level 0.
        auto rank = static_cast<const IUserProfile&>(score).rankInfo();
        const SeasonReward* reward =
            previousSeason
                ? SeasonRules::GetRewardForRank(previousSeason->rewards(), rank ? rank->rankLevel : 0)
                : nullptr;
        infoPanel.previousTopPlayers[i].SetActive(true);
        infoPanel.previousTopPlayers[i].SetWithScore(score, reward);
    }
    if (EngineObject* o = infoPanel.noPreviousTopPlayersPanel.Get())
        o->SetActive(count < infoPanel.previousTopPlayers.size());
    FadeOut(infoPanel.previousTopPlayersLoadingPanel.Get());
}

// Makes one cell per planned band and remembers the one to scroll to. plan.scrollTo is an index
// into plan.cells, so it is matched while the cells are made in that order.
void SeasonInfoPopup::SetRewards(const Season& current) {
    EngineObject* grid = rewardList.grid.Get();
    SeasonRewardCell* prefab = rewardList.cellPrefab.Get();
    if (!grid || !prefab) return;
    const int32_t level = OwnRankLevel();
    auto plan = SeasonRules::PlanRewardCells(current.rewards(), level);
    RankStructureVersion* ranks = current.rankStructureVersion();
    SeasonRewardCell* scrollTo = nullptr;
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
        SeasonRewardCell& cell = Instantiate(*prefab, grid);
        cell.Object().SetActive(true);
        cell.Set(*plan.cells[i], ranks, level);
        madeCells.push_back(&cell);
        if (plan.scrollTo && *plan.scrollTo == i) scrollTo = &cell;
    }
    if (!scrollTo) return;
    // The scroll rect is expected two levels above the grid, past the viewport; with another
    // layout the list just does not scroll.
    EngineObject* viewport = grid->Parent();
    EngineObject* scrollObject = viewport ? viewport->Parent() : nullptr;
    if (ScrollRect* scroll = scrollObject ? scrollObject->GetComponent<ScrollRect>() : nullptr)
        ScrollRectExtensions::ScrollToElement(*scroll, scrollTo->Object().Transform(), true);
}

void SeasonInfoPopup::HideBackButton() {
    if (EngineObject* back = Object().FindChild("BackButton")) back->SetActive(false);
}

void SeasonInfoPopup::ViewDidShow() {
    Popup::ViewDidShow();
    if (auto& report = ProgressionServices::Current().reportView) report("Season");
    // Stored so that ViewWillHide can take the same action off the stack.
    backAction = HideAction();
    Loomwork::MobileDeviceShortcuts::AddActionToStack(*backAction);
}

// Unhooks the back action before the base class's own hiding step. The reset makes a further call
// without a new show remove nothing.
void SeasonInfoPopup::ViewWillHide() {
    if (backAction) Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(*backAction);
    backAction.reset();
    Popup::ViewWillHide();
}

}  // namespace oudiro
