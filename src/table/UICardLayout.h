#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/Math.h"
#include "table/ICardEvents.h"
#include "table/UICardHolder.h"
#include "table/UICardLayoutSettings.h"

namespace oudiro {

class IPileTouchHandler;

// A hand that takes input: selection, dragging and the card reports turned into one callback,
// OnCardPlayed, that the table uses to play the selected card (double tap, upward flick, drop
// on the pile, or a tap on the pile while playing is enabled). UITrixCardLayout adds the fan.
class UICardLayout : public UICardHolder, public ICardEvents {
public:
    static constexpr float playSelectionLock = 0.35f;
    static constexpr float resortDelay = 0.8f;

    UICardLayout(RectTransform& cardsParent, IPileTouchHandler* pile, UICardLayoutSettings settings,
                 Routine* routiner);
    ~UICardLayout() override;

    UICardLayoutSettings config;
    int selectedCardIndex = -1;
    int lastSelectedDragCardIndex = -1;
    int draggedCardIndex = -1;
    bool isSelectionEnabled = false;
    bool enableCardInteraction = false;
    double disableSelectionUntil = 0;
    std::function<void()> OnCardPlayed;
    std::optional<std::vector<Card>> tempEnabledCards;

    bool isPlayingEnabled() const { return _isPlayingEnabled; }
    void SetPlayingEnabled(bool value);
    bool isTurnEnabled() const { return turnEnabled; }
    void SetTurnEnabled(bool value) { turnEnabled = value; }
    bool HasCardSelected() const;
    // Throws std::out_of_range without a selection.
    UICardWidget& SelectedCard() const;

    void AddCard(UICardWidget& card, bool facingUp, bool isAnimated) override;
    void RemoveCard(UICardWidget& card) override;
    void SnapCardPositions() override { UpdateLayout(false); }
    void SortCards(std::optional<CardSuit> trump = std::nullopt) override;

    void ResetEnabledCards() { tempEnabledCards.reset(); }
    void SetEnabledCards(const std::vector<Card>& enabled);
    void EnableAllCards(bool enabled);
    UICardWidget* PlayCard(const Card& card);
    void SelectFirstCard();
    void SelectCard(const Card& card);
    void DeselectSelectedCard();
    void PlaySelectedCard();
    void DragUpdate();
    void StopDraggingCard();
    void DragSelectedCard();
    void GetSelectedCards(std::vector<Card>& out) const;
    void FlipAllCards(bool faceUp);
    void FlipAllCardsAnimated(bool faceUp);
    void SortCardsForDeclaration() { DeselectSelectedCard(); }
    // The canvas scaler's device-specific scale becomes the layout's global scale.
    void AutoScaleCardsByDevice();
    virtual void UpdateLayout(bool animated);

    // `point` turned counter-clockwise by `angle` degrees about `rotationPoint`.
    static Vector2 RotateAroundPoint(Vector2 point, Vector2 rotationPoint, float angle);

    bool OnWillSelectCard(UICardWidget& card) override;
    void OnDeselectCard(UICardWidget& card) override;
    void OnDropCard(UICardWidget& card) override;
    void OnSwipePlayCard(UICardWidget& card) override;

protected:
    int IndexOf(const UICardWidget& card) const;
    static double Now();

    IPileTouchHandler* _pileTouchHandler;

private:
    bool _isPlayingEnabled = false;
    bool turnEnabled = false;
    // The cards this layout owns, watched: a card destroyed with its deck is not touched again.
    std::vector<std::pair<UICardWidget*, LivenessWatch>> owned;
    EventSubscription pileTap;
};

}  // namespace oudiro
