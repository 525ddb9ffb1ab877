/*
 * Draws one playing card as an image, animates its flips and tints, and turns pointer events into
 * calls on the registered ICardEvents owner. The side shown depends on the image's override
 * sprite: the back while face down, null while face up so that the face sprite beneath appears.
 * Rotation is split between the tilt kept here and the transform's z turn; SetLocalEuler writes
 * both and redraws the squeeze. Selection changes only while an owner is registered.
 */
#include "table/UICardWidget.h"

#include <cmath>

#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/assets/AssetCache.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "table/ICardEvents.h"
#include "visuals/CardBackConfig.h"
#include "visuals/TrixAtlasManager.h"

namespace oudiro {

namespace {
constexpr float Pi = 3.14159265358979f;
constexpr Color White{1, 1, 1, 1};
constexpr Color Grey{0.6f, 0.6f, 0.6f, 1};
constexpr float ColorTweenDuration = 0.4f;
// Touch area: inset on the left, right and top, grown below the bottom edge.
constexpr float TouchMargins[4] = {6, -48, 6, 6};
// Double-tap times are sums of frame times: allow their rounding, not a hundredth of a second.
constexpr double TapTimeSlack = 1e-6;
}  // namespace

UICardWidget::UICardWidget() = default;
UICardWidget::~UICardWidget() = default;

void UICardWidget::SiblingOrder::SetSiblingIndex(int index) {
    card.Object().SetSiblingIndex(index);
}

// Without a current engine the clock stands at 0, so a second press on a selected card then counts
// as a double tap.
double UICardWidget::Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GameTime() : 0;
}

void UICardWidget::Awake() {
    image = Object().GetComponent<Image>();
    if (!image) image = &Object().AddComponent<Image>();
    image->preserveAspect = true;
    for (int i = 0; i < 4; ++i) image->raycastPadding[i] = TouchMargins[i];
    const CardBackConfig* config = nullptr;
    if (AssetCache* cache = AssetCache::Global()) config = cache->GetAsset<CardBackConfig>(true);
    // Loaded last because SetBackSprite puts the back on the image, which has to exist by then.
    LoadBackSprite(config);
}

void UICardWidget::OnDestroy() {
    flipTween.Kill();
    // The card keeps no handle to its colour tween, so the tween is found by its tag.
    Tweens::Kill(ColorTweenTag());
}

// The flag changes at once and the tint follows over 0.4 seconds. The pointer handlers below do
// not read the flag, so a dimmed card still asks its owner for selection.
void UICardWidget::SetEnabledForPlaying(bool value) {
    enabledForPlaying = value;
    TweenColor(value ? White : Grey);
}

bool UICardWidget::isVisible() const {
    return image && image->Enabled();
}

void UICardWidget::SetVisible(bool value) {
    if (image) image->SetEnabled(value);
}

void UICardWidget::LoadBackSprite(const CardBackConfig* config) {
    if (!config || config->NumberOfCardBacks() == 0) return;
    const CardBack* back = config->GetCardBack(Preferences::Instance().currentCardBack);
    // A stored identifier from another build (or a corrupted file): the first back rather than none.
    if (!back) back = &(*config)[0];
    const Sprite* sprite = back->cardBackReference.sprite;
    // The table draws from its atlas; without an atlas manager the picture itself serves.
    if (TrixAtlasManager::Instance() && sprite)
        sprite = TrixAtlasManager::GetSprite(sprite, AtlasSource::GameScene);
    SetBackSprite(sprite);
}

void UICardWidget::SetBackSprite(const Sprite* sprite) {
    backSprite = sprite;
    // A face-up card only remembers the new back; FlipImmediately puts it on the image at the next
    // turn face down.
    if (!isFacingUp && image) image->overrideSprite = backSprite;
}

void UICardWidget::SetCard(const std::optional<Card>& value, const Sprite* faceSprite) {
    card = value;
    // While the card is face down the override sprite covers this one, so a value can be set ahead
    // of the flip that reveals it.
    if (image) image->sprite = faceSprite;
    if (!value && isFacingUp) FlipImmediately(false);
}

void UICardWidget::SetColor(Color color) {
    // A tween still running would overwrite the colour set below.
    Tweens::Kill(ColorTweenTag());
    if (image) image->color = color;
}

// With no image or no engine there is nothing to animate: the colour is set at once where possible
// and an empty Tween is returned. Otherwise t runs from 0 to 1, and White to Grey at t = 0.5 gives
// 0.8 per channel.
Tween UICardWidget::TweenColor(Color color) {
    Tweens::Kill(ColorTweenTag());
    if (!image || !Engine::TryCurrent()) {
        if (image) image->color = color;
        return {};
    }
    Image* img = image;
    // Shared by both lambdas, so that OnStart can replace the colour read now with the one the
    // image has when the tween really begins.
    auto from = std::make_shared<Color>(img->color);
    return Tweens::To([] { return 0.0f; },
                      [img, from, color](float t) { img->color = Color::Lerp(*from, color, t); }, 1.0f,
                      ColorTweenDuration)
        .OnStart([img, from] { *from = img->color; })
        .SetTarget(Object().Watch())
        .SetId(ColorTweenTag());
}

void UICardWidget::FlipImmediately(bool faceUp) {
    if (faceUp == isFacingUp) return;
    if (image) image->overrideSprite = faceUp ? nullptr : backSprite;
    isFacingUp = faceUp;
}

void UICardWidget::FlipAnimated(bool faceUp, bool useSimpleFlip) {
    // isFacingUp changes only at the midpoint, where the handle is cleared too. A call during the
    // first half is therefore dropped, not queued.
    if (faceUp == isFacingUp || flipTween.IsActive()) return;
    const Vector3 turn = useSimpleFlip ? Vector3{0, -90, 0} : Vector3{90, 0, 0};
    const Vector3 start = LocalEuler();
    // From (0, 0, 15) a simple flip heads for (0, -90, 0) and so also unwinds the z turn, while
    // the other kind heads for (90, 0, 15) and keeps it.
    const Vector3 end = useSimpleFlip ? turn : Vector3{start.x + turn.x, start.y + turn.y, start.z + turn.z};
    auto firstFrom = std::make_shared<Vector3>(start);
    // Filled when the second half starts, because its starting angles exist only after the
    // midpoint callback has run.
    auto backFrom = std::make_shared<Vector3>();
    Sequence seq = Tweens::MakeSequence();
    // First half: literal angles (a simple flip goes to the absolute turn).
    seq.Append(
        Tweens::To(
            [] { return 0.0f; },
            [this, firstFrom, end](float t) {
                const Vector3 a = *firstFrom;
                SetLocalEuler({a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t});
            },
            1.0f, flipHalfDuration)
            .OnStart([this, firstFrom] { *firstFrom = LocalEuler(); })
            .SetTarget(Object().Watch()));
    // At the midpoint the card is edge on, so the sprite can change unnoticed. Jumping to the
    // opposite angle, for example from 90 to -90, lets the second half go on turning in the same
    // direction.
    seq.AppendCallback([this, faceUp, turn] {
        FlipImmediately(faceUp);
        SetWorldEuler({-turn.x, -turn.y, -turn.z});
        flipTween = {};
    });
    // Second half: back to rest by the shortest way round.
    seq.Append(Tweens::To([] { return 0.0f; },
                          [this, backFrom](float t) {
                              const Vector3 a = *backFrom;
                              // Brings a difference into the range above -180 up to 180. A card at
                              // z = 350 is -350 from rest, which wraps to 10, so it turns on to
                              // 360 and not back through the whole circle.
                              auto wrap = [](float d) {
                                  d = std::fmod(d, 360.0f);
                                  if (d > 180) d -= 360;
                                  if (d <= -180) d += 360;
                                  return d;
                              };
                              const Vector3 r = DefaultTiltVector;
                              SetLocalEuler({a.x + wrap(r.x - a.x) * t, a.y + wrap(r.y - a.y) * t,
                                             a.z + wrap(r.z - a.z) * t});
                          },
                          1.0f, flipHalfDuration)
                   .OnStart([this, backFrom] { *backFrom = LocalEuler(); })
                   .SetTarget(Object().Watch()));
    seq.SetTarget(Object().Watch());
    flipTween = seq;
}

void UICardWidget::FlipAnimated(bool faceUp, float delay, bool useSimpleFlip) {
    Sequence seq = Tweens::MakeSequence();
    // The side is compared when the delay ends, not when the flip is requested, and IsFlipping
    // does not report the waiting time.
    seq.InsertCallback(delay, [this, faceUp, useSimpleFlip] { FlipAnimated(faceUp, useSimpleFlip); });
    seq.SetTarget(Object().Watch());
}

void UICardWidget::EndDragging() {
    if (!isDragged) return;
    // Cleared before the report, so the owner sees the card as no longer dragged and a nested call
    // does nothing.
    isDragged = false;
    if (cardEvents) cardEvents->OnDropCard(*this);
}

void UICardWidget::Reposition(Vector2 position, float rotation, bool useLocalPosition) {
    RectTransform& rt = Transform();
    if (useLocalPosition)
        rt.SetLocalPosition(position);
    else
        rt.SetWorldPosition(position);
    rt.localPositionZ = 0;
    // The rotation is local even when the position is a world one. Zero x and y also end any tilt
    // left by a flip.
    SetLocalEuler({0, 0, rotation});
}

Vector3 UICardWidget::LocalEuler() const {
    return {tilt.x, tilt.y, Transform().localRotationZ};
}

void UICardWidget::SetLocalEuler(Vector3 euler) {
    tilt = {euler.x, euler.y};
    Transform().localRotationZ = euler.z;
    ApplyTilt();
}

float UICardWidget::WorldRotationZ() const {
    float z = 0;
    for (const EngineObject* o = &Object(); o; o = o->Parent()) z += o->Transform().localRotationZ;
    return z;
}

// Only z is converted: world 0 under parents turned by 90 in total is stored as -90. The x and y
// angles go into the tilt unchanged.
void UICardWidget::SetWorldEuler(Vector3 euler) {
    float parentZ = 0;
    for (const EngineObject* o = Object().Parent(); o; o = o->Parent())
        parentZ += o->Transform().localRotationZ;
    SetLocalEuler({euler.x, euler.y, euler.z - parentZ});
}

void UICardWidget::ApplyTilt() {
    // Untilted, the scale is left to whoever tweens it (a card growing into a hand).
    if (tilt.x == 0 && tilt.y == 0) {
        // Reset once, on the change from tilted to flat; later calls on a flat card leave the
        // scale alone.
        if (tiltApplied) Transform().localScale = Vector3::One();
        tiltApplied = false;
        return;
    }
    // A turn about x squeezes the card's height, about y its width; never to nothing, so the
    // card stays a valid raycast target in mid-flip.
    tiltApplied = true;
    // A tilt of 60 degrees about y gives half the width. The absolute value keeps the scale
    // positive for angles beyond 90.
    Transform().localScale.x = std::max(std::fabs(std::cos(tilt.y * Pi / 180)), 0.001f);
    Transform().localScale.y = std::max(std::fabs(std::cos(tilt.x * Pi / 180)), 0.001f);
}

void UICardWidget::OnPointerDown(const PointerEventData&) {
    // Set before the owner check because the flag is shared by all cards.
    isPointerDown = true;
    if (!cardEvents) return;
    const double now = Now();
    // A press on a selected card plays it if the previous press was at most 0.2 seconds earlier,
    // and otherwise only restarts that window. While the card stays selected, presses at 1.0, 1.3
    // and 1.45 play on the third.
    if (isSelected && !alwaysFireWillSelectCard) {
        if (now - lastTapTime <= doubleTapThresholdInSeconds + TapTimeSlack)
            cardEvents->OnSwipePlayCard(*this);
    } else if (cardEvents->OnWillSelectCard(*this)) {
        isSelected = true;
    }
    lastTapTime = now;
}

void UICardWidget::OnPointerUp(const PointerEventData&) {
    isPointerDown = false;
    if (!cardEvents) return;
    // EndDragging reports only a card marked as dragged, so marking it here makes each release
    // with an owner a drop, even after a plain tap.
    StartDragging();
    EndDragging();
}

void UICardWidget::OnPointerEnter(const PointerEventData&) {
    // Sliding a held pointer onto a card asks for selection just as a press does, but leaves
    // lastTapTime untouched.
    if (!cardEvents || !isPointerDown || isSelected) return;
    if (cardEvents->OnWillSelectCard(*this)) isSelected = true;
}

void UICardWidget::OnPointerExit(const PointerEventData&) {
    if (!cardEvents || !isPointerDown || !isSelected) return;
    isSelected = false;
    cardEvents->OnDeselectCard(*this);
}

void UICardWidget::OnDrag(const PointerEventData& e) {
    if (!cardEvents || !isSelected) return;
    // Each event's delta is tested by itself and nothing is summed, so several small moves do not
    // add up to a swipe.
    if (e.delta.y > swipeDistance) cardEvents->OnSwipePlayCard(*this);
}

}  // namespace oudiro
