/*
 * Fills the game-over popup from the player's rewards, carries out its buttons, and runs the
 * banner of a completed mission. OnCreated wires the clicks, but the handlers depend on
 * Initialize, which stores the scene and summary template they read; without a scene they do
 * nothing. Reporting and the score summary bring another view to the front and restore this popup
 * when that view hides. Delayed callbacks and those given to other views hold weak references,
 * since the popup may be gone when they run.
 */
#include "tablescene/TrixGameOverPopup.h"

#include <algorithm>
#include <exception>

#include "appservices/LocalizedString.h"
#include "appservices/Preferences.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxPopups.h"
#include "client/MatchmakingPopup.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "cloud/economy/LegacyMission.h"
#include "cloud/economy/VenueService.h"
#include "engine/EngineLog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Routine.h"
#include "runtime/TranslateUtility.h"
#include "sound/Speakers.h"
#include "tablescene/ReportPlayerPopup.h"
#include "tablescene/TrixGameScene.h"
#include "tablescene/TrixRewardsPanel.h"
#include "views/Transitions.h"

namespace oudiro {

namespace {

bool Arabic() {
    return Preferences::Instance().Language() == Language::AR;
}

// Null for an index outside the list, so a place without a sprite or colour is skipped. The
// pointer leads into the list itself and holds while the list is unchanged.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}

}  // namespace

void TrixGameOverPopup::OnCreated() {
    Popup::OnCreated();
    auto wire = [this](WeakRef<Button>& ref, void (TrixGameOverPopup::*action)()) {
        if (Button* b = ref.Get()) clicks.emplace_back(b->onClick.Add([this, action] { (this->*action)(); }));
    };
    wire(exitButton, &TrixGameOverPopup::OnExit);
    // Wired apart from the others, as this is a FeltboxButton reference and wire takes a Button
    // one.
    if (FeltboxButton* b = reportButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnReport(); }));
    wire(scoreSummaryButton, &TrixGameOverPopup::OnScoreSummary);
    wire(rematchButton, &TrixGameOverPopup::OnRematch);
}

void TrixGameOverPopup::Initialize(TrixGameScene& gameScene, const TrixPlayerRewards& playerRewards,
                                   const TrixMatchSummaryPopup* matchSummaryPopupTemplate) {
    // The const is cast away just to hold the template weakly; OnScoreSummary reads it back as
    // const and copies it.
    summaryTemplate = matchSummaryPopupTemplate
                          ? MakeWeak(const_cast<TrixMatchSummaryPopup*>(matchSummaryPopupTemplate))
                          : WeakRef<TrixMatchSummaryPopup>();
    scene = MakeWeak(&gameScene);
    place = playerRewards.finishPlace;
    if (place == FinishPlace::First && TrixGameScene::appRatingWin) TrixGameScene::appRatingWin(false);
    // A place of value 1 gives index 0; a value of 0 would give -1, for which At returns null.
    const int index = static_cast<int>(place) - 1;
    Image* medal = medalImage.Get();
    Image* glow = medalGlowy.Get();
    if (gameScene.gameOptions.isTeamGame) {
        const std::vector<const Sprite*>& sprites = Arabic() ? teamMedalSprites_AR : teamMedalSprites_EN;
        if (const Sprite* const* s = At(sprites, index); s && medal) {
            medal->sprite = *s;
            RectTransform& rt = medal->Transform();
            rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
            rt.anchoredPosition = {};
            // Must follow the sprite's assignment, as the size is taken from the sprite.
            medal->SetNativeSize();
            if (glow) {
                if (const Color* c = At(teamGlowyColors, index)) glow->color = *c;
                if (const float* y = At(Arabic() ? teamGlowyYPos_AR : teamGlowyYPos_EN, index))
                    glow->Transform().anchoredPosition = {0, *y};
                // Tilted 50 degrees away; the engine turns about the view axis only, so as a squeeze.
                glow->Transform().localScale.y = 0.6427876f;
            }
        }
    } else if (const Sprite* const* s = At(soloMedalSprites, index); s && medal) {
        medal->sprite = *s;
        if (glow)
            if (const Color* c = At(soloGlowyColors, index)) glow->color = *c;
    }
    // An opponent counts as a person when the seat is not local and has a profile. In a
    // single-player game, or with no handler, the flag stays false and the report button is
    // disabled.
    bool humanOpponent = false;
    if (!gameScene.IsSingleplayer())
        if (ITrixHandler* handler = gameScene.trixGameHandler())
            for (TrixPlayer* p : handler->Players())
                if (!p->isLocal() && p->userProfile) humanOpponent = true;
    if (FeltboxButton* b = reportButton.Get()) b->InteractionDisabled(!humanOpponent);
    if (TrixRewardsPanel* panel = rewardsPanel.Get()) panel->AnimateAfter(rewardsDelay, playerRewards);
    if (FeltboxDebugPreferences::enableAutoPlay) {
        WeakRef<TrixGameOverPopup> self = MakeWeak(this);
        // The popup may be gone or already hidden after the delay; either way this callback then
        // starts no rematch.
        Routine::GlobalDelay(autoRematchDelay, [self] {
            if (TrixGameOverPopup* p = self.Get(); p && p->isVisible()) p->OnRematch();
        });
    }
}

// Compares before switching, so SetActive is called on a change and not on every frame.
void TrixGameOverPopup::Update() {
    if (EngineObject* p = particleSystem.Get())
        if (p->ActiveSelf() != (place == FinishPlace::First)) p->SetActive(place == FinishPlace::First);
}

void TrixGameOverPopup::PlayGameOverSound(FinishPlace fp) {
    if (fp != place || finishPlaceClips.empty()) return;
    // Places beyond the list share the last clip: with two clips, a place of 4 gives index 3,
    // clamped to 1.
    const int i = std::clamp(static_cast<int>(fp) - 1, 0, static_cast<int>(finishPlaceClips.size()) - 1);
    if (const AudioClip* clip = finishPlaceClips[static_cast<std::size_t>(i)])
        Speakers::Play(*clip, Preferences::Instance().sfxVolume);
}

void TrixGameOverPopup::ViewWillTransitionOut(float duration) {
    for (CanvasGroup* g : Object().GetComponentsInChildren<CanvasGroup>())
        if (g != Group()) Tweens::Fade(*g, 0, duration);
}

void TrixGameOverPopup::OnExit() {
    if (TrixGameScene* s = scene.Get()) s->LeaveGameImmediately();
}

void TrixGameOverPopup::OnReport() {
    // Reporting needs people at the table; the button is off otherwise.
    if (reportButton && reportButton->InteractionDisabled()) return;
    TrixGameScene* s = scene.Get();
    if (!s || !s->trixGameHandler()) return;
    // Keeps this popup from being destroyed if it is hidden: the report form is given
    // reportedPlayers, a member here, by reference.
    destroyAfterHiding = false;
    auto& report = View::ShowPopup<ReportPlayerPopup>();
    report.Initialize(s->trixGameHandler()->Players(), reportedPlayers);
    if (CanvasGroup* g = Group()) Tweens::Fade(*g, 0, 0.2f);
    WeakRef<TrixGameOverPopup> self = MakeWeak(this);
    report.OnViewDidHide.Add([self](View&) {
        if (TrixGameOverPopup* p = self.Get())
            if (CanvasGroup* g = p->Group()) Tweens::Fade(*g, 1, 0.2f);
    });
}

void TrixGameOverPopup::OnScoreSummary() {
    TrixGameScene* s = scene.Get();
    const TrixMatchSummaryPopup* t = summaryTemplate.Get();
    if (!s || !t || !s->trixGameHandler()) return;
    auto& summary = oudiro::Instantiate(*t, Object().Parent(), false);
    summary.Initialize(*s->trixGameHandler());
    summary.Show();
    // The popup slides out and stops taking input without being hidden; the handler below undoes
    // both as the summary starts to hide.
    Loomwork::LoomworkViewTransitions::DoSlideTo(*this, Loomwork::SlideDirection::Bottom, 0.3f, 0, 0, 10);
    isInteractable(false);
    WeakRef<TrixGameOverPopup> self = MakeWeak(this);
    summary.OnViewWillHide.Add([self](View&) {
        TrixGameOverPopup* p = self.Get();
        if (!p) return;
        Loomwork::LoomworkViewTransitions::DoSlideFrom(*p, Loomwork::SlideDirection::Bottom, 0.3f, 0, 0, 10);
        p->isInteractable(true);
    });
}

void TrixGameOverPopup::OnRematch() {
    TrixGameScene* s = scene.Get();
    if (!s) return;
    if (s->IsSingleplayer()) {
        s->reconnectOnExit = false;
        // A copy, so the options outlast Hide and whatever the scene does to its own while
        // restarting.
        const TrixOptions options = s->gameOptions;
        Hide();
        s->StartSingleplayerRematch(options);
        return;
    }
    auto network = Services::Get<FeltboxNetworkService>(false);
    std::shared_ptr<ClientMatchmakerScope> matchmaker = network ? network->MatchmakerScope() : nullptr;
    if (matchmaker && matchmaker->LastMatchmakingVenueID) {
        const IVenue* venue = nullptr;
        int coins = 0;
        // A failure here is logged and does not end the rematch. With no venue found the coin
        // check is skipped; with the profile failing or absent, coins stays 0, which a venue with
        // a price turns down.
        try {
            if (IVenueService* venues = Services::Cloud().Venues())
                venue = venues->GetVenue(*matchmaker->LastMatchmakingVenueID);
            if (std::shared_ptr<Profile> profile = Services::Account().currentProfile())
                coins = profile->balance ? profile->balance->coins : 0;
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
        // With a price of 100, 99 coins are refused and 100 pass. On refusal this popup is not
        // hidden, unlike on the other ways through.
        if (venue && coins < venue->costInCoins()) {
            FeltboxPopups::ShowNotEnoughCoinsPopup("OneTime/MatchmakingResult.VenueValidationFailed",
                                                   venue->costInCoins());
            return;
        }
        View::ShowPopup<MatchmakingPopup>();
        matchmaker->StartRematchmaking();
    }
    // Also reached without a last venue: then no search starts and the popup just closes.
    Hide();
}

// ---- Mission banner ----

void MissionCompletePanel::Awake() {
    // Flipping the whole panel flips its texts and icons too, so each of those is flipped again:
    // -1 times -1 gives 1 and they read normally.
    if (Arabic()) {
        auto mirror = [](EngineObject* o) {
            if (o) o->Transform().localScale.x = -1;
        };
        mirror(&Object());
        for (auto* t : {&missionCompleteLabel, &missionNameLabel, &coinRewardLabel, &xpRewardLabel,
                        &missionDescriptionLabel})
            if (Text* text = t->Get()) mirror(&text->Object());
        for (auto* i : {&coinRewardIcon, &xpRewardIcon})
            if (Image* image = i->Get()) mirror(&image->Object());
    }
    // A template whose animation never ends in Destroy still lets the next banner come.
    WeakRef<MissionCompletePanel> self = MakeWeak(this);
    Routine::GlobalDelay(fallbackLifetime, [self] {
        if (MissionCompletePanel* p = self.Get()) p->Destroy();
    });
}

void MissionCompletePanel::SetMission(const LegacyUserMission& mission) {
    const Language lang = Preferences::Instance().Language();
    // Without a condition the name and description keep their earlier text; the rewards are set
    // all the same.
    if (mission.condition) {
        if (Text* t = missionNameLabel.Get())
            TranslateUtility::SetPreTranslatedText(*t, mission.condition->name.GetString(lang), true);
        if (Text* t = missionDescriptionLabel.Get())
            TranslateUtility::SetPreTranslatedText(*t, mission.condition->description.GetString(lang), true);
    }
    if (Text* t = coinRewardLabel.Get()) t->SetText(std::to_string(mission.coinReward));
    if (Text* t = xpRewardLabel.Get()) t->SetText(std::to_string(mission.xpReward));
}

void MissionCompletePanel::Destroy() {
    if (destroying) return;
    // Set before the event, so a listener that calls Destroy again returns at once. The event thus
    // fires a single time, ahead of the object's own destruction.
    destroying = true;
    OnPanelDestroyed.Invoke();
    Object().Destroy();
}

void MissionCompletePanel::PlaySound(const AudioClip* clip) {
    if (clip) Speakers::Play(*clip, Preferences::Instance().sfxVolume);
}

}  // namespace oudiro
