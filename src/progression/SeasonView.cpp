/*
 * Decides which season content is shown and fills it from the season service, the player's rank
 * and the server clock. SeasonView makes at most one popup in Start, while SeasonPanels switches
 * between the embedded panels and repeats that choice when the profile is updated. A panel with a
 * season to count down to starts its timer when enabled and kills it when disabled. Clicks on the
 * panels go through the ShowSeasonView callback and do nothing until it is set. Widgets are weak
 * references, tested for null before use.
 */
#include "progression/SeasonView.h"

#include "appservices/LegacyRankStructure.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/records/RecordSupport.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "progression/LeaderboardPopup.h"
#include "progression/ProgressionServices.h"
#include "progression/SeasonInfoPopup.h"
#include "progression/SeasonRules.h"
#include "runtime/TranslateUtility.h"
#include "translation/TextCounterExtensions.h"

namespace oudiro {

namespace {

// The accessor is itself optional, so null means either that none was registered or that it
// returned no service.
ISeasonService* SeasonSource() {
    auto& get = ProgressionServices::Current().seasons;
    return get ? get() : nullptr;
}

std::optional<RankInfo> OwnRank() {
    auto& own = ProgressionServices::Current().ownRankInfo;
    return own ? own() : std::nullopt;
}

}  // namespace

bool SeasonView::ShouldShowCurrentSeasonInfo() {
    ISeasonService* s = SeasonSource();
    return s && s->CurrentSeason().has_value();
}

// Requires that no season is running, so it follows the same precedence as Start, where a current
// season wins over a previous one.
bool SeasonView::ShouldShowSeasonLeaderboards() {
    ISeasonService* s = SeasonSource();
    return s && !s->CurrentSeason() && s->PrevSeason().has_value();
}

// Returns a reference to a single static function, so assigning through it changes what the
// panels' click handlers call.
std::function<void()>& SeasonView::ShowSeasonView() {
    static std::function<void()> show;
    return show;
}

void SeasonView::Start() {
    if (decided) return;
    // Set before the service is looked up, so a start without a service or season also counts as
    // the decision and is not tried again.
    decided = true;
    ISeasonService* seasons = SeasonSource();
    if (!seasons) return;
    if (seasons->CurrentSeason()) {
        if (SeasonInfoPopup* t = seasonInfoPopup.Get()) {
            SeasonInfoPopup& popup = Instantiate(*t, &Object());
            popup.Object().SetActive(true);
            popup.HideBackButton();
            popup.Show();
        }
    } else if (auto previous = seasons->PrevSeason()) {
        if (LeaderboardPopup* t = leaderboardPopup.Get()) {
            LeaderboardPopup& popup = Instantiate(*t, &Object());
            popup.Object().SetActive(true);
            // Init hands over the season id before Show, so the board knows which season it is for
            // when it appears.
            popup.Init(LeaderboardType::Season, nullptr, previous->id());
            popup.HideBackButton();
            popup.Show();
        }
    }
}

void CurrentSeasonPanel::Awake() {
    if (Button* b = button.Get())
        click = b->onClick.Add([] {
            // The callback is looked up at click time, so it may be set after this panel has
            // awoken.
            if (auto& show = SeasonView::ShowSeasonView()) show();
        });
}

// Everything is read afresh on each enable. Without a running season only the parent of the rank
// number is hidden, and no countdown or slider tween starts.
void CurrentSeasonPanel::OnEnable() {
    ISeasonService* seasons = SeasonSource();
    auto current = seasons ? seasons->CurrentSeason() : std::nullopt;
    if (!current) {
        if (Text* t = rankNumberText.Get())
            if (EngineObject* parent = t->Object().Parent()) parent->SetActive(false);
        return;
    }
    if (Text* counter = seasonCounter.Get())
        countdownTweener = TextCounterExtensions::StartCountdownTimer(
            *counter, TimeBetween(current->endDate(), NetworkTime::ServerTime()), CountdownFormat::Words, "");
    RankInfo rank = OwnRank().value_or(RankInfo{});
    const auto& config = RecordConfigs::StarRanks;
    // Without the rank configuration a default info is used, so the sprites and slider are still
    // updated, from default values.
    SeasonRankInfo info = config ? SeasonRankInfo::GenerateSeasonRankInfo(*config, rank) : SeasonRankInfo{};
    auto sprite = [](const std::string& name) -> const Sprite* {
        return name.empty() ? nullptr : Engine::Current().Resources().GetSprite(name);
    };
    if (Image* i = currentRankImage.Get()) i->sprite = sprite(info.currentRankSprite);
    if (Image* i = nextRankImage.Get())
        i->sprite = info.nextRankSprite ? sprite(*info.nextRankSprite) : nullptr;
    if (Text* t = rankNumberText.Get())
        t->SetText(TranslateUtility::TranslateFormat("RankNum", {std::to_string(rank.rankLevel)}));
    UpdateSeasonSlider(info);
}

void CurrentSeasonPanel::UpdateSeasonSlider(const SeasonRankInfo& info) {
    const RankInfo rank = OwnRank().value_or(RankInfo{});
    const auto values = SeasonRules::SeasonSlider(rank.score, info.minRankScore, info.maxRankScore);
    if (Text* t = rankScoreText.Get()) t->SetText(values.text);
    Slider* slider = rankProgressSlider.Get();
    if (!slider) return;
    slider->maxValue = static_cast<float>(values.span);
    // Must run before lastShownRankLevel is overwritten below, because it compares the level shown
    // last time with the new one.
    if (SeasonRules::SliderRestartsFromZero(lastShownRankLevel, slider->Value(), values.progress,
                                            rank.rankLevel))
        slider->SetValueWithoutNotify(0);
    lastShownRankLevel = rank.rankLevel;
    // Read after the possible reset, so the tween starts at 0 after a restart and otherwise from
    // wherever the slider stands, even in the middle of an earlier tween.
    tweenFrom = slider->Value();
    tweenTo = static_cast<float>(values.progress);
    tweenElapsed = 0;
    tweening = true;
}

void CurrentSeasonPanel::Update() {
    if (!tweening) return;
    Slider* slider = rankProgressSlider.Get();
    if (!slider) return void(tweening = false);
    tweenElapsed += static_cast<float>(Engine::Current().DeltaTime());
    // 0.15 s of delay, then 0.5 s to the progress, eased out.
    const float t = std::clamp((tweenElapsed - 0.15f) / 0.5f, 0.0f, 1.0f);
    // Quadratic ease-out: 0.4 s after the start t is 0.5 and eased is 0.75, so a tween from 0 to
    // 40 stands at 30. It ends at 0.65 s.
    const float eased = 1 - (1 - t) * (1 - t);
    slider->SetValueWithoutNotify(tweenFrom + (tweenTo - tweenFrom) * eased);
    if (t >= 1) tweening = false;
}

void CurrentSeasonPanel::OnDisable() {
    countdownTweener.Kill();
    // The slider stays where it stopped; the next enable with a running season starts a new tween
    // from there or from 0.
    tweening = false;
}

void NextSeasonPanel::Awake() {
    if (Button* b = button.Get())
        click = b->onClick.Add([] {
            ISeasonService* seasons = SeasonSource();
            // Checked at click time: between seasons the season tab has only the previous season's
            // board to show, so without one the click is ignored.
            if (!seasons || !seasons->PrevSeason()) return;
            if (auto& show = SeasonView::ShowSeasonView()) show();
        });
}

void NextSeasonPanel::OnEnable() {
    ISeasonService* seasons = SeasonSource();
    auto next = seasons ? seasons->NextSeason() : std::nullopt;
    if (!next) return;
    if (Text* counter = nextSeasonCounter.Get())
        countdownTweener = TextCounterExtensions::StartCountdownTimer(
            *counter, TimeBetween(next->startDate, NetworkTime::ServerTime()), CountdownFormat::Words, "");
}

void NextSeasonPanel::OnDisable() {
    countdownTweener.Kill();
}

void SeasonPanels::Awake() {
    UpdateSeasonState();
}

void SeasonPanels::OnEnable() {
    if (Services::isOfflineMode()) return;
    profileUpdated = Services::Account().OnProfileUpdated().Add([this] { UpdateSeasonState(); });
}

void SeasonPanels::OnDisable() {
    // Assigning an empty subscription drops the old one, so the handler, which captures this, is
    // not called while the component is disabled.
    profileUpdated = ScopedSubscription();
}

// Offline it returns before touching the panels, leaving them as they were. Otherwise a running
// season wins over an upcoming one, and with neither, or with the chosen panel unset, null hides
// them all.
void SeasonPanels::UpdateSeasonState() {
    if (Services::isOfflineMode()) return;
    ISeasonService* seasons = SeasonSource();
    EngineObject* panel = nullptr;
    if (seasons && seasons->CurrentSeason()) {
        if (CurrentSeasonPanel* p = currentSeasonPanel.Get()) panel = &p->Object();
    } else if (seasons && seasons->NextSeason()) {
        if (NextSeasonPanel* p = nextSeasonPanel.Get()) panel = &p->Object();
    }
    SetCurrentPanel(panel);
}

// Each panel is active exactly when its own object is the one passed, so one call both shows the
// new panel and hides the others.
void SeasonPanels::SetCurrentPanel(EngineObject* panel) {
    if (Component* root = rootLayoutElement.Get()) root->SetEnabled(panel != nullptr);
    if (CurrentSeasonPanel* p = currentSeasonPanel.Get()) p->Object().SetActive(&p->Object() == panel);
    if (NextSeasonPanel* p = nextSeasonPanel.Get()) p->Object().SetActive(&p->Object() == panel);
    if (EngineObject* o = noSeasonPanel.Get()) o->SetActive(o == panel);
}

void TrophyImage::SetTrophy(Trophy t) {
    // Trophy values start at 1 and the lists at 0: Gold (1) uses entry 0, and None (0) becomes -1,
    // which counts as unknown. The sign is tested before the cast, since -1 as an unsigned size
    // would be huge.
    const int index = static_cast<int>(t) - 1;
    const bool known = index >= 0 && static_cast<std::size_t>(index) < trophySprites.size();
    if (known) {
        if (Image* i = image.Get()) i->sprite = trophySprites[index];
        // A colour list shorter than the sprite list is allowed; the glow then keeps its present
        // colour.
        if (Image* glow = glowImage.Get(); glow && static_cast<std::size_t>(index) < glowColors.size())
            glow->color = glowColors[index];
    }
    Object().SetActive(known);
    if (Image* glow = glowImage.Get()) glow->SetEnabled(known);
    trophy = t;
}

}  // namespace oudiro
