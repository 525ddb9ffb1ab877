#pragma once

#include <optional>

#include "cards/Card.h"
#include "cards/UICard.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class CardBackConfig;
class ICardEvents;
class Image;

// Every card the table shows, in a hand, on the pile or in flight: the face or the current card
// back, dimmed when it may not be played, flipped with a short turn, and touches turned into the
// reports of ICardEvents for its owner. Cards come from a deck's pool (UIDeck), never made by the
// table itself.
//
//   card.SetCard(Card(CardRank::Queen, CardSuit::Spades), deck.GetCardSprite(...));
//   card.FlipAnimated(true, false);
//
// The engine draws turns about the view axis only: a flip's turns about the other two axes are
// kept in `tilt` and drawn as a squeeze of the card along the turned axis.
class UICardWidget : public Component,
                     public UICard,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IDragHandler {
public:
    static constexpr float doubleTapThresholdInSeconds = 0.2f;
    static constexpr float flipHalfDuration = 0.14f;
    static constexpr float swipeDistance = 40;
    // The rest rotation: every angle 0.
    static constexpr Vector3 DefaultTiltVector{0, 0, 0};
    // True from a press on any card until a release on any card.
    static inline bool isPointerDown = false;

    UICardWidget();
    ~UICardWidget() override;

    IRectTransform& rectTransform() override { return siblingOrder; }
    RectTransform& rect() const { return Transform(); }
    Image& cardImage() const { return *image; }
    // Null until the card woke up.
    Image* cardImagePtr() const { return image; }

    bool isFacingUp = false;
    bool isSelected = false;
    bool isDragged = false;
    // Every press asks the owner for selection, even on a selected card (no double-tap play).
    bool alwaysFireWillSelectCard = false;
    double lastTapTime = -1e9;
    const Sprite* backSprite = nullptr;

    bool isEnabledForPlaying() const { return enabledForPlaying; }
    void SetEnabledForPlaying(bool value);
    bool isVisible() const;
    void SetVisible(bool value);

    // The stored player's card back; an identifier the configuration does not list shows its first
    // back, and with no configuration (or none listed) the card keeps what it has.
    void LoadBackSprite(const CardBackConfig* config);
    void SetBackSprite(const Sprite* sprite);
    // A null value on a card facing up turns it face down at once.
    void SetCard(const std::optional<Card>& value, const Sprite* faceSprite);

    void SetColor(Color color);
    Tween TweenColor(Color color);

    void RegisterForCardEvents(ICardEvents* owner) { cardEvents = owner; }
    void DeregisterCardEvents() { cardEvents = nullptr; }
    ICardEvents* CardEvents() const { return cardEvents; }

    virtual void FlipImmediately(bool faceUp);
    void FlipAnimated(bool faceUp, bool useSimpleFlip);
    void FlipAnimated(bool faceUp, float delay, bool useSimpleFlip);
    bool IsFlipping() const { return flipTween.IsActive(); }

    void StartDragging() { isDragged = true; }
    void EndDragging();

    void Reposition(Vector2 position, float rotation, bool useLocalPosition);

    // The turns of a flip about the horizontal (x) and vertical (y) axes, in degrees, and the
    // view-axis turn in z (the transform's rotation).
    Vector3 LocalEuler() const;
    void SetLocalEuler(Vector3 euler);
    // World rotation: the view-axis turn of the parents added to the card's own.
    void SetWorldEuler(Vector3 euler);
    float WorldRotationZ() const;

    // The tag of the card's colour tween.
    const void* ColorTweenTag() const { return &colorTweenObj; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    class SiblingOrder : public IRectTransform {
    public:
        explicit SiblingOrder(UICardWidget& c) : card(c) {}
        void SetSiblingIndex(int index) override;

    private:
        UICardWidget& card;
    };
    void ApplyTilt();
    static double Now();

    SiblingOrder siblingOrder{*this};
    Image* image = nullptr;
    ICardEvents* cardEvents = nullptr;
    bool enabledForPlaying = true;
    Tween flipTween;
    Vector2 tilt{};  // degrees about x and y
    bool tiltApplied = false;
    char colorTweenObj = 0;
};

}  // namespace oudiro
