/*
 * Runs one seat of the table: its hand layout, name, avatar, badges and turn indicator. Initialize
 * binds a player and creates the hand layout, which Update then drives, while the refresh methods
 * copy the player's state into the widgets when called. Widget references are resolved at each use
 * and skipped when empty, so a seat may lack some of them. The turn indicator combines a fade
 * tagged with its image and a timer held in turnIndicatorTimerTween; both write the image's
 * colour.
 */
#include "table/UIPlayerBase.h"

#include "ai/assets/TrixSharedConfig.h"
#include "cards/Player.h"
#include "engine/EngineObject.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "gameserver/FeltboxUser.h"
#include "runtime/Routine.h"
#include "translation/TextExtensions.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "visuals/GameConfig.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

// Switches the object above the component, so everything else under that parent is shown or hidden
// with it.
void ActivateParent(const Component* c, bool active) {
    if (!c) return;
    if (EngineObject* parent = c->Object().Parent()) parent->SetActive(active);
}

}  // namespace

// Returns a reference so that a source can be assigned through it. It starts empty, which is why
// RefreshPlayerUI tests it before calling.
std::function<std::shared_ptr<IUserProfile>()>& UIPlayerBase::LocalProfile() {
    static std::function<std::shared_ptr<IUserProfile>()> source;
    return source;
}

int UIPlayerBase::seatingIndex() const {
    return player ? player->seatingIndex : -1;
}

void UIPlayerBase::Initialize(Player* associatedPlayer, std::optional<UIPlayerLayoutSettings> playerLayout,
                              const UICardLayoutSettings& cardLayoutSettings,
                              IPileTouchHandler* pileTouchHandler, ShowProfileAction onShowProfile) {
    player = associatedPlayer;
    playerLayoutSettings = std::move(playerLayout);
    _cardLayout = CreateCardLayout(cardLayoutSettings, pileTouchHandler, Routine::Target(Object()));
    if (playerLayoutSettings) {
        if (EngineObject* r = playerRect.Get())
            if (playerLayoutSettings->playerAlignment)
                playerLayoutSettings->playerAlignment->Align(r->Transform(), 1);
        if (EngineObject* r = nameAreaRect.Get())
            playerLayoutSettings->playerNameAreaAlignment.Align(r->Transform(), 1);
    }
    Align();
    Object().SetActive(true);
    // Removing the earlier handler first keeps a repeated Initialize from opening a profile twice
    // per click.
    selfClick.Remove();
    if (Button* b = selfButton.Get())
        selfClick = b->onClick.Add([this, onShowProfile = std::move(onShowProfile)] {
            // Read at click time: the seat may have changed hands since.
            if (onShowProfile && player) onShowProfile(player->userProfile);
        });
}

// Without layout settings the seat stays where it is. Within them playerAlignment is optional,
// while the name area and ready check alignments are always present.
void UIPlayerBase::Align() {
    if (!playerLayoutSettings) return;
    if (EngineObject* r = playerRect.Get())
        if (playerLayoutSettings->playerAlignment)
            playerLayoutSettings->playerAlignment->Align(r->Transform(), 1);
    if (EngineObject* r = nameAreaRect.Get())
        playerLayoutSettings->playerNameAreaAlignment.Align(r->Transform(), 1);
    if (EngineObject* r = readyCheck.Get())
        playerLayoutSettings->readyCheckAlignment.Align(r->Transform(), 1);
}

void UIPlayerBase::RefreshPlayerUI() {
    // Both areas are switched on before the player check, which undoes the hiding done by
    // RemovePlayerNameAndAvatar even on an empty seat.
    if (EngineObject* r = playerRect.Get()) r->SetActive(true);
    if (EngineObject* r = nameAreaRect.Get()) r->SetActive(true);
    if (!player) return;
    if (Text* n = nameLabel.Get())
        TextExtensions::SetMultilingualText(*n, player->name, AlignmentType::DontChange);
    RefreshAvatar();
    // Done before hasProfile is read, so a profile obtained here already counts in this refresh.
    // It is stored on the player, so the source is not asked again while the player keeps it.
    if (player->isLocal() && !player->userProfile && LocalProfile())
        if (auto own = LocalProfile()()) player->userProfile = std::move(own);
    const bool computer = player->isAI();
    const bool hasProfile = player->userProfile != nullptr;
    if (!computer && hasProfile) {
        if (Text* level = levelLabel.Get()) {
            std::int32_t shown = 0;
            // A profile of another type shows level 0.
            if (auto* user = dynamic_cast<const FeltboxUser*>(player->userProfile.get()))
                shown = user->level();
            level->SetText(std::to_string(shown));
        }
        if (Image* rank = RankbadgeImage.Get()) {
            const auto info = player->userProfile->rankInfo();
            // Missing rank info asks for the sprite of level 0; if no sprite comes back, the badge
            // keeps its current picture.
            if (const Sprite* badge = PlayerPanelSources::RankSprite(info ? info->rankLevel : 0))
                rank->sprite = badge;
        }
    }
    ActivateParent(levelLabel.Get(), !computer);
    if (Image* rank = RankbadgeImage.Get()) rank->Object().SetActive(!computer && hasProfile);
    if (Image* robot = robotIndicator.Get()) robot->Object().SetActive(computer);
}

void UIPlayerBase::RefreshAvatar() {
    EngineObject* parent = avatarParent.Get();
    if (!parent || !player) return;
    const EngineObject* templ = nullptr;
    // The template is looked up only when the seat has no avatar, so templ stays null on later
    // refreshes and the existing avatar is given the character instead of a second one being made.
    if (!_animatedAvatar) {
        // A table without the game configuration shows no avatar.
        AssetCache* cache = AssetCache::Global();
        const GameConfig* config = cache ? cache->GetAsset<GameConfig>(true) : nullptr;
        templ = config ? config->animatedAvatar.Get() : nullptr;
        if (!templ) return;
    }
    auto catalog = TrixSharedConfig::SharedCharacterCatalog();
    std::shared_ptr<FeltboxCharacter> character = catalog ? catalog->GetCharacter(player->avatarID) : nullptr;
    // Checked before anything is instantiated, so an unknown character leaves no empty avatar
    // behind.
    if (!character) return;
    if (templ) {
        EngineObject& made = Instantiate(*templ, parent, false);
        made.SetActive(true);
        _animatedAvatar = MakeWeak(made.GetComponent<AnimatedAvatar>());
    }
    if (AnimatedAvatar* avatar = _animatedAvatar.Get()) {
        avatar->source = AtlasSource::GameScene;
        avatar->spriteSize = avatarSize;
        avatar->SetAvatar(character->avatarReference);
    }
}

// Stops the countdown and any fade before starting a new fade. Disabling only fades the image out
// over 0.25 seconds; it stays enabled and active.
void UIPlayerBase::SetTurnIndicatorEnabled(bool enabled) {
    turnIndicatorTimerTween.Kill();
    turnIndicatorTimerTween = Tween();
    Image* image = turnIndicator.Get();
    if (!image) return;
    // Fades carry the image as their id, so this stops an opposite fade that would otherwise go on
    // changing the alpha.
    Tweens::Kill(image);
    if (enabled) {
        image->SetEnabled(true);
        image->Object().SetActive(true);
        Color c = timerGradient.Evaluate(1);
        // Starts transparent in the colour of a full timer, so the fade below brings it in from
        // nothing.
        c.a = 0;
        image->color = c;
        image->fillAmount = 1;
        Tweens::Fade(*image, 1, 0.25f).SetId(image);
    } else {
        Tweens::Fade(*image, 0, 0.25f).SetId(image);
    }
}

void UIPlayerBase::EnableTurnIndicator(float timeInSeconds, bool showTimer) {
    // Has to come first, because it kills the timer tween that the next line may start. A computer
    // player gets the lit indicator without a countdown.
    SetTurnIndicatorEnabled(true);
    if (showTimer && player && !player->isAI()) RunTurnIndicatorTimer(timeInSeconds);
}

void UIPlayerBase::RunTurnIndicatorTimer(float timeInSeconds) {
    Image* image = turnIndicator.Get();
    if (!image) return;
    image->fillAmount = 1;
    LivenessWatch watch = image->Watch();
    // The fill falls linearly from 1 to 0, and the gradient is read at the same value: 3 seconds
    // into a 10 second turn both stand at 0.7.
    turnIndicatorTimerTween = Tweens::To([image] { return image->fillAmount; },
                                         [this, image, watch](float fill) {
                                             if (!watch.IsAlive()) return;
                                             image->fillAmount = fill;
                                             Color c = timerGradient.Evaluate(fill);
                                             // The fade may still be running on the alpha, so only
                                             // the gradient's other channels are taken.
                                             c.a = image->color.a;
                                             image->color = c;
                                         },
                                         0.0f, timeInSeconds)
                                  .SetEase(Ease::Linear)
                                  .SetTarget(image->Watch())
                                  .OnComplete([this] { turnIndicatorTimerTween = Tween(); });
}

void UIPlayerBase::RemovePlayerNameAndAvatar() {
    if (EngineObject* r = nameAreaRect.Get()) r->SetActive(false);
    if (AnimatedAvatar* avatar = _animatedAvatar.Get()) avatar->Object().Destroy();
    // With the reference cleared, the next RefreshAvatar makes a new avatar.
    _animatedAvatar = {};
}

void UIPlayerBase::Update() {
    if (UICardLayout* hand = _cardLayout.get()) {
        // Dragging is handled first, so the layout pass of the same frame comes after it.
        hand->DragUpdate();
        hand->UpdateLayout(true);
    }
}

void UIPlayerBase::OnDestroy() {
    // The timer's target is the image, not this seat, yet its callbacks use members of the seat,
    // so it has to be stopped here.
    turnIndicatorTimerTween.Kill();
    Tweens::Kill(this);
}

}  // namespace oudiro
