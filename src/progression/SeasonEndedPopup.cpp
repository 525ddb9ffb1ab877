/*
 * Shows a finished season's result, lets the player claim its reward and then presents the rank
 * for the new season. Init fills the labels, wires SeasonClaim's actions to the views and fetches
 * the season, whose answer supplies the top players and the reward items. Button presses go to
 * SeasonClaim, and its state changes come back through onState, which switches the button, the
 * overlay and the chest. Update drives the fade of the reward items and tells the claim when the
 * last one is opaque. Season and leaderboard answers check alive before they touch a popup.
 */
#include "progression/SeasonEndedPopup.h"

#include <algorithm>

#include "appservices/TextUtility.h"
#include "cloud/APIRequest.h"
#include "cloud/IAccountService.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionServices.h"
#include "progression/SeasonRules.h"
#include "runtime/TranslateUtility.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

std::string RankNumText(int32_t rankLevel) {
    return TranslateUtility::TranslateFormat("RankNum", {std::to_string(rankLevel)});
}

}  // namespace

// An empty rank leaves the panel as authored; NewSeasonPopup::Init passes one when there is no
// previous rank and hides the bottom section.
void RankPanel::SetRankInfo(const std::optional<RankInfo>& rankInfo) {
    if (!rankInfo) return;
    // Without a rank configuration the authored badge stays rather than a blank picture.
    if (Image* image = rankImage.Get())
        if (const Sprite* badge = PlayerPanelSources::RankSprite(rankInfo->rankLevel)) image->sprite = badge;
    if (Text* label = rankNumberLabel.Get()) label->SetText(RankNumText(rankInfo->rankLevel));
    if (Text* label = goldenCardsLabel.Get()) label->SetText(std::to_string(rankInfo->score));
}

std::function<void(const RankInfo&, const RankInfo&)>& SeasonEndedPopup::OpenNewSeasonPopup() {
    static std::function<void(const RankInfo&, const RankInfo&)> open = [](const RankInfo& previous,
                                                                           const RankInfo& next) {
        Loomwork::View::ShowPopup<NewSeasonPopup>().Init(previous, next);
    };
    return open;
}

// Sets the look of the waiting state by hand, because SeasonClaim reports changes only and sends
// no onState for its first state. Init must follow: until it makes the claim, presses on the claim
// button and the overlay do nothing.
void SeasonEndedPopup::OnCreated() {
    Popup::OnCreated();
    if (Button* b = claimButton.Get()) claimClick = b->onClick.Add([this] { ClaimButtonPressed(); });
    if (EngineObject* o = rewardsCell.Get()) o->SetActive(false);
    if (EngineObject* o = claimLoading.Get()) o->SetActive(false);
    if (EngineObject* o = RightSectionRoot.Get()) o->SetActive(false);
    if (Button* b = OverlayButton.Get()) {
        b->interactable = false;
        overlayClick = b->onClick.Add([this] { ScreenTapped(); });
    }
}

void SeasonEndedPopup::Init(const RankInfo& rankInfo, const std::optional<RankInfo>& newRankInfo) {
    seasonRankInfo = rankInfo;
    newSeasonRankInfo = newRankInfo;
    if (EngineObject* o = loadingPanel.Get()) o->SetActive(true);
    for (auto& panel : topPlayers) panel.SetActive(false);
    if (Text* label = rankLabel.Get()) label->SetText(RankNumText(rankInfo.rankLevel));
    if (Text* label = goldenCardsLabel.Get()) label->SetText(std::to_string(rankInfo.score));
    const int32_t seasonID = rankInfo.seasonID;
    // Wired here rather than in OnCreated because the season's ID is known only now. It is
    // captured by value, so the handler needs nothing from the popup.
    if (Button* b = leaderboardButton.Get())
        leaderboardClick = b->onClick.Add([seasonID] {
            Loomwork::View::ShowPopup<LeaderboardPopup>().Init(LeaderboardType::Season, nullptr, seasonID);
        });

    SeasonClaim::Actions actions;
    actions.resolveRewards = [](SeasonClaim::Resolved done) {
        ISeasonService* seasons = ProgressionServices::Current().seasons();
        auto request = seasons ? seasons->ResolveRewards() : nullptr;
        // Without a service or a request the claim is refused on the spot, which takes the state
        // from Claiming back to Waiting within the same press.
        if (!request) return done(false, APIResponse::NoInternet);
        request->ContinueWith([done](const APIResponse& r) { done(r.isSuccess, r.GetFailureReason()); });
    };
    actions.showError = [](const std::string& text) {
        if (auto& show = ProgressionServices::Current().showUntranslatedError) show(text);
    };
    actions.startReveal = [this] {
        if (EngineObject* o = RightSectionRoot.Get()) o->SetActive(true);
        revealing = true;
        revealElapsed = 0;
    };
    actions.completeReveal = [this] {
        revealing = false;
        // So far past the fades that the items turn opaque through the same path as a normal
        // finish.
        SetRevealAlpha(1e9f);
    };
    actions.refreshBaseFields = [] {
        if (auto& refresh = ProgressionServices::Current().refreshProfile)
            refresh(static_cast<int32_t>(ProfileFlags::BaseFields));
    };
    actions.mustResolveSeasonReward = [] {
        auto& must = ProgressionServices::Current().mustResolveSeasonReward;
        return must && must();
    };
    actions.openNewSeason = [this] {
        if (newSeasonRankInfo && OpenNewSeasonPopup())
            OpenNewSeasonPopup()(seasonRankInfo, *newSeasonRankInfo);
    };
    actions.hide = [this] { Hide(); };
    // The claim button shows in Waiting only, and the overlay takes taps in Revealed only. The
    // chest jumps and opens only if the shake was still playing; a refused claim just stops the
    // shake.
    actions.onState = [this](SeasonClaim::State state) {
        const bool claiming = state == SeasonClaim::State::Claiming;
        if (Button* b = claimButton.Get()) b->Object().SetActive(state == SeasonClaim::State::Waiting);
        if (EngineObject* o = claimLoading.Get()) o->SetActive(claiming);
        if (Button* b = OverlayButton.Get()) b->interactable = state == SeasonClaim::State::Revealed;
        ChestAnimation* shake = chestShakeAnimation.Get();
        if (claiming) {
            if (shake) shake->Play();
        } else if (shake && shake->IsPlaying()) {
            shake->Stop();
            if (state == SeasonClaim::State::Revealed) {
                if (ChestAnimation* jump = chestJumpAnimation.Get()) jump->Play();
                if (ChestAnimation* open = chestOpenAnimation.Get()) open->Play();
            }
        }
    };
    claim = std::make_unique<SeasonClaim>(std::move(actions), newRankInfo.has_value());

    ISeasonService* seasons = ProgressionServices::Current().seasons();
    if (!seasons) return;
    // The popup alone owns alive, so once it is destroyed the lock fails and the answer is dropped
    // before the popup is used.
    std::weak_ptr<bool> life = alive;
    seasons->FetchSeasonByID(seasonID, [this, life](std::shared_ptr<Season> season) {
        auto live = life.lock();
        if (!live || !*live || !season) return;
        ILeaderboardService* boards = ProgressionServices::Current().leaderboards();
        if (boards) {
            auto board = boards->GetSeasonLeaderboard(LeaderboardScope::Global, *season);
            if (board)
                board->Fetch(
                    [this, life](const std::shared_ptr<LeaderboardScores>& scores) {
                        auto still = life.lock();
                        if (!still || !*still || !scores) return;
                        // Panels beyond the scores stay hidden: three panels and two scores fill
                        // the first two.
                        const std::size_t n = std::min(topPlayers.size(), scores->size());
                        for (std::size_t i = 0; i < n; ++i) {
                            topPlayers[i].SetActive(true);
                            topPlayers[i].SetPlayer((*scores)[i]);
                        }
                        if (EngineObject* o = loadingPanel.Get()) o->SetActive(false);
                    },
                    FetchStyle::Cached);
        }
        PopulateRewards(*season);
    });
}

// Copies the template cell into the grid for coins, gems and product in that order, skipping what
// the band lacks. A band of 100 coins, no gems and a product of type 1 makes two items, coins and
// card. The band is picked by seasonRankInfo, so Init has to set that first; with no matching band
// nothing is made.
void SeasonEndedPopup::PopulateRewards(const Season& season) {
    EngineObject* grid = rewardsGrid.Get();
    EngineObject* cell = rewardsCell.Get();
    if (!grid || !cell) return;
    const SeasonReward* reward = SeasonRules::EndedSeasonReward(season.rewards(), seasonRankInfo.rankLevel);
    if (!reward) return;
    auto add = [&](std::optional<std::string> text) {
        EngineObject& item = Instantiate(*cell, grid);
        item.SetActive(true);
        if (text)
            if (Text* label = item.GetComponentInChildren<Text>(true)) label->SetText(*text);
    };
    if (reward->coinReward > 0) add(TextUtility::MakeCoinAmount(reward->coinReward));
    if (reward->gemReward > 0) add(TextUtility::MakeGemAmount(reward->gemReward));
    // For a type other than 3, 2 or 1 the item is still made and keeps the template's own text.
    if (reward->product) {
        const int32_t type = static_cast<int32_t>(reward->product->type());
        const std::string& name = reward->product->name;
        if (type == 3)
            add(TextUtility::MakeCharacterTag(name));
        else if (type == 2)
            add(TextUtility::MakeBackgroundTag(name));
        else if (type == 1)
            add(TextUtility::MakeCardTag(name));
        else
            add(std::nullopt);
    }
    // The items are active but start transparent, so they stay unseen until SetRevealAlpha raises
    // them.
    for (std::size_t i = 0; i < grid->ChildCount(); ++i)
        if (CanvasGroup* g = grid->GetChild(i)->GetComponent<CanvasGroup>()) g->alpha = 0;
}

// Leaves out the template, which may itself sit in the grid.
std::vector<EngineObject*> SeasonEndedPopup::RewardItems() const {
    std::vector<EngineObject*> items;
    EngineObject* grid = rewardsGrid.Get();
    if (!grid) return items;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i)
        if (grid->GetChild(i) != rewardsCell.Get()) items.push_back(grid->GetChild(i));
    return items;
}

void SeasonEndedPopup::ClaimButtonPressed() {
    if (claim) claim->Claim();
}

void SeasonEndedPopup::ScreenTapped() {
    if (claim) claim->ScreenTapped();
}

// Works out the fades from the elapsed time alone, so a call may skip ahead. With delay 0.1 and
// fade 0.5 a slot lasts 0.6: the first group fades from 0.1 to 0.6 and the second from 0.7 to 1.2,
// so at 0.95 the second stands at (0.95 - 0.6 - 0.1) / 0.5 = 0.5. Children without a canvas group
// take no slot.
void SeasonEndedPopup::SetRevealAlpha(float elapsed) {
    EngineObject* grid = rewardsGrid.Get();
    if (!grid) return;
    const float step = revealDelay + revealFadeDuration;
    float start = 0;
    bool done = true;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
        CanvasGroup* g = grid->GetChild(i)->GetComponent<CanvasGroup>();
        if (!g) continue;
        const float t = (elapsed - start - revealDelay) / revealFadeDuration;
        g->alpha = std::clamp(t, 0.0f, 1.0f);
        if (t < 1) done = false;
        start += step;
    }
    // Also reached when the grid holds no canvas group, so an empty reward list ends the reveal on
    // its first update.
    if (done) {
        revealing = false;
        if (claim) claim->RevealFinished();
    }
}

void SeasonEndedPopup::Update() {
    Popup::Update();
    if (!revealing) return;
    revealElapsed += static_cast<float>(Engine::Current().DeltaTime());
    SetRevealAlpha(revealElapsed);
}

// Creates the activation before wiring ok, as the handler uses it unchecked. Neither activateRank
// nor refreshProfile captures the popup, which hides without waiting for the answer.
void NewSeasonPopup::OnCreated() {
    Popup::OnCreated();
    RankActivation::Actions actions;
    actions.activateRank = [](std::function<void()> answered) {
        ISeasonService* seasons = ProgressionServices::Current().seasons();
        auto request = seasons ? seasons->ActivateRank() : nullptr;
        // No request counts as answered, so the profile refresh still runs.
        if (!request) return answered();
        request->ContinueWith([answered](const APIResponse&) { answered(); });
    };
    actions.refreshProfile = [] {
        if (auto& refresh = ProgressionServices::Current().refreshProfile) refresh(std::nullopt);
    };
    actions.hide = [this] { Hide(); };
    activation = std::make_unique<RankActivation>(std::move(actions));
    if (Button* b = okButton.Get()) okClick = b->onClick.Add([this] { activation->ActivateRankAndHide(); });
}

// Fills the rank panels at once, then looks up the previous season for the bonus that belongs to
// the level reached there. The bottom section is first shown because a previous rank exists, and
// is hidden again when the bonus turns out to be zero.
void NewSeasonPopup::Init(const std::optional<RankInfo>& previousRankInfo, const RankInfo& newRankInfo) {
    newRankPanel.SetRankInfo(newRankInfo);
    previousRankPanel.SetRankInfo(previousRankInfo);
    if (EngineObject* o = bottomPanels.Get()) o->SetActive(previousRankInfo.has_value());
    if (!previousRankInfo) return;
    ISeasonService* seasons = ProgressionServices::Current().seasons();
    if (!seasons) return;
    std::weak_ptr<bool> life = alive;
    const int32_t level = previousRankInfo->rankLevel;
    seasons->FetchSeasonByID(previousRankInfo->seasonID, [this, life, level](std::shared_ptr<Season> season) {
        auto live = life.lock();
        if (!live || !*live || !season) return;
        RankStructureVersion* ranks = season->rankStructureVersion();
        const SeasonRank* rank = ranks ? ranks->GetSeasonRank(level) : nullptr;
        // A missing rank table or level counts as 0. A newSeasonScore of 150 shows +150, while 0
        // hides the section.
        const int32_t bonus = rank ? rank->newSeasonScore : 0;
        if (Text* label = bonusValueLabel.Get()) label->SetText("+" + std::to_string(bonus));
        if (EngineObject* o = bottomPanels.Get()) o->SetActive(bonus > 0);
    });
}

}  // namespace oudiro
